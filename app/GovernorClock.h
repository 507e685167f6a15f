// The governor's readings of the clock and of the program's processor time,
// and its program-wide state. The decision itself is platform-free
// (app/Governor.h); the control window's governorTimerTick asks for it at every
// tick and applies it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "app/Governor.h"

namespace tarnwell {

// Opens the program's own process for querying (kept open for the program's
// life), starts the tick count afresh and sets the glass to Slow Mode, the
// mode of a program that has measured nothing yet.
void governorStart();
// The measuring part of a tick: what to change, from the program's processor
// share since the last tick's end (nothing on the first tick).
tarnwell::GovernorDecision governorTick();
// The end of every tick, decided or not, once the decision is applied: its
// readings become the baselines, so that the governor's own work stays
// outside the next measured span.
void governorTickEnd();

// Local date and time in 100-ns units since 1 January 1601, to the
// millisecond. Local, so it jumps when the clock is set or daylight saving
// time begins or ends; the governor copes with that.
int64_t wallClockTime();
// Kernel plus user time of the process in 100-ns units; 0 for no process.
int64_t processCpuTime(HANDLE process);

}  // namespace tarnwell
