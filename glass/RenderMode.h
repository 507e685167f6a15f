// How strongly the title glass is blurred, and how often it is refreshed. The
// governor switches it; every refresh of the title glass reads it. Its own
// header, so that the program's start-up and governor see this one value and
// nothing else of the frames.
#pragma once

#include <cstdint>

namespace tarnwell {

// The values renderMode takes. No setting, message or file carries a mode:
// the governor alone chooses one.
enum class RenderMode : int32_t {
    Slow = 1,      // the title glass blurred once, refreshed every 100 ms
    Realtime = 2,  // blurred twice, refreshed every 50 ms
};

// What a mode asks of the refresh: the interval of the refresh timer, how many
// times a glass made from a fresh screen copy is blurred, and the control
// window's label for it. Everything that depends on a mode reads it here.
struct RenderModeTraits {
    RenderMode mode;
    uint32_t refreshIntervalMs;
    int blurs;
    const char* label;
};

inline constexpr RenderModeTraits kRenderModes[] = {
    {RenderMode::Slow, 100, 1, "Slow Mode"},
    {RenderMode::Realtime, 50, 2, "Realtime Mode"},
};

constexpr const RenderModeTraits& traitsOf(RenderMode mode)
{
    for (const RenderModeTraits& t : kRenderModes)
        if (t.mode == mode) return t;
    return kRenderModes[0];
}

constexpr uint32_t refreshIntervalMs(RenderMode mode) { return traitsOf(mode).refreshIntervalMs; }
constexpr int glassBlurs(RenderMode mode) { return traitsOf(mode).blurs; }
constexpr const char* renderModeLabel(RenderMode mode) { return traitsOf(mode).label; }

// The longest interval of any mode: a refresh pass comes at the latest this
// long after the one before.
constexpr uint32_t slowestRefreshMs()
{
    uint32_t slowest = 0;
    for (const RenderModeTraits& t : kRenderModes)
        if (t.refreshIntervalMs > slowest) slowest = t.refreshIntervalMs;
    return slowest;
}

}  // namespace tarnwell
