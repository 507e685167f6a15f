// The settings file's [Frame] section: how its values are cleaned, which
// windows the rule then frames, what the start button launches and what the
// control window's greyed box shows.
#include <doctest/doctest.h>

#include <cctype>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tracking/FrameSettings.h"

using namespace tarnwell;

namespace {

const std::wstring kNotepad = L"C:\\WINDOWS\\system32\\NOTEPAD.EXE";
const std::wstring kWordpad = L"C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe";
const std::wstring kRegedit = L"C:\\windows\\regedit.exe";
const std::wstring kShell32 = L"C:\\windows\\system32\\shell32.dll";
const std::wstring kWinver = L"C:\\windows\\system32\\winver.exe";
const std::wstring kTool = L"C:\\Tools\\Calc2\\calc2.exe";
const std::wstring kOwn = L"C:\\Tarnwell\\Tarnwell.exe";
// One character over the limit, the shortest entry that must be dropped.
const std::wstring kLong(kLongestEntry + 1, L'a');

using Opt = std::optional<std::wstring>;

// An empty process path stands for a window whose owner is the program itself. Passing both sets
// them apart, as with a system library's window inside another program's process.
WindowOrigin window(const std::wstring& owner, const std::wstring& process = L"", bool topLevel = true,
                    bool own = false)
{
    WindowOrigin w;
    w.ownerPath = owner;
    w.processPath = process.empty() ? owner : process;
    w.topLevel = topLevel;
    w.ownProgram = own;
    return w;
}

}  // namespace

TEST_CASE("a list is split at commas, trimmed, lower-cased, and cleared of empty and overlong entries")
{
    struct Row {
        std::wstring list;
        std::vector<std::wstring> entries;
    };
    // An overlong entry is dropped whole, not cut, and its neighbours stay. The limit is
    // inclusive: exactly kLongestEntry characters are kept. Spaces go from both sides of the outer
    // quotes, but those within an entry stay, as in "c:\my tools\".
    const Row rows[] = {
        {L"", {}},
        {L"   ", {}},
        {L",, ,\t,", {}},
        {L"notepad.exe", {L"notepad.exe"}},
        {L"  WordPad.exe ,, regedit.exe\t,", {L"wordpad.exe", L"regedit.exe"}},
        {L"c:\\Tools\\ , *", {L"c:\\tools\\", L"*"}},
        {kLong + L", clock.exe", {L"clock.exe"}},
        {std::wstring(kLongestEntry, L'B'), {std::wstring(kLongestEntry, L'b')}},
        // Quotes at an entry's ends are not part of it (no path holds one),
        // also a lone one, as the profile calls leave the list's first and last.
        {L"\"wordpad.exe\", \" c:\\My Tools\\ \"", {L"wordpad.exe", L"c:\\my tools\\"}},
        {L"wordpad.exe\", \"x.exe", {L"wordpad.exe", L"x.exe"}},
        {L"\"\", a\"b.exe", {L"a\"b.exe"}},
    };
    for (const Row& r : rows) {
        // Narrowed character by character for the failure message only, which loses nothing as the
        // rows are plain ASCII.
        CAPTURE(std::string(r.list.begin(), r.list.end()));
        CHECK(settingsEntries(r.list) == r.entries);
    }
}

TEST_CASE("a settings file the profile calls would misread is read the same way by hand")
{
    struct Row {
        const char* name;
        std::wstring text;
        // An empty optional means the key was not found, an empty string that it was written
        // without a value. The two must stay apart, because a missing Start and an empty Start
        // lead to different launches.
        std::optional<std::wstring> programs, except, start;
    };
    // Unlike kLongestEntry this limit is exclusive: a value of exactly kLongestValue characters is
    // already refused, so the longest one taken is a character shorter.
    const std::wstring tooLong(kLongestValue, L'a');
    // Section and key names match in any case and with spaces around them. The first of two equal
    // keys wins, a key under another section is not seen, and a refused value does not stop the
    // keys after it from being read. Quotes around a whole value are removed here, before any
    // splitting into entries.
    const Row rows[] = {
        {"keys in their section", L"[Frame]\r\nPrograms=a.exe\r\nExcept=b.exe\r\nStart=c.exe\r\n", L"a.exe", L"b.exe",
         L"c.exe"},
        {"no section", L"Programs=a.exe\n", {}, {}, {}},
        {"another section after", L"[frame]\nPROGRAMS = a.exe \n[Other]\nExcept=b.exe\n", L"a.exe", {}, {}},
        {"first of a key counts", L"[ Frame ]\nPrograms=a.exe\nPrograms=b.exe\n", L"a.exe", {}, {}},
        {"comments, blanks, no '=', unknown keys", L"; Programs=x\n\n[Frame]\n;Start=y\nPrograms\nColour=red\n",
         {}, {}, {}},
        {"empty value, quoted value", L"[Frame]\nStart=\nPrograms=\"c:\\my tools\\\"\n", L"c:\\my tools\\", {}, L""},
        {"a value too long is not taken", L"[Frame]\nPrograms=" + tooLong + L"\nExcept=b\n", {}, L"b", {}},
        {"no line end at the end", L"[Frame]\nExcept=b", {}, L"b", {}},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        const FrameSettingsText t = frameSettingsTextFromIni(r.text);
        CHECK(t.programs == r.programs);
        CHECK(t.except == r.except);
        CHECK(t.start == r.start);
    }
}

