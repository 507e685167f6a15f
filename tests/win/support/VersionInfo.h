// The version information of a built file, read back as Windows reads it for
// the file's properties.
#pragma once

#include <windows.h>

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace wintest {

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

    // A value of the string block of Chinese (Traditional), code page 950:
    // nullptr when the value is absent; an empty text when present and empty.
    const wchar_t* text(const wchar_t* key)
    {
        std::wstring path = std::wstring(L"\\StringFileInfo\\040403b6\\") + key;
        void* value = nullptr;
        UINT len = 0;
        if (!VerQueryValueW(data.data(), path.c_str(), &value, &len)) return nullptr;
        return len == 0 ? L"" : static_cast<const wchar_t*>(value);
    }

    // The first language and code page of the translation table; false when
    // there is none.
    bool translation(WORD& language, WORD& codePage)
    {
        struct LangCodePage { WORD language, codePage; };
        LangCodePage* table = nullptr;
        UINT len = 0;
        if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&table), &len) ||
            len < sizeof(LangCodePage))
            return false;
        language = table->language;
        codePage = table->codePage;
        return true;
    }

    const VS_FIXEDFILEINFO* fixed()
    {
        VS_FIXEDFILEINFO* info = nullptr;
        UINT len = 0;
        if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &len) || len < sizeof *info)
            return nullptr;
        return info;
    }
};

}  // namespace wintest
