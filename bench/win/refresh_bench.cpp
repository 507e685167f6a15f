// Cost of the title-glass refresh under Wine, with frames built in this
// process around tw_target.exe windows by the frame manager, as the program
// builds them, and tarnwell.dll's hook reporting to a control window of this
// process (so that the events a refresh causes are handled as in the program).
//
//   refresh_bench [--frames=1,5,10] [--shares=1,5,10,20] [--runs=5] [--passes=20]
//                 [--seconds=5] [--width=640] [--no-hook]
//
// For each frame count, counts rising (frames are only added):
// - per frame and refresh pass, in Realtime Mode (two blurs), the steps of
//   refreshGlass timed one by one (title panel placement, screen copy both
//   ways, glow text, blur, paint), then refreshGlass itself and one refreshAll
//   divided by the frame count: wall time (median of the calls) and processor
//   time of the process (mean over the calls); medians of the runs;
// - the process's own processor share (processor time over wall time) while a
//   50 ms timer runs refreshAll and nothing else happens, the figure the
//   governor compares with 0.09.
// Run from the folder of the programs (skins in LIB\, tw_target.exe beside).
#include <algorithm>
#include <memory>

#include "bench/win/BenchSupport.h"
#include "glass/Blur.h"
#include "glass/FireGlass.h"
#include "hook/FrameMessages.h"
#include "tests/win/support/HiddenOwner.h"
#include "tracking/QuorvaneWM.h"

using namespace bench;
using namespace tarnwell;

namespace {

constexpr UINT kRealtimeIntervalMs = 50;
constexpr int32_t kRealtimeMode = 2;

QuorvaneWM* manager = nullptr;
bool passBusy = false;
// Counted while a share is measured: refresh passes run, reports handled and
// the part of those about this process's own windows (the frame panels).
long passesRun = 0, reportsHandled = 0, ownReports = 0;

// Stands in for the control window: the hook library reports to the window
// of this class, and the program hands every report to the frame manager.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_FRAME_EVENT) {
        ++reportsHandled;
        DWORD pid = 0;
        GetWindowThreadProcessId(reinterpret_cast<HWND>(wp), &pid);
        if (pid == GetCurrentProcessId()) ++ownReports;
        if (manager) manager->handleWindowEvent(reinterpret_cast<HWND>(wp), static_cast<int32_t>(lp));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

struct HookBinding {
    HWND control = nullptr;
    HMODULE library = nullptr;
    void(WINAPI* removeHook)() = nullptr;

    bool bind()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ControlProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kControlWindowClass;
        RegisterClassA(&wc);
        control = CreateWindowExA(0, kControlWindowClass, "refresh bench", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                                  nullptr, wc.hInstance, nullptr);
        // Loaded after the control window exists: the library looks it up on loading.
        library = LoadLibraryW((wintest::programFolder() + L"tarnwell.dll").c_str());
        if (!control || !library) return false;
        auto setHook = reinterpret_cast<void(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(library, "SetHook")));
        removeHook =
            reinterpret_cast<void(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(library, "RemoveHook")));
        if (!setHook || !removeHook) return false;
        setHook();
        return true;
    }
    ~HookBinding()
    {
        if (removeHook) removeHook();
        if (control) DestroyWindow(control);
    }
};

// The steps of one refreshGlass, each with the same calls and values as the
// frame makes them, on the frame's own bitmap and windows; then refreshGlass
// itself and refreshAll. Two are not steps of the refresh but what it would
// cost otherwise: "check place" finds the title panel already in place instead
// of placing it, "blur, no yield" blurs as "blur" does without giving up the
// processor after every row.
enum Phase {
    Place, CheckPlace, ScreenDc, CopyRows, CopyBlock, GlowText, Blur, BlurNoYield, Paint, RefreshGlass, RefreshAll,
    PhaseCount
};
const char* const kPhaseNames[PhaseCount] = {"place",     "check place", "screen DC", "copy rows",
                                             "copy 1 blt", "glow text",  "blur",      "blur, no yield",
                                             "paint",     "refreshGlass", "refreshAll/N"};

