/*
 * Turns the text of the settings keys into a FrameSettings and applies it to windows. The texts
 * arrive as a FrameSettingsText, which frameSettingsTextFromIni can fill from a whole file's text
 * once decodeUtf8 has decoded it. frameSettingsFrom then walks kSettingsKeys and lets each row's
 * take function clean its value and store it. frameChosen and frameSettingsSummary only read the
 * result, relying on the list entries being lower-cased already. No state is kept between calls.
 */
#include "tracking/FrameSettings.h"

#include <cstdint>
#include <cwctype>

namespace tarnwell {

namespace {

bool blank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// A plain substring test that minds capitals, so both sides must come lower-cased: "pad.exe" is
// found in "c:\windows\notepad.exe". An empty entry is refused because find would report it in
// every path.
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
    // b and e close in on the part to keep, e being one past its end. Text of blanks only leaves b
    // equal to e and gives an empty string.
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Trimmed, then the quotes at its ends dropped and what they held trimmed:
// "c:\my tools\" is the folder. No path holds a quote, and the profile calls
// take away the quotes around a whole value, which leaves a list's first and
// last entry with one quote each.
std::wstring unquoted(const std::wstring& s)
{
    const std::wstring t = trimmed(s);
    size_t b = 0, e = t.size();
    while (b < e && t[b] == L'"') ++b;
    while (e > b && t[e - 1] == L'"') --e;
    return trimmed(t.substr(b, e - b));
}

// Folds only A to Z, enough for the key and section names and independent of the locale, unlike
// towlower in lowerCased.
wchar_t asciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; }

bool sameName(const std::wstring& a, const wchar_t* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    // Both must end together, or "Start" would also match "Starts".
    return i == a.size() && !b[i];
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
    // Runs once more after the last comma, so an empty list or a trailing comma yields an empty
    // piece, dropped below: "a,,b," gives "a" and "b".
    for (;;) {
        const size_t comma = list.find(L',', from);
        const std::wstring entry = unquoted(list.substr(from, comma == std::wstring::npos ? std::wstring::npos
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
        // Set by any surviving entry, "*" included; a list of only commas and blanks leaves it
        // false.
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
    const std::wstring start = unquoted(text);
    // Keeps its capitals, since it is launched rather than compared. An empty result replaces the
    // default too.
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

FrameSettingsText frameSettingsTextFromIni(const std::wstring& text)
{
    FrameSettingsText found;
    bool inFrame = false;
    size_t from = 0;
    // With "<=" the empty line at the very end is visited as well; from then becomes size + 1,
    // which ends the loop.
    while (from <= text.size()) {
        size_t end = text.find(L'\n', from);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring line = trimmed(text.substr(from, end - from));
        from = end + 1;
        if (line.empty() || line[0] == L';') continue;
        if (line[0] == L'[') {
            const size_t close = line.find(L']');
            // Any other header, or one without its "]", ends the section, so keys below it are
            // skipped.
            inFrame = close != std::wstring::npos && sameName(trimmed(line.substr(1, close - 1)), L"Frame");
            continue;
        }
        const size_t equals = line.find(L'=');
        if (!inFrame || equals == std::wstring::npos) continue;
        const std::wstring name = trimmed(line.substr(0, equals));
        for (const SettingsKey& key : kSettingsKeys) {
            std::optional<std::wstring>& slot = found.*key.text;
            // A slot counts as filled even by an empty value: after "Start=", a later
            // "Start=notepad.exe" is ignored.
            if (!sameName(name, key.name) || slot) continue;
            const std::wstring value = trimmed(line.substr(equals + 1));
            // Too long to take: as if not written, as the profile reading has it.
            if (value.size() < kLongestValue) slot = unquoted(value);
        }
    }
    return found;
}

bool decodeUtf8(const std::string& bytes, std::wstring& out)
{
    std::wstring text;
    // Enough for any input: no sequence gives more UTF-16 units than it has bytes.
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        uint32_t c;
        size_t more;
        if (lead < 0x80) {
            c = lead;
            more = 0;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            c = lead & 0x1F;
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            c = lead & 0x0F;
            more = 2;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            c = lead & 0x07;
            more = 3;
        } else {
            return false;
        }
        // i is below the size here, so the subtraction cannot wrap. The sequence needs more + 1
        // bytes, lead included.
        if (bytes.size() - i <= more) return false;
        for (size_t k = 1; k <= more; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            c = c << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past the last one.
        if ((more == 2 && c < 0x800) || (more == 3 && c < 0x10000) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return false;
        if (c >= 0x10000) {
            // The 20 bits left are split into two surrogates: U+1F600 leaves 0xF600, giving D83D
            // and DE00.
            c -= 0x10000;
            text += static_cast<wchar_t>(0xD800 + (c >> 10));
            text += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
        } else {
            text += static_cast<wchar_t>(c);
        }
        i += more + 1;
    }
    // Handed over only once everything is decoded, so a failure midway leaves out as it was.
    out = std::move(text);
    return true;
}

bool frameChosen(const FrameSettings& s, const WindowOrigin& w)
{
    const std::wstring owner = lowerCased(w.ownerPath);
    if (!s.custom) return inPath(owner, kDefaultProgram);
    if (!w.topLevel || w.ownProgram) return false;
    const std::wstring process = lowerCased(w.processPath);
    // Tested before Programs so that an exception outweighs both "*" and a named entry.
    if (anyIn(s.except, owner, process)) return false;
    return s.everyProgram || anyIn(s.programs, owner, process);
}

std::wstring frameSettingsSummary(const FrameSettings& s)
{
    if (!s.custom) return kDefaultProgram;
    std::wstring text = s.everyProgram ? L"*" : L"";
    // "*" and named entries can stand together: "*, notepad.exe except wordpad.exe".
    if (!s.programs.empty()) text += (text.empty() ? L"" : L", ") + joined(s.programs);
    if (!s.except.empty()) text += L" except " + joined(s.except);
    return text;
}

}  // namespace tarnwell
