// What the built program carries for a file's properties: its version
// information and the version its manifest names, both the one in VERSION.
#include <doctest/doctest.h>

#include "TarnwellVersion.h"
#include "tests/win/support/VersionChecks.h"
#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"

#include <string>

using namespace wintest;

namespace {

const std::wstring kVersion(TARNWELL_VERSION_TEXT, TARNWELL_VERSION_TEXT + sizeof TARNWELL_VERSION_TEXT - 1);

}  // namespace

TEST_CASE("the program's version information names the version of VERSION")
{
    checkVersionInformation(programFolder() + L"Tarnwell.exe",
                            {{
                                 {L"CompanyName", L"Nimbrosa"},
                                 {L"FileDescription", L"Vellumar - Vista-style glass frames for Notepad"},
                                 {L"FileVersion", kVersion},
                                 {L"InternalName", L"Tarnwell"},
                                 {L"OriginalFilename", L"Tarnwell.exe"},
                                 {L"ProductName", L"Vellumar"},
                                 {L"ProductVersion", kVersion},
                             },
                             MAKELONG(TARNWELL_VERSION_MINOR, TARNWELL_VERSION_MAJOR),
                             MAKELONG(0, TARNWELL_VERSION_PATCH),
                             0,
                             VFT_APP});
}

TEST_CASE("the program's manifest names the same version and keeps the XP visual style")
{
    const vcl::UniqueLibrary image(
        LoadLibraryExW((programFolder() + L"Tarnwell.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    REQUIRE(image);
    HRSRC found = FindResourceW(image.get(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    REQUIRE(found != nullptr);
    const DWORD size = SizeofResource(image.get(), found);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(image.get(), found)));
    REQUIRE(bytes != nullptr);
    const std::string manifest(bytes, size);

    const std::string identity =
        std::string("name=\"Vellumar.Tarnwell\" version=\"") + TARNWELL_VERSION_TEXT + ".0\"";
    CHECK(manifest.find(identity) != std::string::npos);
    CHECK(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"") != std::string::npos);
}
