// Which programs' windows get a frame and what the start button launches, as
// the optional settings file Tarnwell.ini beside the program says. Plain
// values: the file is read by the profile calls (SettingsFile_win.cpp), and
// what they give is cleaned and decided on here. The keys are one table,
// kSettingsKeys: a new key is a field, a row and the text that documents it
// (README.md and package/Tarnwell.ini.in, which a test holds to the table).
//
//   [Frame]
//   Programs=notepad.exe, wordpad.exe
//   Except=
//   Start=notepad.exe
//
// Without a file, without the section, or with no entry in Programs, the
// program frames Notepad's windows and launches Notepad, as it always did.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarnwell {

// What "notepad.exe" is looked for in, and launched, when no settings are in force.
inline const std::wstring kDefaultProgram = L"notepad.exe";

// An entry longer than this cannot be part of a program's path (the longest
// path the system's path calls take, without its terminator): it is dropped,
// never cut to a shorter entry that would match other programs.
constexpr size_t kLongestEntry = 259;

struct FrameSettings {
    // Programs named at least one entry: everything below is in force.
    // Otherwise the fixed rule ("notepad.exe" in the root owner's program
    // path) and the fixed launch hold, and the lists are empty.
    bool custom = false;
    bool everyProgram = false;          // Programs holds "*"
    std::vector<std::wstring> programs;  // lower-cased entries, "*" left out
    std::vector<std::wstring> except;    // lower-cased entries
    // What the start button launches: a program file or a name the shell
    // finds; empty launches nothing. kDefaultProgram is the system's Notepad.
    std::wstring start = kDefaultProgram;
};

// The values of the [Frame] keys as the file has them; no value when the key
// is not there (a key written with nothing after "=" has an empty value).
struct FrameSettingsText {
    std::optional<std::wstring> programs, except, start;
};

// One key of the [Frame] section: its name (capitals or not, in the file),
// where the reader puts its text, and what that text does to the settings.
// A key not written leaves its field of FrameSettings at the default.
struct SettingsKey {
    const wchar_t* name;
    std::optional<std::wstring> FrameSettingsText::*text;
    void (*take)(FrameSettings&, const std::wstring& text);
};

// Programs: the list of programs framed, "*" for all. At least one entry
// puts the other keys in force.
void takePrograms(FrameSettings&, const std::wstring&);
// Except: the list of programs never framed.
void takeExcept(FrameSettings&, const std::wstring&);
// Start: one program file (a path may hold commas); empty launches nothing,
// and so does a value longer than a path.
void takeStart(FrameSettings&, const std::wstring&);

inline constexpr SettingsKey kSettingsKeys[] = {
    {L"Programs", &FrameSettingsText::programs, takePrograms},
    {L"Except", &FrameSettingsText::except, takeExcept},
    {L"Start", &FrameSettingsText::start, takeStart},
};

// The settings the keys' texts give, read in the table's order: without an
// entry in Programs, the defaults whatever else is written.
FrameSettings frameSettingsFrom(const FrameSettingsText&);

// A value (or the list of key names) this long or longer is not taken at all:
// only the part that fits would be read, and its last entry could be cut to
// one that matches other programs.
constexpr size_t kLongestValue = 1 << 16;

// The [Frame] section of a settings file's text, read as the profile calls
// read it: section and key names without regard to capitals, the first of a
// key counts, ';' opens a comment line, a value is trimmed of blanks and of
// the quotes around it. For a file the profile calls cannot decode.
FrameSettingsText frameSettingsTextFromIni(const std::wstring& text);

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF) to
// UTF-16; false, out untouched, when bytes are not such text.
bool decodeUtf8(const std::string& bytes, std::wstring& out);

// A comma-separated list: entries trimmed of blanks and of the quotes around
// them, lower-cased, empty ones and those longer than kLongestEntry dropped,
// in the order written.
std::vector<std::wstring> settingsEntries(const std::wstring& list);

std::wstring lowerCased(std::wstring text);

// What the frame rule is told of a window that is being shown.
struct WindowOrigin {
    // The program path of its root owner, as the window's module names it.
    std::wstring ownerPath;
    // The program file of the process that owns the window; read only when
    // settings are in force.
    std::wstring processPath;
    bool topLevel = true;     // no parent: a document window inside a program has one
    bool ownProgram = false;  // a window of Tarnwell itself
};

// Whether the window gets a frame. Without settings: "notepad.exe" occurs in
// the lower-cased owner path, whatever else is true of the window. With
// settings: a top-level window of another program than Tarnwell, one of whose
// two paths holds an entry of Programs (any path, with "*"), and neither of
// them an entry of Except. Paths are compared lower-cased.
bool frameChosen(const FrameSettings&, const WindowOrigin&);

// The settings in force as one line, for the control window's greyed box:
// "notepad.exe" without settings; otherwise the entries of Programs, and
// those of Except after "except".
std::wstring frameSettingsSummary(const FrameSettings&);

}  // namespace tarnwell
