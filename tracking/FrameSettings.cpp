#include "tracking/FrameSettings.h"

#include <cwctype>

namespace tarnwell {

namespace {

bool blank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

bool inPath(const std::wstring& path, const std::wstring& entry)
{
    return !entry.empty() && path.find(entry) != std::wstring::npos;
}

bool anyIn(const std::vector<std::wstring>& entries, const std::wstring& a, const std::wstring& b)
{
    for (const std::wstring& e : entries)
        if (inPath(a, e) || inPath(b, e)) return true;
    return false;
}

std::wstring joined(const std::vector<std::wstring>& entries)
{
    std::wstring text;
    for (const std::wstring& e : entries) {
        if (!text.empty()) text += L", ";
        text += e;
    }
    return text;
}

std::wstring trimmed(const std::wstring& s)
{
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

}  // namespace

std::wstring lowerCased(std::wstring text)
{
    // The same lower-casing the path gets, so that an entry written in
    // capitals still matches.
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

std::vector<std::wstring> settingsEntries(const std::wstring& list)
{
    std::vector<std::wstring> entries;
    size_t from = 0;
    for (;;) {
        const size_t comma = list.find(L',', from);
        const std::wstring entry = trimmed(list.substr(from, comma == std::wstring::npos ? std::wstring::npos
                                                                                           : comma - from));
        if (!entry.empty() && entry.size() <= kLongestEntry) entries.push_back(lowerCased(entry));
        if (comma == std::wstring::npos) break;
        from = comma + 1;
    }
    return entries;
}

void takePrograms(FrameSettings& s, const std::wstring& text)
{
    for (std::wstring& p : settingsEntries(text)) {
        s.custom = true;
        if (p == L"*") s.everyProgram = true;
        else s.programs.push_back(std::move(p));
    }
}

void takeExcept(FrameSettings& s, const std::wstring& text) { s.except = settingsEntries(text); }

void takeStart(FrameSettings& s, const std::wstring& text)
{
    // One program file, not a list: a path may hold commas. Absent: the
    // fixed launch; written empty: nothing. A value longer than a path names
    // no program, and launches nothing.
    const std::wstring start = trimmed(text);
    s.start = start.size() <= kLongestEntry ? start : std::wstring();
}

FrameSettings frameSettingsFrom(const FrameSettingsText& text)
{
    FrameSettings s;
    for (const SettingsKey& key : kSettingsKeys)
        if (const std::optional<std::wstring>& value = text.*key.text) key.take(s, *value);
    // Without a program named, nothing else written counts.
    return s.custom ? s : FrameSettings{};
}

bool frameChosen(const FrameSettings& s, const WindowOrigin& w)
{
    const std::wstring owner = lowerCased(w.ownerPath);
    if (!s.custom) return inPath(owner, kDefaultProgram);
    if (!w.topLevel || w.ownProgram) return false;
    const std::wstring process = lowerCased(w.processPath);
    if (anyIn(s.except, owner, process)) return false;
    return s.everyProgram || anyIn(s.programs, owner, process);
}

std::wstring frameSettingsSummary(const FrameSettings& s)
{
    if (!s.custom) return kDefaultProgram;
    std::wstring text = s.everyProgram ? L"*" : L"";
    if (!s.programs.empty()) text += (text.empty() ? L"" : L", ") + joined(s.programs);
    if (!s.except.empty()) text += L" except " + joined(s.except);
    return text;
}

}  // namespace tarnwell
