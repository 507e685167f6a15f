#include "app/GovernorClock.h"

#include <string>

#include "app/Unit1.h"
#include "glass/RenderMode.h"

HANDLE ownProcess = nullptr;
tarnwell::GovernorState governorState;

namespace {

int64_t fileTimeValue(const FILETIME& t)
{
    return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

}  // namespace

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

void TZephlux::Timer2Timer(vcl::TObject*)
{
    const tarnwell::GovernorDecision decision =
        tarnwell::governorMeasure(governorState, wallClockTime(), processCpuTime(ownProcess));
    if (decision.decided) {
        Timer1->SetInterval(decision.timerInterval);
        const std::string label = decision.label;
        Label2->SetCaption(std::wstring(label.begin(), label.end()));
        renderMode = decision.renderMode;
    }
    // Taken last, so that the governor's own work stays outside the next span.
    tarnwell::governorRenew(governorState, wallClockTime(), processCpuTime(ownProcess));
}
