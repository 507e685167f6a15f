// The real program with a settings file beside it, on the real programs Wine
// ships: the programs named get the frame, each cut at its measured line and
// with the caption buttons its style allows (read off the screen); a window
// without a sizing border or a maximise box is neither resized nor maximised
// from its frame; "*" frames other programs and never Tarnwell's own
// windows; a window a system library makes for a program counts as that
// program's; only top-level windows are framed, owned ones too; the settings
// file beside the program is the one read; Start launches what it names, and
// a missing program harms nothing.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "tests/win/support/ButtonFaces.h"
#include "tests/win/support/FramePlaces.h"
#include "tests/win/support/RunningProgram.h"
#include "tests/win/support/TargetWindow.h"
#include "tracking/FrameSettings.h"

using namespace reltest;
using namespace wintest;
using buttonfaces::facesText;

namespace {

// A settings file written into a folder.
void writeSettings(const std::wstring& dir, const std::string& ini)
{
    HANDLE f = CreateFileW((dir + L"\\Tarnwell.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(f != INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(f, ini.data(), static_cast<DWORD>(ini.size()), &written, nullptr);
    CloseHandle(f);
    REQUIRE(written == ini.size());
}

// The program and its hook library copied into a folder of their own, with
// the skins, and the settings file beside them when there is one.
std::wstring programWithSettings(const wchar_t* name, const std::string& ini)
{
    const std::wstring dir = workingFolder(name);
    for (const wchar_t* file : {L"Tarnwell.exe", L"tarnwell.dll"})
        REQUIRE(CopyFileW((programFolder() + file).c_str(), (dir + L"\\" + file).c_str(), FALSE));
    if (!ini.empty()) writeSettings(dir, ini);
    return dir;
}

// The program started from such a folder, its start button pressed.
struct Configured {
    NoNotepadsLeft clean;  // first: the program starts without others' Notepads
    std::wstring dir;
    Program program;
    explicit Configured(const wchar_t* name, const std::string& ini)
        : dir(programWithSettings(name, ini)), program(dir, dir + L"\\Tarnwell.exe")
    {
        REQUIRE_MESSAGE(program.control != nullptr, program.launchFault);
    }
};

// What the control window's greyed box shows.
std::string greyedBox(const Program& program)
{
    // Asked of the control itself: another process's control text is not its window text.
    char text[256] = {};
    SendMessageA(FindWindowExW(program.control, nullptr, L"Edit", nullptr), WM_GETTEXT, sizeof text,
                 reinterpret_cast<LPARAM>(text));
    return text;
}

// The shown captioned top-level window of process pid (the first one found).
struct CaptionedSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK findCaptioned(HWND w, LPARAM p)
{
    auto* s = reinterpret_cast<CaptionedSearch*>(p);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner != s->pid || !IsWindowVisible(w)) return TRUE;
    if ((GetWindowLongW(w, GWL_STYLE) & WS_CAPTION) != WS_CAPTION) return TRUE;
    s->found = w;
    return FALSE;
}

HWND captionedWindowOf(DWORD pid)
{
    CaptionedSearch search{pid, nullptr};
    EnumWindows(findCaptioned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Where a program of Wine's lies: wordpad under the program files folder (of
// the test's own bitness), the others on the search path.
std::wstring wineProgramPath(const std::wstring& name)
{
    if (name != L"wordpad.exe") return name;
    wchar_t folder[MAX_PATH] = {};
    GetEnvironmentVariableW(L"ProgramFiles", folder, MAX_PATH);
    return L"\"" + std::wstring(folder) + L"\\Windows NT\\Accessories\\wordpad.exe\"";
}

// One of Wine's programs, started as a user starts it, and its window.
struct WineProgram {
    ChildProcess process;
    HWND hwnd = nullptr;
    explicit WineProgram(const std::wstring& name) : process(wineProgramPath(name))
    {
        CAPTURE(std::string(name.begin(), name.end()));
        REQUIRE_MESSAGE(process.started(), "cannot start the program");
        // Under emulation regedit takes most of a minute to read the registry first.
        hwnd = waitShown([&] { return captionedWindowOf(process.id()); }, 90000);
        REQUIRE_MESSAGE(hwnd != nullptr, "its window did not show");
        // In front, so that its frame shows the active look the faces are read in.
        SetForegroundWindow(hwnd);
    }
    // Moved to (x, y); sized too when width is not 0.
    void place(int x, int y, int width = 0, int height = 0) const
    {
        SetWindowPos(hwnd, nullptr, x, y, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE | (width ? 0 : SWP_NOSIZE));
    }
};

// Notepad's Find dialog, opened from its menu and set beside the window.
HWND openFind(HWND notepad)
{
    PostMessageW(notepad, WM_COMMAND, 0x120, 0);  // Search > Find
    const DWORD pid = processOf(notepad);
    HWND find = waitShown(
        [&]() -> HWND {
            for (HWND w : topLevelWindows("#32770", pid))
                if (IsWindowVisible(w)) return w;
            return nullptr;
        },
        20000);
    REQUIRE(find != nullptr);
    SetWindowPos(find, nullptr, 640, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return find;
}

// The Notepad the start button launched, placed, with its Find dialog open
// beside it; the Notepad is ended with the case.
struct NotepadWithFind {
    Notepads notepads;
    HWND main = nullptr, find = nullptr;
    DWORD pid = 0;
    NotepadWithFind()
    {
        main = notepads.newWindow();
        REQUIRE(main != nullptr);
        placeWindow(main, {60, 120, 480, 320});
        pid = processOf(main);
        find = openFind(main);
    }
    ~NotepadWithFind() { killProcess(pid); }
    NotepadWithFind(const NotepadWithFind&) = delete;
    NotepadWithFind& operator=(const NotepadWithFind&) = delete;
};

// The faces of a framed window's buttons, once they read as wanted (the
// frame is repainted as the window comes to the front).
std::string facesOf(const Program& program, HWND target, const std::string& wanted)
{
    const buttonfaces::Sprites sprites;
    REQUIRE(sprites.read);
    SetForegroundWindow(target);
    std::string seen, readings;
    waitFor(
        [&] {
            const HWND top = program.edgeWindow(target, tarnwell::EdgeTop);
            if (!top) {
                seen = "no top edge";
                return false;
            }
            seen = facesText(windowRect(top), sprites);
            readings.clear();
            for (int i = 0; i < tarnwell::kButtonCount; ++i) {
                const buttonfaces::FaceReading r = buttonfaces::readButton(windowRect(top), i, sprites);
                readings += " [" + std::to_string(r.ownShare) + " " + std::to_string(r.disabledRoughness) + " " +
                            std::to_string(r.bareRoughness) + "]";
            }
            return seen == wanted;
        },
        10000);
    if (seen != wanted) MESSAGE("readings (own share, disabled and bare roughness):" << readings);
    return seen;
}

// Left-button drag on a frame window by posted messages, as the pointer gives
// them: each move more than the frame's 40 ms apart, so that each is handled.
void dragOn(HWND panel, POINT from, POINT to)
{
    PostMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    for (int i = 1; i <= 4; ++i) {
        Sleep(60);
        const int x = from.x + (to.x - from.x) * i / 4, y = from.y + (to.y - from.y) * i / 4;
        PostMessageW(panel, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    }
    Sleep(60);
    PostMessageW(panel, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

void doubleClickOn(HWND panel, POINT at)
{
    PostMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(panel, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    PostMessageW(panel, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(panel, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// The frame's program has handled everything posted to it so far.
void settle(const Program& program)
{
    DWORD_PTR r = 0;
    SendMessageTimeoutW(program.control, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &r);
    pump(200);
}

// The program has decided on a shown window: the window's thread, which
// reports its show from inside it, answers only once that is done, and the
// program then handles what was reported before.
void decided(const Program& program, HWND window)
{
    DWORD_PTR r = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &r);
    settle(program);
}

// Any sign of a frame on the window: its caption cut, or a top edge in place.
bool anyFrameOn(const Program& program, HWND window)
{
    RECT region;
    return windowRegionBox(window, region) || program.edgeWindow(window, tarnwell::EdgeTop) != nullptr;
}

// The program file of the module a window names as its own (GWLP_HINSTANCE).
std::wstring windowModulePath(HWND window)
{
    std::wstring path;
    const HMODULE module = reinterpret_cast<HMODULE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
    if (const vcl::UniqueKernelHandle p{OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE,
                                                    processOf(window))}) {
        wchar_t buf[MAX_PATH] = {};
        if (GetModuleFileNameExW(p.get(), module, buf, MAX_PATH)) path = buf;
    }
    return path;
}

}  // namespace

TEST_CASE("the programs named get the frame, each cut at its line and with the buttons its style allows")
{
    // Names in capitals match the lower-cased path; Start written empty
    // launches nothing.
    Configured c(L"tarnwell-framed-programs",
                 "[Frame]\r\nPrograms=WordPad.exe, regedit.exe, WINEMINE.exe, notepad.exe\r\nStart=\r\n");
    Notepads notepads;
    c.program.start();
    WineProgram wordpad(L"wordpad.exe"), winemine(L"winemine.exe");
    wordpad.place(40, 80, 560, 380);
    winemine.place(60, 560);
    struct Row {
        const char* name;
        HWND hwnd;
        const char* faces;  // close, minimise, maximise
    };
    std::vector<Row> rows = {
        {"wordpad", wordpad.hwnd, "enabled enabled enabled"},
        // Fixed size with a minimise box: its maximise button shows disabled.
        {"winemine", winemine.hwnd, "enabled enabled disabled"},
    };
#ifdef _WIN64
    // The 32-bit regedit reads the whole registry before its window shows,
    // which under the 32-bit emulation of the test machines can take longer
    // than any sensible wait; its window's style is wordpad's.
    WineProgram regedit(L"regedit.exe");
    regedit.place(640, 80, 560, 380);
    rows.push_back({"regedit", regedit.hwnd, "enabled enabled enabled"});
#endif
    for (const Row& r : rows) {
        CAPTURE(r.name);
        CHECK_MESSAGE(c.program.framed(r.hwnd, 20000), c.program.whyNotFramed(r.hwnd));
        CHECK(facesOf(c.program, r.hwnd, r.faces) == r.faces);
    }
    // The start button launched nothing.
    CHECK(notepads.fresh().empty());
    CHECK(greyedBox(c.program) == "wordpad.exe, regedit.exe, winemine.exe, notepad.exe");
}

TEST_CASE("a window without a sizing border or a maximise box is neither resized nor maximised from its frame")
{
    Configured c(L"tarnwell-fixed-size", "[Frame]\r\nPrograms=winemine.exe, wordpad.exe\r\nStart=\r\n");
    c.program.start();
    WineProgram winemine(L"winemine.exe"), wordpad(L"wordpad.exe");
    winemine.place(80, 120);
    wordpad.place(560, 120, 520, 360);
    REQUIRE_MESSAGE(c.program.framed(winemine.hwnd, 20000), c.program.whyNotFramed(winemine.hwnd));
    REQUIRE_MESSAGE(c.program.framed(wordpad.hwnd, 20000), c.program.whyNotFramed(wordpad.hwnd));

    struct Row {
        const char* name;
        HWND hwnd;
        bool resizable, maximisable;
    };
    const Row rows[] = {
        {"winemine", winemine.hwnd, false, false},
        // The same gestures on a window that allows them: the test's own check.
        {"wordpad", wordpad.hwnd, true, true},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        const RECT before = windowRect(r.hwnd);
        // The right and the bottom edge dragged outwards, the top rows of the title down.
        const HWND right = c.program.edgeWindow(r.hwnd, tarnwell::EdgeRight);
        const HWND bottom = c.program.edgeWindow(r.hwnd, tarnwell::EdgeBottom);
        REQUIRE(right != nullptr);
        REQUIRE(bottom != nullptr);
        dragOn(right, {8, 40}, {48, 40});
        settle(c.program);
        dragOn(bottom, {200, 10}, {200, 50});
        settle(c.program);
        const RECT after = windowRect(r.hwnd);
        const bool resized = after.right - after.left != before.right - before.left ||
                             after.bottom - after.top != before.bottom - before.top;
        CHECK(resized == r.resizable);
        CHECK_MESSAGE(c.program.framed(r.hwnd, 10000), c.program.whyNotFramed(r.hwnd));

        // A double-click on the title, away from the buttons.
        const HWND top = c.program.edgeWindow(r.hwnd, tarnwell::EdgeTop);
        REQUIRE(top != nullptr);
        const RECT placed = windowRect(r.hwnd);
        doubleClickOn(top, {120, 20});
        if (r.maximisable) {
            CHECK(waitFor([&] { return IsZoomed(r.hwnd) != FALSE; }, 10000));
            ShowWindow(r.hwnd, SW_RESTORE);
        } else {
            settle(c.program);
            CHECK_FALSE(IsZoomed(r.hwnd));
            CHECK(sameRect(windowRect(r.hwnd), placed));
        }
    }
}

TEST_CASE("Notepad's Find dialog shows the close button only")
{
    Configured c(L"tarnwell-find-dialog", "");
    // Without a settings file: Notepad, as always.
    CHECK(greyedBox(c.program) == "notepad.exe");
    c.program.start();
    const NotepadWithFind n;
    const HWND main = n.main, find = n.find;
    REQUIRE_MESSAGE(c.program.framed(find, 20000), c.program.whyNotFramed(find));
    CHECK(facesOf(c.program, find, "enabled none none") == "enabled none none");
    // Notepad itself keeps all three.
    REQUIRE_MESSAGE(c.program.framed(main, 20000), c.program.whyNotFramed(main));
    CHECK(facesOf(c.program, main, "enabled enabled enabled") == "enabled enabled enabled");
}

TEST_CASE("a window held disabled takes no command from its frame; a click brings its dialog to the front")
{
    Configured c(L"tarnwell-disabled-window", "");
    c.program.start();
    const NotepadWithFind n;
    const HWND main = n.main, find = n.find;
    REQUIRE_MESSAGE(c.program.framed(main, 20000), c.program.whyNotFramed(main));
    // As a modal dialog holds its owner: the owner disabled, the dialog its last active popup.
    SetForegroundWindow(find);
    REQUIRE(waitFor([&] { return GetLastActivePopup(main) == find; }, 10000));
    EnableWindow(main, FALSE);
    // Another program's window in front when the click comes (Notepad's own
    // window in front would be its last active popup itself, and Wine gives
    // the front to a disabled window's dialog by itself): the control window.
    SetForegroundWindow(c.program.control);
    REQUIRE(waitFor([&] { return GetForegroundWindow() == c.program.control; }, 10000));
    REQUIRE(GetLastActivePopup(main) == find);
    const RECT before = windowRect(main);
    const HWND top = c.program.edgeWindow(main, tarnwell::EdgeTop);
    REQUIRE(top != nullptr);
    doubleClickOn(top, {120, 20});
    settle(c.program);
    CHECK_FALSE(IsZoomed(main));
    CHECK(sameRect(windowRect(main), before));
    CHECK(waitFor([&] { return GetForegroundWindow() == find; }, 10000));
    EnableWindow(main, TRUE);
}

TEST_CASE("with * every other program is framed but those excepted, and never a window of Tarnwell")
{
    Configured c(L"tarnwell-every-program", "[Frame]\r\nPrograms=*\r\nExcept=NOTEPAD.EXE\r\nStart=\r\n");
    c.program.start();
    Notepads notepads;
    const HWND notepad = notepads.start().hwnd;
    REQUIRE(notepad != nullptr);
    placeWindow(notepad, {640, 500, 480, 300});
    WineProgram winemine(L"winemine.exe");
    winemine.place(80, 500);
    CHECK_MESSAGE(c.program.framed(winemine.hwnd, 20000), c.program.whyNotFramed(winemine.hwnd));
    // Tarnwell's own windows: the control window and the shutdown dialog,
    // moved about so that each reports itself again and again.
    std::vector<HWND> own = {c.program.control};
    for (HWND w : topLevelWindows("TForm2", c.program.pid()))
        if (IsWindowVisible(w)) own.push_back(w);
    REQUIRE(own.size() == 2);
    for (int step = 0; step < 4; ++step)
        for (HWND w : own) {
            const RECT r = windowRect(w);
            SetWindowPos(w, nullptr, r.left + (step % 2 ? -5 : 5), r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            settle(c.program);
        }
    // By then the window shown later, and excepted, has been handled too.
    CHECK_MESSAGE(c.program.framed(winemine.hwnd, 20000), c.program.whyNotFramed(winemine.hwnd));
    for (HWND w : {own[0], own[1], notepad}) {
        CAPTURE(windowText(w));
        RECT region;
        CHECK_FALSE(windowRegionBox(w, region));
        CHECK(c.program.edgeWindow(w, tarnwell::EdgeTop) == nullptr);
    }
    // One frame: winemine's and nothing else's.
    CHECK(c.program.caption() == "Vellumar : Windows 1");
    // The user sees what is in force.
    CHECK(greyedBox(c.program) == "* except notepad.exe");
}

TEST_CASE("a window a system library makes for a program is that program's, in Programs and in Except")
{
    // winver's About box is made by shell32: the program named by its root
    // owner's module is the library, and only the program file of its
    // process is winver.
    struct Row {
        const char* name;
        const wchar_t* folder;
        const char* ini;
        bool framed;
    };
    const Row rows[] = {
        {"winver named", L"tarnwell-library-window-named", "[Frame]\r\nPrograms=winver.exe\r\nStart=\r\n", true},
        {"every program but winver", L"tarnwell-library-window-excepted",
         "[Frame]\r\nPrograms=*\r\nExcept=winver.exe\r\nStart=\r\n", false},
    };
    for (const Row& r : rows) {
        const std::string name = r.name;
        CAPTURE(name);
        Configured c(r.folder, r.ini);
        c.program.start();
        WineProgram winver(L"winver.exe");
        winver.place(200, 200);
        // The case's own check: the window's module is not winver's program file.
        const std::wstring module = tarnwell::lowerCased(windowModulePath(winver.hwnd));
        CAPTURE(std::string(module.begin(), module.end()));
        REQUIRE(!module.empty());
        REQUIRE(module.find(L"winver.exe") == std::wstring::npos);
        if (r.framed) {
            CHECK_MESSAGE(c.program.framed(winver.hwnd, 20000), c.program.whyNotFramed(winver.hwnd));
        } else {
            decided(c.program, winver.hwnd);
            CHECK_FALSE(anyFrameOn(c.program, winver.hwnd));
        }
    }
}

TEST_CASE("with settings a captioned child window stays unframed, and an owned dialog of a program named is framed")
{
    Configured c(L"tarnwell-top-level", "[Frame]\r\nPrograms=notepad.exe, tw_target.exe\r\n");
    c.program.start();  // Start not written: Notepad
    {
        // The Find dialog is owned by Notepad and has no parent.
        const NotepadWithFind n;
        CHECK_MESSAGE(c.program.framed(n.find, 20000), c.program.whyNotFramed(n.find));
    }
    // A window of a program named with a document window inside it, shown
    // once the window shows.
    const TargetWindow target(L"documents child", WindowPlace{100, 100, 600, 420});
    REQUIRE(target.hwnd != nullptr);
    REQUIRE_MESSAGE(c.program.framed(target.hwnd, 20000), c.program.whyNotFramed(target.hwnd));
    const HWND document =
        waitShown([&] { return FindWindowExW(target.hwnd, nullptr, L"TarnwellTestChild", nullptr); }, 10000);
    REQUIRE(document != nullptr);
    decided(c.program, document);
    CHECK_FALSE(anyFrameOn(c.program, document));
}

TEST_CASE("the settings file beside the program is read, not one in the working folder")
{
    // Started from another folder, as a shortcut may start it: the skins are
    // read from LIB under the working folder, and a settings file lies there too.
    const std::wstring dir =
        programWithSettings(L"tarnwell-settings-beside", "[Frame]\r\nPrograms=winemine.exe\r\nStart=\r\n");
    const std::wstring elsewhere = workingFolder(L"tarnwell-settings-elsewhere");
    writeSettings(elsewhere, "[Frame]\r\nPrograms=wordpad.exe\r\nStart=\r\n");
    Program program(elsewhere, dir + L"\\Tarnwell.exe");
    REQUIRE_MESSAGE(program.control != nullptr, program.launchFault);
    CHECK(greyedBox(program) == "winemine.exe");
    program.start();
    WineProgram winemine(L"winemine.exe");
    winemine.place(80, 120);
    CHECK_MESSAGE(program.framed(winemine.hwnd, 20000), program.whyNotFramed(winemine.hwnd));
}

TEST_CASE("Start launches the program it names; a missing one harms nothing")
{
    SUBCASE("a program that is there")
    {
        Configured c(L"tarnwell-start-named", "[Frame]\r\nPrograms=winemine.exe\r\nStart=WineMine.exe\r\n");
        Notepads notepads;
        c.program.start();
        HWND winemine = waitShown([] { return findTopLevel("WineMine"); }, 30000);
        REQUIRE(winemine != nullptr);
        CHECK_MESSAGE(c.program.framed(winemine, 20000), c.program.whyNotFramed(winemine));
        // In place of Notepad.
        CHECK(notepads.fresh().empty());
        killProcess(processOf(winemine));
    }
    SUBCASE("a program that is missing")
    {
        Configured c(L"tarnwell-start-missing", "[Frame]\r\nPrograms=winemine.exe\r\nStart=nothere-at-all.exe\r\n");
        c.program.start();
        settle(c.program);
        // No box for the user to answer, the program still runs, and the
        // programs named still get their frame.
        WineProgram winemine(L"winemine.exe");
        CHECK_MESSAGE(c.program.framed(winemine.hwnd, 20000), c.program.whyNotFramed(winemine.hwnd));
        CHECK(c.program.errorBox() == nullptr);
        CHECK(c.program.running());
    }
}