Placement titlePlace(const FireGlass& g)
{
    const IntRect window{static_cast<int32_t>(g.windowRect.left), static_cast<int32_t>(g.windowRect.top),
                         static_cast<int32_t>(g.windowRect.right), static_cast<int32_t>(g.windowRect.bottom)};
    return titlePanelPlacement(window, g.captionHeight, g.skinSlices);
}

vcl::TBitmap& sizedCapture(FireGlass& g)
{
    vcl::TBitmap& bitmap = *g.capture[0];
    const int w = g.titlePanel->Width(), h = g.titlePanel->Height();
    if (bitmap.Width() != w) bitmap.SetWidth(w);
    if (bitmap.Height() != h + 2) bitmap.SetHeight(h + 2);
    return bitmap;
}

struct ScreenContext {
    HWND desktop = GetDesktopWindow();
    HDC dc = GetDC(desktop);
    ~ScreenContext() { ReleaseDC(desktop, dc); }
};

void step(Phase phase, FireGlass& g, QuorvaneWM& wm)
{
    const int w = g.titlePanel->Width(), h = g.titlePanel->Height();
    const int left = g.titlePanel->Left(), top = g.titlePanel->Top();
    switch (phase) {
    case Place: {
        const Placement t = titlePlace(g);
        SetWindowPos(g.titlePanel->Handle(), g.edgePanel[EdgeTop]->Handle(), t.x, t.y, std::max(t.width, 0),
                     std::max(t.height, 0), SWP_NOACTIVATE);
        break;
    }
    case CheckPlace: {
        const Placement t = titlePlace(g);
        RECT r;
        GetWindowRect(g.titlePanel->Handle(), &r);
        volatile bool inPlace = r.left == t.x && r.top == t.y && r.right - r.left == t.width &&
                                r.bottom - r.top == t.height &&
                                GetWindow(g.titlePanel->Handle(), GW_HWNDPREV) == g.edgePanel[EdgeTop]->Handle();
        (void)inPlace;
        break;
    }
    case ScreenDc: {
        ScreenContext screen;
        break;
    }
    case CopyRows: {
        ScreenContext screen;
        HDC dc = sizedCapture(g).Canvas().Handle();
        for (int i = 0; i <= h; ++i) BitBlt(dc, 0, i, w, 1, screen.dc, left, top + i, SRCCOPY);
        GdiFlush();
        break;
    }
    case CopyBlock: {
        ScreenContext screen;
        BitBlt(sizedCapture(g).Canvas().Handle(), 0, 0, w, h + 1, screen.dc, left, top, SRCCOPY);
        GdiFlush();
        break;
    }
    case GlowText: {
        vcl::TCanvas& c = sizedCapture(g).Canvas();
        const int x = 35, y = 4;
        c.Brush.Style = vcl::bsClear;
        c.Font.SetSize(11);
        c.Font.Color = vcl::clWhite;
        c.TextOutW(x, y - 3, g.title);
        c.TextOutW(x, y + 2, g.title);
        c.TextOutW(x - 2, y, g.title);
        c.TextOutW(x + 2, y, g.title);
        c.Font.Color = vcl::clBlack;
        c.TextOutW(x, y, g.title);
        GdiFlush();
        break;
    }
    case Blur: {
        vcl::TBitmap& bitmap = sizedCapture(g);
        FireGlass::blurGlass(bitmap, 0, 0, w, h);
        if (renderMode == kRealtimeMode) FireGlass::blurGlass(bitmap, 0, 0, w, h);
        break;
    }
    case BlurNoYield: {
        vcl::TBitmap& bitmap = sizedCapture(g);
        for (int y = 0; y < h; ++y) blurRows[y] = bitmap.ScanLine(y);
        blurRegion(blurRows, 0, 0, w, h, nullptr);
        if (renderMode == kRealtimeMode) blurRegion(blurRows, 0, 0, w, h, nullptr);
        break;
    }
    case Paint:
        g.titlePanel->zbmp = &sizedCapture(g);
        g.titlePanel->Paint();
        GdiFlush();
        break;
    case RefreshGlass:
        g.refreshGlass(0);
        break;
    case RefreshAll:
        wm.refreshAll();
        break;
    default:
        break;
    }
}

