// The system's Notepads around a test: ones the test starts itself, and ones
// that come up while it runs (the start button launches one that no test
// started), told from those that were there before.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/win/support/WinTestSupport.h"

namespace wintest {

// One Notepad the test started from the system folder; ended, if it still
// runs, when it goes.
struct Notepad {
    // Starts it and waits up to timeoutMs, handling messages, for its shown
    // main window (0: does not wait); hwnd stays null when none came.
    explicit Notepad(DWORD timeoutMs = 20000);
    // The same for another Notepad program file (the 32-bit one).
    Notepad(DWORD timeoutMs, const std::wstring& program);
    // Its shown main window as it is now, kept in hwnd; null while it has none.
    HWND lookUp();
    // Why hwnd is null: not started (with the error), or no window came.
    std::string whyNoWindow() const;

    ChildProcess process;
    HWND hwnd = nullptr;
};

// Ends every Notepad that runs now, and waits until they are gone. The real
// program frames the Notepads already open when its start button is pressed:
// a test that counts its frames begins on a desktop without any, whatever a
// test before it left running. The tests run in the harness's own Wine
// prefix, where every Notepad is one that a test caused.
struct NoNotepadsLeft {
    NoNotepadsLeft();
};

class Notepads {
public:
    // The Notepads that run now are known; none of them is ever ended here.
    Notepads();
    // Ends every Notepad that came up while it lived.
    ~Notepads();
    Notepads(const Notepads&) = delete;
    Notepads& operator=(const Notepads&) = delete;

    // A Notepad of the test's own, held until the fixture goes.
    Notepad& start(DWORD timeoutMs = 20000);
    // The 32-bit Notepad of 64-bit Windows, held the same way.
    Notepad& start32(DWORD timeoutMs = 30000);
    // From now on the Notepad windows shown now count as known for newWindow.
    void know();
    // A shown Notepad window that is not known, waited for; null on timeout.
    HWND newWindow(DWORD timeoutMs = 20000) const;
    // The processes of the Notepads that came up since the fixture was made.
    std::vector<DWORD> fresh() const;
    // The shown window of the first of those that has one, without waiting.
    HWND firstFresh() const;

    // Shown Notepad main windows, and the one of a process.
    static std::vector<HWND> shownWindows();
    static HWND shownWindowOf(DWORD pid);

private:
    std::vector<DWORD> knownProcesses_;
    std::vector<HWND> knownWindows_;
    std::vector<std::unique_ptr<Notepad>> started_;
};

}  // namespace wintest
