/*
 * Feeds the governor pairs of wall-clock and processor-time readings and keeps its state in
 * appState. governorStart must run first; each tick then calls governorTick, and after the
 * decision is applied governorTickEnd reads both again for the next baseline.
 */
#include "app/GovernorClock.h"

#include "app/AppState.h"
#include "glass/GlassLayer.h"
#include "glass/RenderMode.h"

namespace tarnwell {

namespace {

int64_t fileTimeValue(const FILETIME& t)
{
    // Widened before the shift, because shifting a 32-bit value by 32 is undefined.
    return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

}  // namespace

void governorStart()
{
    appState.ownProcess.reset(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, GetCurrentProcessId()));
    appState.governor = GovernorState{};
    glassLayer.renderMode = tarnwell::RenderMode::Slow;
}

tarnwell::GovernorDecision governorTick()
{
    return tarnwell::governorMeasure(appState.governor, wallClockTime(), processCpuTime(appState.ownProcess.get()));
}

void governorTickEnd()
{
    tarnwell::governorRenew(appState.governor, wallClockTime(), processCpuTime(appState.ownProcess.get()));
}

int64_t wallClockTime()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME t{};
    SystemTimeToFileTime(&now, &t);
    return fileTimeValue(t);
}

int64_t processCpuTime(HANDLE process)
{
    // Without a handle both readings are 0, so the share is 0 and the tick counts as quiet.
    if (!process) return 0;
    FILETIME creation{}, exit{}, kernel{}, user{};
    GetProcessTimes(process, &creation, &exit, &kernel, &user);
    return fileTimeValue(kernel) + fileTimeValue(user);
}

}  // namespace tarnwell
