// The checks every built file's version information gets: its texts, its
// translation (Chinese (Traditional), code page 950) and its fixed block, the
// file and product version the same there.
#pragma once

#include <doctest/doctest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "tests/win/support/VersionInfo.h"

namespace wintest {

struct VersionText {
    const wchar_t* key;
    std::wstring value;
};

struct ExpectedVersion {
    std::vector<VersionText> texts;
    DWORD versionMS, versionLS;  // of both the file and the product
    DWORD flags;                 // the flags that are valid
    DWORD fileType;
};

inline void checkVersionInformation(const std::wstring& file, const ExpectedVersion& want)
{
    VersionBlock v(file);
    for (const VersionText& row : want.texts) {
        CAPTURE(std::string(row.key, row.key + std::wcslen(row.key)));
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
    CHECK(fixed->dwFileVersionMS == want.versionMS);
    CHECK(fixed->dwFileVersionLS == want.versionLS);
    CHECK(fixed->dwProductVersionMS == want.versionMS);
    CHECK(fixed->dwProductVersionLS == want.versionLS);
    CHECK((fixed->dwFileFlags & fixed->dwFileFlagsMask) == want.flags);
    CHECK(fixed->dwFileOS == VOS__WINDOWS32);
    CHECK(fixed->dwFileType == want.fileType);
}

}  // namespace wintest
