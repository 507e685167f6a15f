#include "tracking/SettingsFile.h"

#include <windows.h>

#include <cwchar>
#include <vector>

using namespace tarnwell;

namespace tarnwell {

namespace {

const wchar_t kSection[] = L"Frame";
const wchar_t kFileName[] = L"Tarnwell.ini";
// A value (or the list of key names) longer than this is not taken at all:
// only the part that fits would be read, and its last entry could be cut to
// one that matches other programs.
constexpr DWORD kLongestValue = 1 << 16;

// The profile call's result for one key, or for the key names (key null).
// False when the text does not fit in kLongestValue.
bool profileText(const std::wstring& file, const wchar_t* key, std::vector<wchar_t>& text, DWORD& length)
{
    for (DWORD size = 1024;; size *= 2) {
        text.assign(size, L'\0');
        length = GetPrivateProfileStringW(kSection, key, L"", text.data(), size, file.c_str());
        // A full buffer ends in one terminator (two for the key names): the
        // text may have been cut.
        const DWORD full = key ? size - 1 : size - 2;
        if (length < full) return true;
        if (size >= kLongestValue) return false;
    }
}

}  // namespace

std::wstring programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (n == 0) return std::wstring();
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    path.resize(path.find_last_of(L"\\/") + 1);
    return path;
}

std::wstring settingsFilePath()
{
    const std::wstring folder = programFolder();
    return folder.empty() ? folder : folder + kFileName;
}

FrameSettings readFrameSettings(const std::wstring& file)
{
    FrameSettingsText text;
    // Without a file the profile calls would look for it in the Windows folder.
    const DWORD attributes = file.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return frameSettingsFrom(text);

    // Which keys the section has: a key written empty differs from one not
    // written (an empty Start launches nothing, a missing one Notepad).
    std::vector<wchar_t> names;
    DWORD length = 0;
    if (!profileText(file, nullptr, names, length)) return frameSettingsFrom(text);
    std::vector<wchar_t> value;
    for (const wchar_t* name = names.data(); *name; name += std::wcslen(name) + 1) {
        std::optional<std::wstring>* slot = nullptr;
        for (const SettingsKey& key : kSettingsKeys)
            if (lstrcmpiW(name, key.name) == 0) slot = &(text.*key.text);
        if (!slot || *slot) continue;  // unknown keys are ignored; the first of a key counts
        // A value too long to take leaves the key as if it were not written:
        // a Programs that cannot be read gives the defaults.
        if (profileText(file, name, value, length)) *slot = std::wstring(value.data(), length);
    }
    return frameSettingsFrom(text);
}

}  // namespace tarnwell
