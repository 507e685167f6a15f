// What the window-procedure hook costs the programs of the desktop: this
// process floods one of its own windows with SendMessage, of a kind the hook
// reports and waits on (WM_SETTEXT), of a kind it reports without a wait
// (WM_MOVE) and of a kind it does not report (WM_USER + 1), all answered at
// once by the window procedure, under
//   - no hook at all,
//   - a minimal pass-through hook (passthrough_hook.dll, only CallNextHookEx),
//   - tarnwell.dll's hook, reporting to a control window in another process
//     (bench_control.exe) that answers at once, with the flooded window's
//     caption cut by it (as a framed Notepad's is), so that the library holds
//     a window to give back should the program go,
// and measures the floor set for the cost of a reported message: one bare
// synchronous SendMessage to that window of another process.
// The configurations take turns within every run (the two hooks in either
// order); medians and lowest figures of the runs, and ratios both of the
// lowest figures and within each run.
//
//   hook_bench [--runs=31] [--messages=200]
// Run from the folder of the programs.
#include <string>

#include "tests/win/support/BenchSupport.h"
#include "hook/FrameMessages.h"

using namespace bench;

namespace {

constexpr UINT kReported = WM_SETTEXT;
constexpr UINT kHandedOver = WM_MOVE;
constexpr UINT kUnreported = WM_USER + 1;
constexpr UINT kAskReports = WM_APP + 7;

LRESULT CALLBACK FloodProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kReported || msg == kHandedOver || msg == kUnreported) return 0;
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// Microseconds per message.
double flood(HWND to, UINT msg, int count)
{
    const double a = nowUs();
    for (int i = 0; i < count; ++i) SendMessageA(to, msg, 0, 0);
    return (nowUs() - a) / count;
}

using HookFn = void(WINAPI*)();
using InstallFn = BOOL(WINAPI*)();

