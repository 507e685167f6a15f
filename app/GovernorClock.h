// The governor's readings of the clock and of the program's processor time,
// and its program-wide state. The decision itself is platform-free
// (app/Governor.h); the control window's Timer2Timer feeds it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "app/Governor.h"

// The program's own process, opened for querying by the control window's
// constructor and kept open for the program's life.
extern HANDLE ownProcess;
// Load score, tick count (governorTicks) and the baselines of the last tick.
extern tarnwell::GovernorState governorState;

// Local date and time in 100-ns units since 1 January 1601, to the
// millisecond. Local, so it jumps when the clock is set or daylight saving
// time begins or ends; the governor copes with that.
int64_t wallClockTime();
// Kernel plus user time of the process in 100-ns units; 0 for no process.
int64_t processCpuTime(HANDLE process);
