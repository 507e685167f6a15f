#include "app/GovernorClock.h"

#include "glass/RenderMode.h"

namespace tarnwell {

namespace {

// The program's own process, and the load score, tick count and baselines
// of the last tick.
HANDLE ownProcess = nullptr;
tarnwell::GovernorState governorState;

int64_t fileTimeValue(const FILETIME& t)
{
    return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

}  // namespace

void governorStart()
{
    ownProcess = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, GetCurrentProcessId());
    governorState = tarnwell::GovernorState{};
    renderMode = tarnwell::RenderMode::Slow;
}

tarnwell::GovernorDecision governorTick()
{
    return tarnwell::governorMeasure(governorState, wallClockTime(), processCpuTime(ownProcess));
}

void governorTickEnd()
{
    tarnwell::governorRenew(governorState, wallClockTime(), processCpuTime(ownProcess));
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
    if (!process) return 0;
    FILETIME creation{}, exit{}, kernel{}, user{};
    GetProcessTimes(process, &creation, &exit, &kernel, &user);
    return fileTimeValue(kernel) + fileTimeValue(user);
}

}  // namespace tarnwell