template <typename Fn>
Fn entry(HMODULE library, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = std::max(1, intOption(argc, argv, "runs", 31));
    const int messages = std::max(10, intOption(argc, argv, "messages", 200));
    const std::wstring folder = wintest::programFolder();

    // The control window must exist before tarnwell.dll loads here: the
    // library looks it up once, on loading.
    wintest::ChildProcess controlProcess(L"\"" + folder + L"bench_control.exe\"");
    HWND control = nullptr;
    wintest::waitFor([&] {
        control = wintest::findTopLevel(tarnwell::kControlWindowClass, controlProcess.id());
        return control != nullptr;
    }, 10000);
    if (!control) {
        line("error: bench_control.exe did not start");
        return 1;
    }
    HMODULE passLibrary = LoadLibraryW((folder + L"passthrough_hook.dll").c_str());
    HMODULE hookLibrary = LoadLibraryW((folder + L"tarnwell.dll").c_str());
    auto installPass = entry<InstallFn>(passLibrary, "InstallPassThrough");
    auto removePass = entry<HookFn>(passLibrary, "RemovePassThrough");
    auto setHook = entry<HookFn>(hookLibrary, "SetHook");
    auto removeHook = entry<HookFn>(hookLibrary, "RemoveHook");
    if (!installPass || !removePass || !setHook || !removeHook) {
        line("error: passthrough_hook.dll or tarnwell.dll could not be loaded");
        return 1;
    }

    WNDCLASSA wc{};
    wc.lpfnWndProc = FloodProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "HookBenchFlood";
    RegisterClassA(&wc);
    HWND own = CreateWindowExA(0, wc.lpszClassName, "flood", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               wc.hInstance, nullptr);

    enum { NoneRep, NoneUnrep, NoneOver, PassRep, PassUnrep, PassOver, HookRep, HookUnrep, HookOver, Floor, FloorPass, Count };
    std::vector<double> v[Count];
    // Ratios of each run: the load of a shared machine drifts, and figures
    // taken side by side in one run share its drift.
    std::vector<double> unrepRatios, repRatios, repRatiosHooked;
    long lostReports = 0;
    int clippedRuns = 0;
    // Warm-up: the first message of each kind loads and binds what it needs.
    flood(own, kReported, 50);
    flood(own, kHandedOver, 50);
    flood(control, kUnreported, 50);
    auto underPass = [&] {
        installPass();
        flood(own, kUnreported, 20);
        v[PassUnrep].push_back(flood(own, kUnreported, messages));
        v[PassRep].push_back(flood(own, kReported, messages));
        v[PassOver].push_back(flood(own, kHandedOver, messages));
        v[FloorPass].push_back(flood(control, kUnreported, messages));
        removePass();
    };
    auto underTarnwell = [&] {
        setHook();
        SendMessageA(own, tarnwell::WM_FRAME_CLIP, reinterpret_cast<WPARAM>(own), tarnwell::CLIP_CAPTION);
        RECT box;
        clippedRuns += wintest::windowRegionBox(own, box) ? 1 : 0;
        flood(own, kUnreported, 20);
        const LRESULT before = SendMessageA(control, kAskReports, 0, 0);
        v[HookUnrep].push_back(flood(own, kUnreported, messages));
        v[HookRep].push_back(flood(own, kReported, messages));
        v[HookOver].push_back(flood(own, kHandedOver, messages));
        const LRESULT after = SendMessageA(control, kAskReports, 0, 0);
        // Every reported message must have reached the control window, and
        // none of the unreported ones.
        lostReports += 2 * messages - static_cast<long>(after - before);
        SendMessageA(own, tarnwell::WM_FRAME_CLIP, reinterpret_cast<WPARAM>(own), tarnwell::UNCLIP_CAPTION);
        removeHook();
    };
    for (int r = 0; r < runs; ++r) {
        v[NoneUnrep].push_back(flood(own, kUnreported, messages));
        v[NoneRep].push_back(flood(own, kReported, messages));
        v[NoneOver].push_back(flood(own, kHandedOver, messages));
        v[Floor].push_back(flood(control, kUnreported, messages));
        // Each hook goes first in every other run.
        if (r % 2) {
            underTarnwell();
            underPass();
        } else {
            underPass();
            underTarnwell();
        }
        unrepRatios.push_back(v[HookUnrep].back() / v[PassUnrep].back());
        repRatios.push_back(v[HookRep].back() / (v[PassRep].back() + v[Floor].back()));
        repRatiosHooked.push_back(v[HookRep].back() / (v[PassRep].back() + v[FloorPass].back()));
        wintest::pump(20);
    }

    auto spread = [](const std::vector<double>& x) {
        char s[48];
        std::snprintf(s, sizeof s, "%.3f (%.3f-%.3f)", median(x), *std::min_element(x.begin(), x.end()),
                      *std::max_element(x.begin(), x.end()));
        return std::string(s);
    };
    auto lowest = [](const std::vector<double>& x) { return *std::min_element(x.begin(), x.end()); };
    line("== SendMessage to a window of this process, microseconds per message: median / lowest of %d runs x %d "
         "messages",
         runs, messages);
    line("kind | no hook | pass-through hook | tarnwell.dll hook");
    line("reported (WM_SETTEXT) | %.2f / %.2f | %.2f / %.2f | %.2f / %.2f", median(v[NoneRep]),
         lowest(v[NoneRep]), median(v[PassRep]), lowest(v[PassRep]), median(v[HookRep]), lowest(v[HookRep]));
    line("reported without a wait (WM_MOVE) | %.2f / %.2f | %.2f / %.2f | %.2f / %.2f", median(v[NoneOver]),
         lowest(v[NoneOver]), median(v[PassOver]), lowest(v[PassOver]), median(v[HookOver]), lowest(v[HookOver]));
    line("unreported (WM_USER+1) | %.2f / %.2f | %.2f / %.2f | %.2f / %.2f", median(v[NoneUnrep]),
         lowest(v[NoneUnrep]), median(v[PassUnrep]), lowest(v[PassUnrep]), median(v[HookUnrep]),
         lowest(v[HookUnrep]));
    // A hook set for all threads runs in the receiving thread as well, so a
    // send between processes under any such hook also pays one hook call there.
    line("bare send to the control window of another process | %.2f / %.2f | %.2f / %.2f | -", median(v[Floor]),
         lowest(v[Floor]), median(v[FloorPass]), lowest(v[FloorPass]));
    // On a loaded machine the lowest figures are the least disturbed ones.
    const double unrepLow = lowest(v[HookUnrep]) / lowest(v[PassUnrep]);
    const double repLow = lowest(v[HookRep]) / (lowest(v[PassRep]) + lowest(v[Floor]));
    const double repHookedLow = lowest(v[HookRep]) / (lowest(v[PassRep]) + lowest(v[FloorPass]));
    line("== ratios: of the lowest figures | median (min-max) of the runs' own ratios");
    line("unreported: tarnwell / pass-through | %.3f | %s | goal <= 1.1", unrepLow, spread(unrepRatios).c_str());
    line("reported: tarnwell / (pass-through + bare send) | %.3f | %s | goal <= 1.2", repLow,
         spread(repRatios).c_str());
    line("reported: tarnwell / (pass-through + send under the pass-through hook) | %.3f | %s | (<= 1.2)",
         repHookedLow, spread(repRatiosHooked).c_str());
    line("reports that did not arrive or arrived in excess: %ld", lostReports);
    line("runs with the flooded window's caption cut by tarnwell.dll: %d of %d", clippedRuns, runs);

    DestroyWindow(own);
    SendMessageTimeoutA(control, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
    controlProcess.waitExit(3000);
    return lostReports == 0 ? 0 : 1;
}
