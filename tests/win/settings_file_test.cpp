// The settings file as the program reads it with the profile calls: beside
// the program file, ANSI or UTF-16, and every bad file giving a clear,
// harmless answer.
#include <doctest/doctest.h>

#include <string>

#include "tests/win/support/WinTestSupport.h"
#include "tracking/SettingsFile.h"

using namespace tarnwell;

namespace {

// Only builds the path: GetTempPathW ends its result with a backslash, so the name can be appended
// directly. Whoever uses the path creates and deletes what stands there.
std::wstring scratchIni(const wchar_t* name)
{
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    return std::wstring(tmp) + name;
}

// Writes the bytes exactly as given, so the caller decides the encoding and any byte order mark.
// CREATE_ALWAYS empties an existing file first, so a short text leaves no tail of a longer one
// written before it.
void writeBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(f != INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
    // Checked after the handle is closed, since a failing REQUIRE leaves the function at once and
    // would keep the file open.
    REQUIRE(written == bytes.size());
}

// The text as a UTF-16 file with its byte order mark.
std::string utf16(const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    // Low byte first, to match the FF FE mark: U+00DC becomes DC 00, and U+0417 becomes 17 04.
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

// UTF-8, for messages and comparisons.
std::string narrow(const std::wstring& w)
{
    // The conversion call treats a length of 0 as an error, so empty text is answered here.
    if (w.empty()) return std::string();
    // The first call only measures. With an explicit length no terminating zero is counted, so n
    // is exactly the size of the result.
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &s[0], n, nullptr, nullptr);
    return s;
}

}  // namespace

TEST_CASE("the settings file is Tarnwell.ini in the program file's folder, whatever the working folder")
{
    // Tests run in the program's folder: another working folder tells the two apart.
    wchar_t before[MAX_PATH] = {}, tmp[MAX_PATH] = {};
    REQUIRE(GetCurrentDirectoryW(MAX_PATH, before) != 0);
    REQUIRE(GetTempPathW(MAX_PATH, tmp) != 0);
    REQUIRE(SetCurrentDirectoryW(tmp));
    const std::wstring path = tarnwell::settingsFilePath();
    // Put back before the check, so that the rest of the run has its usual working folder whatever
    // the outcome.
    SetCurrentDirectoryW(before);
    CHECK(path == wintest::programFolder() + L"Tarnwell.ini");
}

