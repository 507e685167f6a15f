// The test target window: a captioned window of class TarnwellTestTarget in a
// tw_target.exe process of its own (tests/win/programs/tw_target.cpp), or in a
// copy of that program under another file name where a test needs the file
// name to decide. The process it started ends when it goes.
#pragma once

#include <windows.h>

#include <string>

#include "tests/win/support/WinTestSupport.h"

namespace wintest {

// tw_target.exe beside the running test program.
std::wstring targetProgram();

// A copy of tw_target.exe named fileName in a scratch folder, for a window
// whose program file name is what the frame decides by.
std::wstring targetCopy(const std::wstring& fileName);

class TargetWindow {
public:
    TargetWindow() = default;
    // Starts the target with args (its first argument is its title) and waits
    // for its window; hwnd stays null when none came.
    explicit TargetWindow(const std::wstring& args, const std::wstring& exe = targetProgram(),
                          DWORD timeoutMs = 10000);
    // The same, then moves the window to where.
    TargetWindow(const std::wstring& args, const WindowPlace& where, const std::wstring& exe = targetProgram());
    TargetWindow(TargetWindow&&) = default;
    TargetWindow& operator=(TargetWindow&&) = default;

    // Starts (another) target process in place of the one held; true when its
    // window came within timeoutMs.
    bool start(const std::wstring& args, const std::wstring& exe = targetProgram(), DWORD timeoutMs = 10000);
    void place(const WindowPlace& where) const { placeWindow(hwnd, where); }
    RECT rect() const;

    ChildProcess process;
    HWND hwnd = nullptr;
};

}  // namespace wintest
