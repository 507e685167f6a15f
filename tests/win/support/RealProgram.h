// The real Tarnwell.exe driven from outside, as a user drives it: started
// from a folder (it reads LIB\ under its working folder), its control window
// waited for, its start button and its shutdown dialog's button pressed.
// Terminated, if it still runs, when it goes.
#pragma once

#include <windows.h>

#include <string>

#include "tests/win/support/WinTestSupport.h"

namespace wintest {

struct RealProgram {
    ChildProcess process;
    HWND control = nullptr;  // the control window, once it was found
    std::wstring path;       // the program file started
    std::string launchFault; // why the last launch found no control window; empty when it did

    RealProgram() = default;
    explicit RealProgram(const std::wstring& workingDir, const std::wstring& exe = programFolder() + L"Tarnwell.exe")
    {
        launch(workingDir, exe);
    }
    RealProgram(const RealProgram&) = delete;
    RealProgram& operator=(const RealProgram&) = delete;

    // Starts the program and waits until its control window shows; false when
    // it did not.
    bool launch(const std::wstring& workingDir = programFolder(),
                const std::wstring& exe = programFolder() + L"Tarnwell.exe");
    bool shown() const { return control && IsWindowVisible(control); }
    DWORD pid() const { return process.id(); }
    bool running() { return process.waitExit(0) == STILL_ACTIVE; }

    // As a click on the start button: the program handles it in its own time.
    void pressStart() const;
    // Presses the shutdown dialog's button as a user presses it (the dialog
    // the active window) and returns the message box the program ends with,
    // or null when there was no dialog or no box came.
    HWND pressShutdown() const;
};

// The control window's mode label is drawn by the form and has no window of
// its own: its width is read off the screen, as the length of the cream run
// in its second row ("Realtime Mode" is the wider of the two texts).
int modeLabelWidth(HWND control);

}  // namespace wintest
