// What the built hook library carries: its exports by plain name and its
// version information.
#include <doctest/doctest.h>

#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"

#include <string>
#include <vector>

using namespace wintest;

namespace {

struct VersionBlock {
    std::vector<unsigned char> data;

    explicit VersionBlock(const std::wstring& file)
    {
        DWORD ignored = 0;
        DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
        REQUIRE(size > 0);
        data.resize(size);
        REQUIRE(GetFileVersionInfoW(file.c_str(), 0, size, data.data()));
    }

    // nullptr when the value is absent; an empty text when present and empty.
    const wchar_t* text(const wchar_t* key)
    {
        std::wstring path = std::wstring(L"\\StringFileInfo\\040403b6\\") + key;
        void* value = nullptr;
        UINT len = 0;
        if (!VerQueryValueW(data.data(), path.c_str(), &value, &len)) return nullptr;
        return len == 0 ? L"" : static_cast<const wchar_t*>(value);
    }
};

}  // namespace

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

    struct LangCodePage { WORD language, codePage; };
    LangCodePage* translation = nullptr;
    UINT len = 0;
    REQUIRE(VerQueryValueW(v.data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &len));
    REQUIRE(len >= sizeof(LangCodePage));
    CHECK(translation->language == 0x0404);
    CHECK(translation->codePage == 950);

    VS_FIXEDFILEINFO* fixed = nullptr;
    REQUIRE(VerQueryValueW(v.data.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
    CHECK(fixed->dwFileVersionMS == 0x00000001);
    CHECK(fixed->dwFileVersionLS == 0x00000000);
    CHECK(fixed->dwProductVersionMS == 0x00000001);
    CHECK(fixed->dwProductVersionLS == 0x00000000);
    CHECK((fixed->dwFileFlags & fixed->dwFileFlagsMask) == VS_FF_PRERELEASE);
    CHECK(fixed->dwFileOS == VOS__WINDOWS32);
    CHECK(fixed->dwFileType == VFT_DLL);
}
