// The real program started from its folder, its start button pressed, and the
// Notepad it launched shown with its frame: where the tests of the whole
// system begin.
#pragma once

#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "tests/win/support/FramePlaces.h"
#include "tests/win/support/Notepads.h"
#include "tests/win/support/RealProgram.h"
#include "tests/win/support/WinTestSupport.h"

namespace wintest {

struct ProgramWithNotepad {
    NoNotepadsLeft clean;  // first: the program starts without others' Notepads
    Notepads notepads;     // its cleanup runs after the program is gone
    RealProgram program;
    HWND notepad = nullptr;

    // Waits up to framedWithinMs for the launched Notepad to show framed.
    explicit ProgramWithNotepad(DWORD framedWithinMs) : program(programFolder())
    {
        REQUIRE(program.process.started());
        REQUIRE(program.shown());
        REQUIRE(FindWindowExW(program.control, nullptr, L"Button", nullptr) != nullptr);
        program.pressStart();
        const bool shown = waitFor(
            [&] {
                notepad = notepads.firstFresh();
                return notepad && framed(pid(), notepad);
            },
            framedWithinMs);
        const std::string report = notepad ? frameReport(pid(), notepad) : std::string("no Notepad appeared");
        INFO(report);
        REQUIRE(shown);
    }
    // Ended the way a user ends it where it still runs: under Wine a killed
    // program's system-wide hook outlives it, and every later test would see
    // each window event reported once more.
    ~ProgramWithNotepad()
    {
        if (!program.running()) return;
        if (HWND box = findTopLevel("#32770", pid())) PostMessageW(box, WM_COMMAND, IDOK, 0);
        PostMessageW(program.control, WM_CLOSE, 0, 0);
        program.process.waitExit(5000);
    }
    ProgramWithNotepad(const ProgramWithNotepad&) = delete;
    ProgramWithNotepad& operator=(const ProgramWithNotepad&) = delete;

    DWORD pid() const { return program.pid(); }
};

}  // namespace wintest
