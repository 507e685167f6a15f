#include "tracking/SettingsFile.h"

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

using namespace tarnwell;

namespace tarnwell {

namespace {

const wchar_t kSection[] = L"Frame";
const wchar_t kFileName[] = L"Tarnwell.ini";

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

// The file's bytes, when it is small enough to be a settings file at all.
bool fileBytes(const std::wstring& file, std::string& bytes)
{
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool read = GetFileSizeEx(h, &size) && size.QuadPart < 4 * static_cast<LONGLONG>(kLongestValue);
    if (read) {
        bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
        DWORD got = 0;
        read = bytes.empty() || (ReadFile(h, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                                 got == bytes.size());
    }
    CloseHandle(h);
    return read;
}

// A file the profile calls would misread: UTF-8 without a byte order mark
// (what today's Notepad saves), which they take for the ANSI code page, and
// UTF-8 with one, which not every Windows reads. Plain ASCII reads the same
// either way and stays with them, as do UTF-16 and ANSI text.
bool utf8Text(const std::string& bytes, std::wstring& text)
{
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return decodeUtf8(bytes.substr(3), text);
    if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF')))
        return false;
    bool wide = false;
    for (char c : bytes) wide |= (static_cast<unsigned char>(c) & 0x80) != 0;
    return wide && decodeUtf8(bytes, text);
}

// Lower-cased as the system lower-cases any letter, not only A to Z: the
// rule compares entries with paths lower-cased the same way.
void lowerEach(std::vector<std::wstring>& entries)
{
    for (std::wstring& e : entries)
        if (!e.empty()) CharLowerBuffW(&e[0], static_cast<DWORD>(e.size()));
}

FrameSettings lowered(FrameSettings s)
{
    lowerEach(s.programs);
    lowerEach(s.except);
    return s;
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
    std::string bytes;
    std::wstring decoded;
    if (fileBytes(file, bytes) && utf8Text(bytes, decoded))
        return lowered(frameSettingsFrom(frameSettingsTextFromIni(decoded)));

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
    return lowered(frameSettingsFrom(text));
}

}  // namespace tarnwell
