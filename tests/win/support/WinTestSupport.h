// What the tests that run under Wine share: child processes, waiting while
// sent messages keep flowing, window lookups and region reads.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/Handles.h"

namespace wintest {

// Folder of the running test program, with a trailing backslash.
std::wstring programFolder();

// A process started by a test; terminated (if still running) when it goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const std::wstring& commandLine, const std::wstring& workingDir = L"");
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return static_cast<bool>(process_); }
    // Why CreateProcessW failed (its last error); 0 when it started.
    DWORD startError() const { return startError_; }
    DWORD id() const { return id_; }
    HANDLE handle() const { return process_.get(); }
    // Waits for the exit; returns the exit code, or STILL_ACTIVE on timeout.
    DWORD waitExit(DWORD timeoutMs);
    void terminate();

private:
    vcl::UniqueKernelHandle process_;
    vcl::UniqueKernelHandle thread_;
    DWORD id_ = 0;
    DWORD startError_ = 0;
};

// For a test's window on a thread of its own: registers windowClass with
// proc, creates a visible captioned 400 x 300 window of it at (x, y), stores
// it in *created and serves its messages until the thread gets WM_QUIT.
void serveWindow(WNDPROC proc, const wchar_t* windowClass, const wchar_t* title, int x, int y, HWND* created);

// Such a window on a thread the fixture starts, waited for up to timeoutMs
// (created stays null when none came); the thread is told to quit, and waited
// for, when the fixture goes. created is where the thread stores the window,
// for a window procedure that looks for it there.
class ServedWindow {
public:
    ServedWindow(WNDPROC proc, const wchar_t* windowClass, const wchar_t* title, int x, int y, HWND& created,
                 DWORD timeoutMs = 5000);
    ~ServedWindow();
    ServedWindow(const ServedWindow&) = delete;
    ServedWindow& operator=(const ServedWindow&) = delete;
    HWND hwnd() const { return created_; }

private:
    static DWORD WINAPI run(void* self);
    WNDPROC proc_;
    const wchar_t* windowClass_;
    const wchar_t* title_;
    int x_, y_;
    HWND& created_;
    DWORD threadId_ = 0;
    vcl::UniqueKernelHandle thread_;
};

// Handles pending messages (posted and sent) until pred() holds or the time is
// up; returns pred()'s last value.
bool waitFor(const std::function<bool()>& pred, DWORD timeoutMs);
// Handles messages for the given time.
void pump(DWORD ms);
// The window find() gives, once it is visible, waited for as waitFor waits;
// null when none showed in time.
HWND waitShown(const std::function<HWND()>& find, DWORD timeoutMs);

// A window's place as SetWindowPos takes it.
struct WindowPlace {
    int x, y, width, height;
};
// Moves and sizes a window without activating it or changing its z-order.
void placeWindow(HWND hwnd, const WindowPlace& where);

// Top-level windows of a class (any title), optionally only those of one process.
std::vector<HWND> topLevelWindows(const char* className, DWORD processId = 0);
HWND findTopLevel(const char* className, DWORD processId = 0);

// The window region in window coordinates; false when the window has none.
bool windowRegionBox(HWND hwnd, RECT& box);

std::string windowText(HWND hwnd);
std::wstring windowTextW(HWND hwnd);
// The text of a message box: its first static control that carries text.
std::wstring messageBoxText(HWND box);

// Rectangle helpers for readable assertions.
std::string rectText(const RECT& r);
RECT makeRect(int left, int top, int right, int bottom);
bool sameRect(const RECT& a, const RECT& b);

// GDI and USER objects held by this process.
DWORD gdiObjects();
DWORD userObjects();
// The same for another process (opened with PROCESS_QUERY_INFORMATION |
// PROCESS_VM_READ); -1 when they cannot be read. Under Wine, where
// GetGuiResources answers 0, GDI objects are counted in the process's GDI
// handle table and its windows (top-level, child, message-only) stand in for
// its USER objects.
long gdiObjectsOf(HANDLE process);
long userObjectsOf(HANDLE process, DWORD processId);

// The Notepad the program starts from the system folder, by the path its
// process then reports: a 32-bit process on 64-bit Windows (and under 64-bit
// Wine) asks for the system folder and gets the 32-bit one behind it.
std::wstring systemNotepad();
// The 32-bit Notepad of 64-bit Windows (...\syswow64\notepad.exe); empty
// where there is no 32-bit system folder.
std::wstring wow64Notepad();

// Processes whose program file has this name (such as L"tarnwell32.exe").
std::vector<DWORD> processesNamed(const wchar_t* fileName);

// Processes that own a top-level Notepad window.
std::vector<DWORD> notepadProcesses();

}  // namespace wintest