struct PhaseCost {
    double wallUs;  // median of the calls
    double cpuUs;   // processor time of the process over all calls, per call
};

std::vector<FireGlass*> framesOf(QuorvaneWM& wm)
{
    std::vector<FireGlass*> out;
    for (FrameNode* n = wm.frames; n; n = n->next)
        if (!n->doomed) out.push_back(n->glass);
    return out;
}

// Handles messages until the time is up, as the program's message loop would.
void runFor(double us)
{
    const double end = nowUs() + us;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const double left = end - nowUs();
        if (left <= 0) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left / 1000) + 1, QS_ALLINPUT);
    }
}

void CALLBACK refreshTick(HWND, UINT, UINT_PTR, DWORD)
{
    // As the program's refresh timer: a pass never starts inside another.
    if (passBusy || !manager) return;
    passBusy = true;
    ++passesRun;
    manager->refreshAll();
    passBusy = false;
}

struct Share {
    double share, passesPerSecond, reportsPerSecond, ownReportsPerSecond;
};

Share shareOver(double seconds)
{
    const UINT_PTR timer = SetTimer(nullptr, 0, kRealtimeIntervalMs, refreshTick);
    runFor(300e3);  // the first ticks, outside the span
    passesRun = reportsHandled = ownReports = 0;
    const int64_t cpu0 = processorTime(GetCurrentProcess());
    const double wall0 = nowUs();
    runFor(seconds * 1e6);
    const int64_t cpu1 = processorTime(GetCurrentProcess());
    const double wall1 = nowUs();
    KillTimer(nullptr, timer);
    const double wallS = (wall1 - wall0) / 1e6;
    return Share{(static_cast<double>(cpu1 - cpu0) / 10.0) / (wall1 - wall0), passesRun / wallS,
                 reportsHandled / wallS, ownReports / wallS};
}

