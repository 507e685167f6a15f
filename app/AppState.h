// Program-wide state of the control application, in one object so that a
// test starts from the state the program starts with in one step.
#pragma once

#include <windows.h>

#include "app/Governor.h"
#include "ui/Handles.h"

namespace tarnwell {

struct AppState {
    // Keeps a refresh pass from starting inside another.
    bool timerBusy = false;
    // The governor (GovernorClock.cpp): the program's own process, open for
    // reading its times, and the load score, tick count and baselines of the
    // last tick.
    vcl::UniqueHandle<HANDLE, vcl::KernelHandleTraits> ownProcess;
    GovernorState governor;

    void reset() { *this = AppState{}; }
};
extern AppState appState;

}  // namespace tarnwell
