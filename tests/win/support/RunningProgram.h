// What the fault tests share: the real Tarnwell.exe started from a chosen
// working folder, its frames and the GDI and USER objects it holds, a window
// that makes the hook report, and the Notepad the program launched, framed.
#pragma once

#include <windows.h>

#include <psapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "glass/CaptionButtonTable.h"
#include "glass/FrameGeometry.h"
#include "tests/win/support/FramePlaces.h"
#include "tests/win/support/Notepads.h"
#include "tests/win/support/RealProgram.h"
#include "tests/win/support/TargetWindow.h"
#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"

namespace reltest {

using wintest::ChildProcess;
using wintest::expectedEdge;
using wintest::gdiObjectsOf;
using wintest::Notepad;
using wintest::Notepads;
using wintest::userObjectsOf;
using wintest::programFolder;
using wintest::systemNotepad;
using wintest::waitFor;

// A scratch folder under the temporary folder, emptied of what a previous run
// left there (one level of subfolders).
inline std::wstring scratchFolder(const std::wstring& name)
{
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    const std::wstring dir = std::wstring(tmp) + name;
    auto empty = [](const std::wstring& folder) {
        WIN32_FIND_DATAW found;
        HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (h == INVALID_HANDLE_VALUE) return;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW((folder + L"\\" + found.cFileName).c_str());
        } while (FindNextFileW(h, &found));
        FindClose(h);
    };
    CreateDirectoryW(dir.c_str(), nullptr);
    empty(dir + L"\\LIB");
    RemoveDirectoryW((dir + L"\\LIB").c_str());
    empty(dir);
    return dir;
}

// A working folder for the program: a copy of the skins under LIB.
inline std::wstring workingFolder(const std::wstring& name)
{
    const std::wstring dir = scratchFolder(name);
    CreateDirectoryW((dir + L"\\LIB").c_str(), nullptr);
    for (const wchar_t* file : {L"Top.tmg", L"Left.tmg", L"Bottom.tmg", L"Right.tmg", L"CloseOverlay.tmg",
                                L"MinOverlay.tmg", L"MaxOverlay.tmg", L"Close.tmg", L"Min.tmg", L"Max.tmg",
                                L"Restore.tmg"})
        CopyFileW((programFolder() + L"LIB\\" + file).c_str(), (dir + L"\\LIB\\" + file).c_str(), FALSE);
    return dir;
}

inline DWORD processOf(HWND hwnd)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

inline std::wstring imagePath(DWORD pid)
{
    std::wstring path;
    if (const vcl::UniqueKernelHandle p{OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid)}) {
        wchar_t buf[MAX_PATH] = {};
        if (GetModuleFileNameExW(p.get(), nullptr, buf, MAX_PATH)) path = buf;
    }
    return path;
}

inline bool sameFile(const std::wstring& a, const std::wstring& b)
{
    return lstrcmpiW(a.c_str(), b.c_str()) == 0;
}

// Ends a process that a test caused to run (Notepad launched by the program).
inline void killProcess(DWORD pid)
{
    if (const vcl::UniqueKernelHandle p{OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)}) {
        TerminateProcess(p.get(), 1);
        WaitForSingleObject(p.get(), 5000);
    }
}

// The real program, started from its build folder (or another copy of it)
// with the given working folder.
struct Program : wintest::RealProgram {
    vcl::UniqueKernelHandle query;  // for the object counts

