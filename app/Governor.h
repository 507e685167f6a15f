// The processor-load governor: from the program's own processor share between
// two governor ticks it picks the refresh mode, with a score for hysteresis.
#pragma once

#include <cstdint>

#include "glass/RenderMode.h"

namespace tarnwell {

struct GovernorState {
    int32_t loadScore = 0;       // 0..128 after every measured tick
    uint32_t governorTicks = 0;  // ticks handled so far
    int64_t lastWallTime = 0;    // 100-ns units, taken at the end of the previous tick
    int64_t lastCpuTime = 0;     // 100-ns units, same moment
};

// Share of one processor at or above which a tick counts as busy.
constexpr double kBusyShare = 0.09;
constexpr int32_t kBusyStep = 8;
constexpr int32_t kQuietStep = 4;
constexpr int32_t kSlowFromScore = 96;
constexpr int32_t kMaxLoadScore = 128;

// decided false: nothing to change (timerInterval 0, label null). Otherwise the
// mode chosen, with its refresh interval and label (glass/RenderMode.h).
struct GovernorDecision { bool decided; RenderMode renderMode; uint32_t timerInterval; const char* label; };

// The measuring part of a tick, fed with fresh wall-clock and process-CPU
// readings (100-ns units). No decision on the first tick or when the wall clock
// did not advance (set back, or daylight saving time ended). Otherwise the score
// moves by +8 (busy) or -4 (quiet), the mode is chosen from the moved score, and
// only then is the score clamped to 0..128, so a quiet tick at 96 already
// switches back. Leaves the baselines alone.
GovernorDecision governorMeasure(GovernorState&, int64_t wallNow, int64_t cpuNow);

// End of every tick, decided or not: readings taken now become the baselines,
// so the governor's own work stays outside the next measured span.
void governorRenew(GovernorState&, int64_t wallNow, int64_t cpuNow);

}  // namespace tarnwell