// One phase over all frames, again and again for at least the given wall
// time (the processor time of a process advances in steps of 10 ms).
PhaseCost timePhase(Phase phase, QuorvaneWM& wm, int passes, double minUs)
{
    const std::vector<FireGlass*> frames = framesOf(wm);
    std::vector<double> wall;
    const int64_t cpu0 = processorTime(GetCurrentProcess());
    const double start = nowUs();
    int calls = 0;
    for (int p = 0; p < passes || nowUs() - start < minUs; ++p) {
        if (phase == RefreshAll) {
            const double a = nowUs();
            step(phase, *frames.front(), wm);
            wall.push_back((nowUs() - a) / static_cast<double>(frames.size()));
            calls += static_cast<int>(frames.size());
        } else {
            for (FireGlass* g : frames) {
                const double a = nowUs();
                step(phase, *g, wm);
                wall.push_back(nowUs() - a);
                ++calls;
            }
        }
    }
    const double cpu = static_cast<double>(processorTime(GetCurrentProcess()) - cpu0) / 10.0;
    return PhaseCost{median(wall), cpu / calls};
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> frameCounts = listOption(argc, argv, "frames", "1,5,10");
    const std::vector<int> shareCounts = listOption(argc, argv, "shares", "1,5,10,20");
    const int runs = std::max(1, intOption(argc, argv, "runs", 5));
    const int passes = std::max(1, intOption(argc, argv, "passes", 20));
    const int seconds = std::max(1, intOption(argc, argv, "seconds", 5));
    const int width = std::max(100, intOption(argc, argv, "width", 640));
    const bool withHook = !flag(argc, argv, "no-hook");

    int most = 0;
    for (int n : frameCounts) most = std::max(most, n);
    for (int n : shareCounts) most = std::max(most, n);

    SetCurrentDirectoryW(wintest::programFolder().c_str());
    std::unique_ptr<HookBinding> hook;
    if (withHook) {
        hook = std::make_unique<HookBinding>();
        if (!hook->bind()) {
            line("error: tarnwell.dll could not be loaded and hooked");
            return 1;
        }
    }
    wintest::HiddenOwner owner;
    QuorvaneWM wm(&owner);
    manager = &wm;
    renderMode = kRealtimeMode;

    // Cascaded so that every title area lies on the screen over something
    // different; started only when framed, so that no other window is about.
    std::vector<TargetWindow> targets(static_cast<size_t>(most));
    auto frameUpTo = [&](int n) {
        for (int i = wm.frameCount; i < n; ++i) {
            if (!startTarget(targets[i], L"Untitled - Notepad", 40 + (i % 5) * 110, 30 + i * 44, width, 400)) {
                line("error: tw_target.exe did not start");
                std::exit(1);
            }
            wintest::pump(100);
            wm.addFrame(targets[i].hwnd);
            wm.updateFrames(targets[i].hwnd, true);
        }
        for (int i = 0; i < 5; ++i) wm.refreshAll();  // bitmaps sized, top edges recomposed once
        wintest::pump(200);
    };

    // Frames are only ever added: every count is measured on the way up, the
    // steps and the share of one count before the next frames come.
    std::vector<int> counts = frameCounts;
    counts.insert(counts.end(), shareCounts.begin(), shareCounts.end());
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    auto among = [](const std::vector<int>& v, int n) { return std::find(v.begin(), v.end(), n) != v.end(); };

    std::vector<std::string> stepRows, shareRows;
    for (int n : counts) {
        if (n < 1) continue;
        frameUpTo(n);
        if (among(frameCounts, n)) {
            std::vector<double> wall[PhaseCount], cpu[PhaseCount];
            for (int r = 0; r < runs; ++r) {
                for (int k = 0; k < PhaseCount; ++k) {
                    const PhaseCost c = timePhase(static_cast<Phase>(k), wm, passes, 600e3);
                    wall[k].push_back(c.wallUs);
                    cpu[k].push_back(c.cpuUs);
                    wintest::pump(5);
                }
            }
            std::string row = std::to_string(n);
            for (int k = 0; k < PhaseCount; ++k) {
                char cell[40];
                std::snprintf(cell, sizeof cell, " | %.0f / %.0f", median(wall[k]), median(cpu[k]));
                row += cell;
            }
            stepRows.push_back(row);
        }
        if (among(shareCounts, n)) {
            std::vector<double> shares, passesDone, reports, own;
            std::string each;
            for (int r = 0; r < runs; ++r) {
                const Share s = shareOver(seconds);
                shares.push_back(s.share);
                passesDone.push_back(s.passesPerSecond);
                reports.push_back(s.reportsPerSecond);
                own.push_back(s.ownReportsPerSecond);
                char cell[16];
                std::snprintf(cell, sizeof cell, "%s%.3f", r ? " " : "", s.share);
                each += cell;
            }
            char row[160];
            std::snprintf(row, sizeof row, "%d | %.3f | %s | %.1f | %.0f | %.0f", n, median(shares), each.c_str(),
                          median(passesDone), median(reports), median(own));
            shareRows.push_back(row);
        }
    }

    line("== refresh pass per frame, Realtime Mode (2 blurs), title panel %d x 29 px, hook %s; "
         "microseconds per frame: wall (median) / processor time of the process (mean), median of %d runs",
         width + 4, withHook ? "on" : "off", runs);
    std::string header = "frames";
    for (const char* name : kPhaseNames) header += std::string(" | ") + name;
    line("%s", header.c_str());
    for (const std::string& row : stepRows) line("%s", row.c_str());
    line("== processor share of this process, refresh timer %u ms, Realtime Mode, nothing else happening; "
         "median of %d runs x %d s (goal: below 0.09 with 10 frames)",
         kRealtimeIntervalMs, runs, seconds);
    line("frames | share | share of each run | passes/s | reports handled/s | of them about own windows/s");
    for (const std::string& row : shareRows) line("%s", row.c_str());

    if (withHook) wm.unclipAll();
    hook.reset();
    wm.destroyAllFrames();
    manager = nullptr;
    return 0;
}