TEST_CASE("UTF-8 is decoded strictly, or not at all")
{
    struct Row {
        const char* name;
        std::string bytes;
        bool valid;
        std::wstring text;
    };
    // The four-byte character U+1F600 becomes two 16-bit units: 0x1F600 - 0x10000 is 0xF600, whose
    // upper ten bits give 0xD83D and lower ten 0xDE00. The two overlong rows both spell "/", which
    // has to be the single byte 0x2F. The last literal is written in two parts because "b" and "e"
    // would otherwise be read as further hex digits of the escape.
    const Row rows[] = {
        {"ASCII", "c:\\tools", true, L"c:\\tools"},
        {"two, three and four bytes", "\xC3\x9C \xE2\x82\xAC \xF0\x9F\x98\x80", true, L"\u00DC \u20AC \xD83D\xDE00"},
        {"overlong slash", "\xC0\xAF", false, L""},
        {"overlong three bytes", "\xE0\x80\xAF", false, L""},
        {"a surrogate", "\xED\xA0\x80", false, L""},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, L""},
        {"cut short", "abc\xE2\x82", false, L""},
        {"a lone continuation byte", "a\x80", false, L""},
        {"ANSI text", "\xDC" "bersicht", false, L""},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        // Filled beforehand to show that a failed decode leaves the output alone, also when valid
        // bytes came first, as in the row that is cut short.
        std::wstring out = L"untouched";
        CHECK(decodeUtf8(r.bytes, out) == r.valid);
        CHECK(out == (r.valid ? r.text : std::wstring(L"untouched")));
    }
}

TEST_CASE("what each settings file puts in force")
{
    // The text's three values are Programs, Except and Start, in that order; the other fields are
    // what has to come out of them.
    struct Row {
        const char* name;
        FrameSettingsText text;
        bool custom, every;
        std::vector<std::wstring> programs, except;
        std::wstring start;
    };
    // Programs decides whether the section counts at all. If it leaves no usable entry, Except and
    // Start are ignored too: with no Programs, a Start of wordpad.exe still gives notepad.exe.
    // Once it counts, a missing Start gives notepad.exe, while an empty or overlong one gives
    // nothing to launch. A "*" sets everyProgram and is not kept in the list of programs.
    const Row rows[] = {
        // No file, or a file without the section or the key (a garbage file
        // reads as that): the fixed rule and launch.
        {"absent", {}, false, false, {}, {}, L"notepad.exe"},
        {"no Programs, other keys", {Opt(), Opt(L"calc.exe"), Opt(L"wordpad.exe")}, false, false, {}, {},
         L"notepad.exe"},
        {"empty Programs", {Opt(L""), Opt(), Opt(L"")}, false, false, {}, {}, L"notepad.exe"},
        {"only spaces and commas", {Opt(L" , ,, "), Opt(), Opt()}, false, false, {}, {}, L"notepad.exe"},
        {"only an overlong entry", {Opt(kLong), Opt(), Opt()}, false, false, {}, {}, L"notepad.exe"},
        {"two programs", {Opt(L"notepad.exe, WordPad.exe"), Opt(L""), Opt(L"notepad.exe")}, true, false,
         {L"notepad.exe", L"wordpad.exe"}, {}, L"notepad.exe"},
        {"spaces and empty entries", {Opt(L" ,regedit.exe ,, winemine.exe,"), Opt(L" , "), Opt()}, true, false,
         {L"regedit.exe", L"winemine.exe"}, {}, L"notepad.exe"},
        {"* with Except", {Opt(L"*"), Opt(L"Calc2.exe, regedit.exe"), Opt(L"  wordpad.exe  ")}, true, true, {},
         {L"calc2.exe", L"regedit.exe"}, L"wordpad.exe"},
        {"Start written empty launches nothing", {Opt(L"wordpad.exe"), Opt(), Opt(L"")}, true, false,
         {L"wordpad.exe"}, {}, L""},
        {"Start naming a missing program is kept as written", {Opt(L"wordpad.exe"), Opt(), Opt(L"nothere.exe")},
         true, false, {L"wordpad.exe"}, {}, L"nothere.exe"},
        {"an overlong Start launches nothing", {Opt(L"wordpad.exe"), Opt(), Opt(kLong)}, true, false,
         {L"wordpad.exe"}, {}, L""},
        {"an overlong entry among others", {Opt(kLong + L",clock.exe"), Opt(kLong), Opt()}, true, false,
         {L"clock.exe"}, {}, L"notepad.exe"},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        const FrameSettings s = frameSettingsFrom(r.text);
        CHECK(s.custom == r.custom);
        CHECK(s.everyProgram == r.every);
        CHECK(s.programs == r.programs);
        CHECK(s.except == r.except);
        CHECK(s.start == r.start);
    }
}