TEST_CASE("each settings file is read as written, and a bad one gives the defaults")
{
    // One character over the limit: the row using it expects this entry to be dropped and
    // clock.exe after it to be kept.
    const std::string longEntry(kLongestEntry + 1, 'a');
    std::string garbage;
    // The same bytes on every run: 13, 252, 235 and so on. The multiplier is odd, so all 256
    // values, zero included, occur before the sequence repeats.
    for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
    struct Row {
        const char* name;
        // When false, no file is written and bytes goes unused.
        bool present;
        std::string bytes;
        const wchar_t* summary;
        // An empty Start counts only beside a Programs list in force: "Start written empty"
        // expects an empty text, while "empty Programs", with the same Start line, expects
        // notepad.exe.
        const wchar_t* start;
    };
    const Row rows[] = {
        {"absent", false, "", L"notepad.exe", L"notepad.exe"},
        {"empty", true, "", L"notepad.exe", L"notepad.exe"},
        {"no section", true, "Programs=wordpad.exe\r\nStart=wordpad.exe\r\n", L"notepad.exe", L"notepad.exe"},
        {"another section", true, "[Other]\r\nPrograms=wordpad.exe\r\n", L"notepad.exe", L"notepad.exe"},
        {"empty Programs", true, "[Frame]\r\nPrograms=\r\nStart=\r\n", L"notepad.exe", L"notepad.exe"},
        {"spaces and empty entries", true, "[Frame]\r\nPrograms= , WordPad.exe ,, regedit.exe ,\r\n",
         L"wordpad.exe, regedit.exe", L"notepad.exe"},
        {"* with Except, other cases, an unknown key", true,
         "; a comment\r\n[frame]\r\nprograms=*\r\nEXCEPT=Calc.exe\r\nColour=blue\r\nstart=wordpad.exe\r\n",
         L"* except calc.exe", L"wordpad.exe"},
        {"Start written empty", true, "[Frame]\r\nPrograms=wordpad.exe\r\nStart=\r\n", L"wordpad.exe", L""},
        {"Start naming a missing program", true, "[Frame]\r\nPrograms=wordpad.exe\r\nStart=nothere.exe\r\n",
         L"wordpad.exe", L"nothere.exe"},
        {"garbage", true, garbage, L"notepad.exe", L"notepad.exe"},
        {"a very long entry", true, "[Frame]\r\nPrograms=" + longEntry + ", clock.exe\r\n", L"clock.exe",
         L"notepad.exe"},
        {"a line longer than the profile reads", true, "[Frame]\r\nPrograms=" + std::string(70000, 'b') + "\r\n",
         L"notepad.exe", L"notepad.exe"},
        {"UTF-16", true, utf16(L"[Frame]\r\nPrograms=winemine.exe, regedit.exe\r\nStart=regedit.exe\r\n"),
         L"winemine.exe, regedit.exe", L"regedit.exe"},
        // Capitals of any letter, not only A to Z, are lower-cased as paths are.
        {"capitals beyond A to Z", true, utf16(L"[Frame]\r\nPrograms=\u00DCBERSICHT.EXE, \u0417\u0410\u041C\u0415\u0422\u041A\u0418.EXE\r\n"),
         L"\u00FCbersicht.exe, \u0437\u0430\u043C\u0435\u0442\u043A\u0438.exe", L"notepad.exe"},
        // What today's Notepad saves: UTF-8 without a byte order mark.
        {"UTF-8 without a mark", true, "[Frame]\r\nPrograms=C:\\Werkzeuge\\\xC3\x9C" "bersicht\\\r\nStart=x.exe\r\n",
         L"c:\\werkzeuge\\\u00FCbersicht\\", L"x.exe"},
        {"UTF-8 with a mark", true, "\xEF\xBB\xBF[Frame]\r\nPrograms=\xC3\x9C" "bersicht.exe\r\n",
         L"\u00FCbersicht.exe", L"notepad.exe"},
        {"quotes around entries", true, "[Frame]\r\nPrograms=\"wordpad.exe\", \"c:\\my tools\\\"\r\n",
         L"wordpad.exe, c:\\my tools\\", L"notepad.exe"},
    };
    const std::wstring file = scratchIni(L"tarnwell-settings-test.ini");
    for (const Row& r : rows) {
        CAPTURE(r.name);
        // All rows share one path, so the previous row's file must go first, or "absent" would
        // read it. A failed delete is ignored because there may be nothing to delete.
        DeleteFileW(file.c_str());
        if (r.present) writeBytes(file, r.bytes);
        const FrameSettings s = tarnwell::readFrameSettings(file);
        CHECK(narrow(frameSettingsSummary(s)) == narrow(r.summary));
        // Checked separately because the summary describes the programs only, not what Start
        // names.
        CHECK(narrow(s.start) == narrow(r.start));
    }
    DeleteFileW(file.c_str());

    // A folder of that name, and no name at all, read as no file.
    const std::wstring folder = scratchIni(L"tarnwell-settings-folder.ini");
    CreateDirectoryW(folder.c_str(), nullptr);
    CHECK(!tarnwell::readFrameSettings(folder).custom);
    RemoveDirectoryW(folder.c_str());
    CHECK(!tarnwell::readFrameSettings(L"").custom);
}

TEST_CASE("the shipped settings file changes nothing, and each key uncommented alone is in force")
{
    const std::wstring shipped = wintest::programFolder() + L"shipped\\Tarnwell.ini";
    std::string bytes;
    {
        HANDLE f = CreateFileW(shipped.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        REQUIRE(f != INVALID_HANDLE_VALUE);
        char buffer[8192];
        DWORD got = 0;
        while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
        CloseHandle(f);
    }
    // Holds only while the shipped file has its example keys commented out.
    CHECK_FALSE(tarnwell::readFrameSettings(shipped).custom);

    // The shipped example of each key, its ';' taken away and nothing else changed.
    auto uncommented = [&](const std::string& key) {
        std::string copy = bytes;
        // The leading line feed limits the match to a semicolon that opens a line, so a key
        // mentioned within a sentence is passed over. A key on the very first line would not be
        // found.
        const size_t at = copy.find("\n;" + key + "=");
        REQUIRE(at != std::string::npos);
        // The match begins at the line feed, so the semicolon is one further on: "\n;Start="
        // becomes "\nStart=".
        copy.erase(at + 1, 1);
        return copy;
    };
    const std::wstring file = scratchIni(L"tarnwell-shipped-copy.ini");
    writeBytes(file, uncommented("Programs"));
    const FrameSettings programs = tarnwell::readFrameSettings(file);
    CHECK(programs.custom);
    WindowOrigin wordpad;
    // Written in lower case, the form in which entries come out of reading. The check ties the
    // shipped Programs example to a real match: it must cover WordPad at this path.
    wordpad.ownerPath = wordpad.processPath = L"c:\\program files\\windows nt\\accessories\\wordpad.exe";
    CHECK(frameChosen(programs, wordpad));

    // Start alone names what to launch, but without Programs nothing is in force.
    writeBytes(file, uncommented("Start"));
    CHECK_FALSE(tarnwell::readFrameSettings(file).custom);
    DeleteFileW(file.c_str());
}
