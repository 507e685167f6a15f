// What the built hook library carries: its exports by plain name and its
// version information.
#include <doctest/doctest.h>

#include "tests/win/support/VersionInfo.h"
#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"

#include <string>

using namespace wintest;

TEST_CASE("the hook library exports SetHook and RemoveHook by name")
{
    const vcl::UniqueLibrary library(LoadLibraryW((programFolder() + L"tarnwell.dll").c_str()));
    REQUIRE(library);
    const HMODULE lib = library.get();
    CHECK((GetProcAddress(lib, "SetHook") != nullptr));
    CHECK((GetProcAddress(lib, "RemoveHook") != nullptr));
    CHECK((GetProcAddress(lib, "HookProc") == nullptr));
}

TEST_CASE("the hook library's version information")
{
    VersionBlock v(programFolder() + L"tarnwell.dll");

    struct Row { const wchar_t* key; const wchar_t* value; };
    const Row rows[] = {
        {L"CompanyName", L"Nimbrosa"},   {L"FileDescription", L"Nimbrosa Library"},
        {L"FileVersion", L"0.1.0.0"},     {L"ProductName", L"Nimbrosa"},
        {L"ProductVersion", L"1.0.0.0"},  {L"Comments", L""},
        {L"InternalName", L""},           {L"LegalCopyright", L""},
        {L"LegalTrademarks", L""},        {L"OriginalFilename", L""},
        {L"PrivateBuild", L""},           {L"SpecialBuild", L""},
    };
    for (const Row& row : rows) {
        CAPTURE(std::string(row.key, row.key + wcslen(row.key)));
        const wchar_t* got = v.text(row.key);
        REQUIRE(got != nullptr);
        CHECK(std::wstring(got) == row.value);
    }

    WORD language = 0, codePage = 0;
    REQUIRE(v.translation(language, codePage));
    CHECK(language == 0x0404);
    CHECK(codePage == 950);

    const VS_FIXEDFILEINFO* fixed = v.fixed();
    REQUIRE(fixed != nullptr);
    CHECK(fixed->dwFileVersionMS == 0x00000001);
    CHECK(fixed->dwFileVersionLS == 0x00000000);
    CHECK(fixed->dwProductVersionMS == 0x00000001);
    CHECK(fixed->dwProductVersionLS == 0x00000000);
    CHECK((fixed->dwFileFlags & fixed->dwFileFlagsMask) == VS_FF_PRERELEASE);
    CHECK(fixed->dwFileOS == VOS__WINDOWS32);
    CHECK(fixed->dwFileType == VFT_DLL);
}