TEST_CASE("which windows get a frame, with and without settings")
{
    // Default-constructed settings stand for having no settings file, with the fixed Notepad rule
    // in force.
    const FrameSettings none;
    // Each entry is there for a different kind of match: a file name in capitals, a folder, and a
    // program found only through the process path.
    const FrameSettings chosen = frameSettingsFrom({Opt(L"WordPad.exe, c:\\tools\\, winver.exe"), Opt(), Opt()});
    const FrameSettings every = frameSettingsFrom({Opt(L"*"), Opt(L"REGEDIT.exe, calc2"), Opt()});
    // The settings member is a reference, and some rows bind it to a temporary. That holds only
    // because the rows are brace-initialised aggregates, which extends the temporary's life to
    // that of the array; with a constructor in Row the reference would dangle.
    struct Row {
        const char* name;
        const FrameSettings& settings;
        WindowOrigin window;
        bool framed;
    };
    // Without settings neither the process path nor topLevel matters. With them either path may
    // match, the window must be top-level, and Tarnwell's own windows are refused even when named.
    // Except wins over a match, for a list as well as for "*": the last row's folder entry fits
    // calc2.exe, yet the window gets no frame. Entries match as part of a path, so "calc2" is
    // enough to hit kTool.
    const Row rows[] = {
        // Without settings: "notepad.exe" in the owner's path decides alone.
        {"no settings: Notepad", none, window(kNotepad), true},
        {"no settings: Notepad's path in capitals", none, window(L"C:\\WINNT\\NOTEPAD.EXE"), true},
        {"no settings: a folder named so", none, window(L"c:\\notepad.exe.d\\x.exe"), true},
        {"no settings: wordpad", none, window(kWordpad), false},
        {"no settings: only the process is Notepad's", none, window(kShell32, kNotepad), false},
        {"no settings: a child window of Notepad", none, window(kNotepad, L"", false), true},
        // With settings.
        {"an entry written in capitals", chosen, window(kWordpad), true},
        {"a folder as entry", chosen, window(kTool), true},
        {"a program not named", chosen, window(kRegedit), false},
        {"Notepad is no longer named", chosen, window(kNotepad), false},
        {"a system library's window in the program's process", chosen, window(kShell32, kWinver), true},
        {"a document window inside a program", chosen, window(kWordpad, L"", false), false},
        {"Tarnwell's own window, even named", frameSettingsFrom({Opt(L"tarnwell.exe"), Opt(), Opt()}),
         window(kOwn, L"", true, true), false},
        {"*: any program", every, window(kWordpad), true},
        {"*: Notepad", every, window(kNotepad), true},
        {"*: Except in capitals", every, window(kRegedit), false},
        {"*: Except by part of the name", every, window(kTool), false},
        {"*: Except by the process's program", every, window(kShell32, kRegedit), false},
        {"*: never Tarnwell itself", every, window(kOwn, L"", true, true), false},
        {"*: no document windows", every, window(kWordpad, L"", false), false},
        {"Except without *", frameSettingsFrom({Opt(L"c:\\tools\\"), Opt(L"calc2.exe"), Opt()}), window(kTool),
         false},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        CHECK(frameChosen(r.settings, r.window) == r.framed);
    }
}

