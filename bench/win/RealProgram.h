// The real Tarnwell.exe driven from outside, as a user would: started from
// its folder, its start button pressed, Notepads opened and closed; and the
// test of whether a Notepad shows with its whole frame in place.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "bench/win/BenchSupport.h"
#include "tests/win/support/FramePlaces.h"
#include "tests/win/support/RealProgram.h"
#include "ui/Handles.h"

namespace bench {

using wintest::frameReport;
using wintest::framed;
using wintest::RealProgram;
using wintest::windowRect;

// Checks the condition every millisecond or so without handling messages
// (this process has no windows the program waits for); returns the time in
// microseconds at which it first held, or a negative value on timeout.
template <typename Pred>
double firstTime(Pred pred, double timeoutUs)
{
    const double end = nowUs() + timeoutUs;
    for (;;) {
        const double t = nowUs();
        if (pred()) return t;
        if (t > end) return -1;
        Sleep(1);
    }
}

// The program's processor time in 100 ns units, read from the host where
// Wine's own figure for another process stands still.
inline int64_t programProcessorTime(const RealProgram& program)
{
    char path[MAX_PATH * 2] = {};
    WideCharToMultiByte(CP_ACP, 0, program.path.c_str(), -1, path, sizeof path, nullptr, nullptr);
    const int64_t host = hostProcessorTime(path);
    return host >= 0 ? host : processorTime(program.process.handle());
}

// A Notepad window of a given process, once it shows.
inline HWND notepadOf(DWORD pid)
{
    for (HWND h : wintest::topLevelWindows("Notepad", pid))
        if (IsWindowVisible(h)) return h;
    return nullptr;
}

using wintest::notepadProcesses;

// Closes a Notepad as its close box would (an untouched document asks nothing)
// and waits until its process has ended.
inline bool closeNotepad(HWND notepad, DWORD timeoutMs = 10000)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(notepad, &pid);
    const vcl::UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
    PostMessageW(notepad, WM_CLOSE, 0, 0);
    return process && WaitForSingleObject(process.get(), timeoutMs) == WAIT_OBJECT_0;
}

}  // namespace bench