    explicit Program(const std::wstring& workingDir = programFolder(),
                     const std::wstring& exe = programFolder() + L"Tarnwell.exe")
    {
        // The process stays while this holds its handle: the query opens
        // even on a program that has ended meanwhile.
        launch(workingDir, exe);
        if (process.started())
            query.reset(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process.id()));
    }
    // Closed as a user closes it, which removes its hook at once. Under Wine
    // the hook of a killed program stays in force for tens of seconds, and
    // the hook library it keeps loading reports every event of the desktop a
    // second time to the next program started.
    ~Program()
    {
        if (control && running()) {
            PostMessageW(control, WM_CLOSE, 0, 0);
            process.waitExit(10000);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Presses the start button; the program then launches a Notepad.
    void start() const { pressStart(); }

    std::string caption() const { return wintest::windowText(control); }

    // Every frame window of the program, shown or not.
    std::vector<HWND> frameWindows() const { return wintest::topLevelWindows("TarnwellControl", process.id()); }
    size_t visibleFrameWindows() const
    {
        size_t n = 0;
        for (HWND f : frameWindows()) n += IsWindowVisible(f) ? 1 : 0;
        return n;
    }

    // The frame window that stands exactly where edge `edge` of target's frame belongs.
    HWND edgeWindow(HWND target, int edge) const
    {
        const RECT want = expectedEdge(target, edge);
        for (HWND f : frameWindows()) {
            RECT r{};
            if (IsWindowVisible(f) && GetWindowRect(f, &r) && wintest::sameRect(r, want)) return f;
        }
        return nullptr;
    }

    // Empty when the edges stand around target (a maximised one has only its
    // top edge) and its caption is cut away; otherwise what is missing.
    std::string whyNotFramed(HWND target) const
    {
        if (!IsWindow(target)) return "the window is gone";
        static const char* const names[4] = {"top", "left", "bottom", "right"};
        const tarnwell::FrameLayout layout = wintest::expectedLayout(target);
        for (int e = 0; e < 4; ++e)
            if (layout.edgeShown[e] && !edgeWindow(target, e)) return std::string("no ") + names[e] + " edge in place";
        if (!wintest::captionCut(target)) return "its region does not cut the caption away";
        return "";
    }
    bool framed(HWND target, DWORD timeoutMs) const
    {
        return waitFor([&] { return whyNotFramed(target).empty(); }, timeoutMs);
    }

    // The class library's error box (a dialog of the program's process).
    HWND errorBox() const
    {
        for (HWND w : wintest::topLevelWindows("#32770", process.id()))
            if (IsWindowVisible(w)) return w;
        return nullptr;
    }

    // A running program holds scratch objects for the moment of a refresh
    // pass, and windows come and go while it works: the count seen most
    // often over a fifth of a second is what it keeps.
    long gdiObjects() const { return settled([&] { return gdiObjectsOf(query.get()); }); }
    long userObjects() const { return settled([&] { return userObjectsOf(query.get(), process.id()); }); }
    template <class Count>
    static long settled(Count count)
    {
        std::vector<long> seen;
        for (int i = 0; i < 6; ++i) {
            if (i) wintest::pump(40);
            seen.push_back(count());
        }
        long best = seen.front();
        size_t bestTimes = 0;
        for (long n : seen) {
            size_t times = 0;
            for (long m : seen) times += m == n ? 1 : 0;
            if (times > bestTimes || (times == bestTimes && n < best)) {
                best = n;
                bestTimes = times;
            }
        }
        return best;
    }
};

// A click on caption button `button` of the frame whose top edge window is
// `topEdge`, as the panel receives it from the pointer.
inline void clickCaptionButton(HWND topEdge, int button)
{
    RECT r{};
    GetWindowRect(topEdge, &r);
    // Buttons stand relative to the right end of the top edge picture, which
    // is one column wider than the window.
    const tarnwell::Placement b = tarnwell::buttonDrawRect(tarnwell::kCaptionButtons[button].shape, (r.right - r.left) + 1, 0);
    const int x = b.x + b.width / 2, y = b.y + b.height / 2;
    // Pointer moves closer together than the frame's 40 ms are dropped, and a
    // press counts only on a button the pointer is over: the move is made
    // twice, more than 40 ms apart, so one of them counts.
    PostMessageW(topEdge, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    Sleep(60);
    PostMessageW(topEdge, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    Sleep(60);
    PostMessageW(topEdge, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(topEdge, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// A captioned window of another process whose moves make the hook report a
// position change (code 71): the frame manager then prunes, re-lays out and
// writes its count into the control window's caption.
struct Nudger : wintest::TargetWindow {
    int step = 0;
    Nudger() : TargetWindow(L"nudger", wintest::WindowPlace{900, 700, 200, 150}) {}
    void nudge()
    {
        step ^= 1;
        SetWindowPos(hwnd, nullptr, 900 + step, 700, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

// The program with the effect switched on and the Notepad it launched framed.
struct Running {
    wintest::NoNotepadsLeft clean;  // first: the program starts without others' Notepads
    Program program;
    HWND notepad = nullptr;
    // Last: the Notepads that came up are ended before the program closes.
    Notepads notepads;
    explicit Running(const std::wstring& workingDir = programFolder()) : program(workingDir)
    {
        REQUIRE_MESSAGE(program.control != nullptr, program.launchFault);
        program.start();
        notepad = notepads.newWindow();
        REQUIRE(notepad != nullptr);
        wintest::placeWindow(notepad, {60, 120, 480, 320});
        REQUIRE_MESSAGE(program.framed(notepad, 10000), program.whyNotFramed(notepad));
    }
    ~Running()
    {
        if (notepad) killProcess(processOf(notepad));
    }
    // A Notepad of the test's own, placed beside the program's and framed.
    void frameBeside(const Notepad& other) const
    {
        REQUIRE(other.hwnd != nullptr);
        wintest::placeWindow(other.hwnd, {660, 120, 480, 320});
        REQUIRE_MESSAGE(program.framed(other.hwnd, 10000), program.whyNotFramed(other.hwnd));
    }
};

}  // namespace reltest