TEST_CASE("the greyed box shows the settings in force")
{
    // The box shows the cleaned entries and not the text as written: lower-cased, without empty
    // ones, joined by a comma and a space. In the second check Programs has no usable entry, so
    // its Except is not shown either.
    CHECK(frameSettingsSummary(FrameSettings{}) == L"notepad.exe");
    CHECK(frameSettingsSummary(frameSettingsFrom({Opt(L" ,"), Opt(L"calc.exe"), Opt()})) == L"notepad.exe");
    CHECK(frameSettingsSummary(frameSettingsFrom({Opt(L"WordPad.exe,, regedit.exe"), Opt(), Opt()})) ==
          L"wordpad.exe, regedit.exe");
    CHECK(frameSettingsSummary(frameSettingsFrom({Opt(L"*"), Opt(L"Calc.exe, x.exe"), Opt()})) ==
          L"* except calc.exe, x.exe");
}

namespace {

std::vector<std::string> fileLines(const std::string& path)
{
    // An unreadable file ends the test here. Returned as an empty list it would look like a
    // document that shows no keys.
    std::ifstream in(path);
    REQUIRE_MESSAGE(in, "cannot read " << path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Drops the carriage return that stays on a line where the stream does not translate CRLF,
        // so both line endings compare alike.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The name at the start of text made of letters, up to stop; empty if another character comes first.
std::string keyBefore(const std::string& text, char stop)
{
    // The cast to unsigned char is needed because isalpha is undefined for negative values, which
    // bytes outside ASCII can have as plain char.
    size_t n = 0;
    while (n < text.size() && std::isalpha(static_cast<unsigned char>(text[n]))) ++n;
    // n < text.size() has to come before text[n]. "Programs=a.exe" with '=' gives "Programs", but
    // "Programs = a.exe" gives nothing, since a space follows the letters.
    return n > 0 && n < text.size() && text[n] == stop ? text.substr(0, n) : std::string();
}

std::set<std::string> tableKeys()
{
    std::set<std::string> keys;
    // The wide name is narrowed character by character. keyBefore accepts letters only, so a key
    // with a digit or an underscore in its name would never be found in the documents and would
    // fail the comparisons below.
    for (const SettingsKey& k : kSettingsKeys) keys.insert(std::string(k.name, k.name + std::wcslen(k.name)));
    return keys;
}

}  // namespace

TEST_CASE("the keys documented for users are the keys the program reads")
{
    const std::set<std::string> table = tableKeys();
    REQUIRE(table.size() == std::size(kSettingsKeys));  // no key twice

    SUBCASE("the shipped settings file shows each key once, as a comment")
    {
        // A multiset, because a plain set would hide a key shown twice. Comparing it as a set
        // finds missing and unknown keys, and comparing the sizes then finds repeats.
        std::multiset<std::string> shown;
        // The key must follow the semicolon directly. ";Programs=" counts, while "; Programs="
        // does not, which keeps ordinary comment sentences out. The path is joined from adjacent
        // literals, so TARNWELL_SOURCE_DIR has to be a string literal.
        for (const std::string& line : fileLines(TARNWELL_SOURCE_DIR "/package/Tarnwell.ini.in"))
            if (line.size() > 1 && line[0] == ';') {
                const std::string key = keyBefore(line.substr(1), '=');
                if (!key.empty()) shown.insert(key);
            }
        CHECK(std::set<std::string>(shown.begin(), shown.end()) == table);
        CHECK(shown.size() == table.size());
    }

    SUBCASE("the README's settings section shows each key in its example and in its list")
    {
        std::set<std::string> example, listed;
        bool inSection = false;
        for (const std::string& line : fileLines(TARNWELL_SOURCE_DIR "/README.md")) {
            // Each second-level heading switches the section on or off by whether it names the
            // settings file. A "### " heading does not begin with "## ", so a subsection leaves
            // the state as it is.
            if (line.rfind("## ", 0) == 0) inSection = line.find("Tarnwell.ini") != std::string::npos;
            if (!inSection) continue;
            // Four leading spaces mark a Markdown code block, which is where the example stands.
            // Its keys are written as in the file, ending at '='.
            if (line.rfind("    ", 0) == 0) {
                const std::string key = keyBefore(line.substr(4), '=');
                if (!key.empty()) example.insert(key);
            }
            // A list item counts only if it opens with the key in backquotes, as "- `Start`" does;
            // the closing backquote ends the name.
            if (line.rfind("- `", 0) == 0) {
                const std::string key = keyBefore(line.substr(3), '`');
                if (!key.empty()) listed.insert(key);
            }
        }
        // Compared apart, so a key present in the example but absent from the list still fails.
        // Repeats are allowed here, unlike in the settings file.
        CHECK(example == table);
        CHECK(listed == table);
    }
}
