#include "app/Governor.h"

namespace tarnwell {

namespace {

// Through memory, so that a build computing on the x87 stack (32-bit x86) rounds
// to single precision at the same points as any other.
float single(float v) {
    volatile float stored = v;
    return stored;
}

}  // namespace

GovernorDecision governorMeasure(GovernorState& s, int64_t wallNow, int64_t cpuNow) {
    const GovernorDecision none{false, RenderMode::Slow, 0, nullptr};
    if (s.governorTicks == 0) return none;

    // Single precision on purpose: the threshold test is defined on these values,
    // and a ratio just under 0.09 can round up to busy.
    const float elapsed = single(static_cast<float>(wallNow - s.lastWallTime));
    if (!(elapsed > 0.0f)) return none;
    const float used = single(static_cast<float>(cpuNow - s.lastCpuTime));
    const float share = single(used / elapsed);

    s.loadScore += (share >= kBusyShare) ? kBusyStep : -kQuietStep;

    const RenderMode mode = (s.loadScore >= kSlowFromScore) ? RenderMode::Slow : RenderMode::Realtime;
    const GovernorDecision decision{true, mode, refreshIntervalMs(mode), renderModeLabel(mode)};

    if (s.loadScore < 0) s.loadScore = 0;
    if (s.loadScore > kMaxLoadScore) s.loadScore = kMaxLoadScore;
    return decision;
}

void governorRenew(GovernorState& s, int64_t wallNow, int64_t cpuNow) {
    s.lastWallTime = wallNow;
    s.lastCpuTime = cpuNow;
    ++s.governorTicks;
}

}  // namespace tarnwell
