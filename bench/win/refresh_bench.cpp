// Cost of the title-glass refresh under Wine, with frames built in this
// process around tw_target.exe windows by the frame manager, as the program
// builds them, and tarnwell.dll's hook reporting to a control window of this
// process (so that the events a refresh causes are handled as in the program).
//
//   refresh_bench [--frames=1,5,10] [--shares=1,5,10,20] [--runs=5] [--passes=20]
//                 [--seconds=5] [--width=640] [--no-hook] [--settle=20] [--cases=0,1,2,3]
//                 [--xpids=PID,PID]
// (--settle=0 leaves out the settling figures; --cases picks among still,
// still with the frames hidden, drag and changing; --xpids names the Linux
// processes of the X server and the compositor, whose processor share is then
// shown beside each case: what a screen copy waits for.)
//
// For each frame count, counts rising (frames are only added):
// - per frame and refresh pass, in Realtime Mode (two blurs), the steps of
//   refreshGlass timed one by one (title panel placement, screen copy both
//   ways, glow text, blur, paint), then refreshGlass itself and one refreshAll
//   divided by the frame count: wall time (median of the calls) and processor
//   time of the process (mean over the calls); medians of the runs;
// - whether the glass settles: the part of the refreshes that find their glass
//   already made (the same screen copy, caption and mode as the last), second
//   by second from the moment the frames are up, for frames as they show and
//   for frames whose windows are hidden (below);
// - the process's own processor share (processor time over wall time) while a
//   50 ms timer runs refreshAll, the figure the governor compares with 0.09,
//   in four cases: nothing happens ("still"); nothing happens and the frames'
//   windows are hidden, so that no screen copy can see them ("still, hidden":
//   under Wine a copy shows layered windows, on Windows it leaves them out);
//   one framed window is moved every 40 ms, as a drag moves it ("drag", also
//   timing each move until the frame is in place); a window across every title
//   area changes its colour every 100 ms ("changing"). Each case with the
//   refreshes as they are ("kept": looked at only when out of date, kept when
//   the copy is the same) and with every frame refreshed in full at every
//   pass as before the glass was watched and kept ("full": every frame is
//   marked out of date and its memory of its last refresh dropped before
//   every pass; the benchmark's switch, not the program's), the two taking turns.
// Run from the folder of the programs (skins in LIB\, tw_target.exe beside).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "tests/win/support/BenchSupport.h"
#include "glass/Blur.h"
#include "glass/GlassFrame.h"
#include "glass/ScreenCopyCheck.h"
#include "hook/FrameMessages.h"
#include "tests/win/support/HiddenOwner.h"
#include "tests/win/support/PaintedWindow.h"
#include "tests/win/support/StandInControl.h"
#include "tests/win/support/GlassFrameTestApi.h"
#include "tracking/FrameManager.h"
#include "ui/Handles.h"

using namespace bench;
using namespace tarnwell;

namespace {

constexpr UINT kRealtimeIntervalMs = refreshIntervalMs(RenderMode::Realtime);

FrameManager* manager = nullptr;
bool passBusy = false;
// Every frame refreshed at every pass and every refresh made in full, as
// before the glass was watched and kept: each frame is marked out of date and
// forgets its last refresh before every pass.
bool madeInFull = false;

void forgetLastPasses()
{
    if (!manager) return;
    for (const FrameNode& n : manager->frames()) {
        n.glass->glassWatch.markStale();
        GlassFrameTestApi::forgetLastPass(*n.glass);
    }
}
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
        if (madeInFull) forgetLastPasses();
        if (manager) manager->handleWindowEvent(reinterpret_cast<HWND>(wp), static_cast<int32_t>(lp));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// The steps of one refreshGlass, each with the same calls and values as the
// frame makes them, on the frame's own bitmap and windows; then refreshGlass
// itself and refreshAll. Two are not steps of the refresh but what it would
// cost otherwise: "check place" finds the title panel already in place instead
// of placing it, "blur, no yield" blurs as "blur" does without giving up the
// processor after every row.
enum Phase {
    Place, CheckPlace, ScreenDc, CopyRows, CopyBlock, GlowText, Blur, BlurNoYield, Paint, CompareWords, CompareMemcmp,
    Hash64, RefreshGlass, RefreshAll, PhaseCount
};
const char* const kPhaseNames[PhaseCount] = {"place",     "check place", "screen DC", "copy rows",
                                             "copy 1 blt", "glow text",  "blur",      "blur, no yield",
                                             "paint",     "compare, word loop", "compare, memcmp",
                                             "64-bit hash", "refreshGlass", "refreshAll/N"};

// Per frame, an equal copy of its capture rows 0 to h: what a comparison
// with the last refresh's copy reads when nothing changed (all of it).
std::map<GlassFrame*, std::vector<uint32_t>> lastCopies;
volatile uint64_t sink = 0;

uint64_t hash64(const uint32_t* p, size_t n)
{
    // 64-bit multiply-xor over pairs of pixels; as cheap as a hash of every
    // word can be without vector instructions.
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        h = (h ^ v) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    if (i < n) h = (h ^ p[i]) * 0xFF51AFD7ED558CCDull;
    return h;
}

Placement titlePlace(const GlassFrame& g)
{
    const IntRect window{static_cast<int32_t>(g.edgeLayout().windowRect().left), static_cast<int32_t>(g.edgeLayout().windowRect().top),
                         static_cast<int32_t>(g.edgeLayout().windowRect().right), static_cast<int32_t>(g.edgeLayout().windowRect().bottom)};
    return titlePanelPlacement(window, g.edgeLayout().captionHeight(), g.skinSlices);
}

vcl::TBitmap& sizedCapture(GlassFrame& g)
{
    vcl::TBitmap& bitmap = g.titleGlass().capture();
    const int w = g.titlePanel()->Width(), h = g.titlePanel()->Height();
    if (bitmap.Width() != w) bitmap.SetWidth(w);
    if (bitmap.Height() != h + 2) bitmap.SetHeight(h + 2);
    return bitmap;
}

// The screen's device context, as a refresh takes it.
struct ScreenContext {
    vcl::WindowDC dc{GetDesktopWindow()};
};

void step(Phase phase, GlassFrame& g, FrameManager& wm)
{
    const int w = g.titlePanel()->Width(), h = g.titlePanel()->Height();
    const int left = g.titlePanel()->Left(), top = g.titlePanel()->Top();
    switch (phase) {
    case Place: {
        const Placement t = titlePlace(g);
        SetWindowPos(g.titlePanel()->Handle(), g.edgePanel(EdgeTop)->Handle(), t.x, t.y, std::max(t.width, 0),
                     std::max(t.height, 0), SWP_NOACTIVATE);
        break;
    }
    case CheckPlace: {
        const Placement t = titlePlace(g);
        RECT r;
        GetWindowRect(g.titlePanel()->Handle(), &r);
        volatile bool inPlace = r.left == t.x && r.top == t.y && r.right - r.left == t.width &&
                                r.bottom - r.top == t.height &&
                                GetWindow(g.titlePanel()->Handle(), GW_HWNDPREV) == g.edgePanel(EdgeTop)->Handle();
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
        for (int i = 0; i <= h; ++i) BitBlt(dc, 0, i, w, 1, screen.dc.get(), left, top + i, SRCCOPY);
        GdiFlush();
        break;
    }
    case CopyBlock: {
        ScreenContext screen;
        BitBlt(sizedCapture(g).Canvas().Handle(), 0, 0, w, h + 1, screen.dc.get(), left, top, SRCCOPY);
        GdiFlush();
        break;
    }
    case GlowText: {
        vcl::TCanvas& c = sizedCapture(g).Canvas();
        const int x = 35, y = 4;
        c.Brush.Style = vcl::bsClear;
        c.Font.SetSize(11);
        c.Font.Color = vcl::clWhite;
        c.TextOutW(x, y - 3, g.titleGlass().title());
        c.TextOutW(x, y + 2, g.titleGlass().title());
        c.TextOutW(x - 2, y, g.titleGlass().title());
        c.TextOutW(x + 2, y, g.titleGlass().title());
        c.Font.Color = vcl::clBlack;
        c.TextOutW(x, y, g.titleGlass().title());
        GdiFlush();
        break;
    }
    case Blur: {
        vcl::TBitmap& bitmap = sizedCapture(g);
        for (int i = 0; i < glassBlurs(glassLayer.renderMode); ++i) GlassFrame::blurGlass(bitmap, 0, 0, w, h);
        break;
    }
    case BlurNoYield: {
        vcl::TBitmap& bitmap = sizedCapture(g);
        for (int y = 0; y < h; ++y) glassLayer.blurRows[y] = bitmap.ScanLine(y);
        for (int i = 0; i < glassBlurs(glassLayer.renderMode); ++i) blurRegion(glassLayer.blurRows, 0, 0, w, h, nullptr);
        break;
    }
    case Paint:
        g.titlePanel()->shownBitmap = &sizedCapture(g);
        g.titlePanel()->Paint();
        GdiFlush();
        break;
    case CompareWords:
    case CompareMemcmp:
    case Hash64: {
        const uint32_t* rows = sizedCapture(g).ScanLine(0);
        const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h + 1);
        std::vector<uint32_t>& last = lastCopies[&g];
        if (last.size() != n) last.assign(rows, rows + n);  // outside the timing after the first call
        if (phase == CompareWords) {
            // A plain loop over the words, stopping at the first difference.
            size_t i = 0;
            while (i < n && rows[i] == last[i]) ++i;
            sink = sink + (i == n);
        }
        else if (phase == CompareMemcmp) sink = sink + (std::memcmp(rows, last.data(), n * 4) == 0);
        else sink = sink + hash64(rows, n);
        break;
    }
    case RefreshGlass:
        g.refreshGlass();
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

std::vector<GlassFrame*> framesOf(FrameManager& wm)
{
    std::vector<GlassFrame*> out;
    for (const FrameNode& n : wm.frames())
        if (!n.doomed) out.push_back(n.glass.get());
    return out;
}

void CALLBACK refreshTick(HWND, UINT, UINT_PTR, DWORD)
{
    // As the program's refresh timer: a pass never starts inside another.
    if (passBusy || !manager) return;
    passBusy = true;
    ++passesRun;
    if (madeInFull) forgetLastPasses();
    manager->refreshAll();
    passBusy = false;
}

struct GlassCounts {
    uint64_t made = 0, kept = 0;
};

GlassCounts glassCounts()
{
    GlassCounts c;
    if (!manager) return c;
    for (const FrameNode& n : manager->frames()) {
        c.made += n.glass->titleGlass().glassMade();
        c.kept += n.glass->titleGlass().glassKept();
    }
    return c;
}

double keptPart(const GlassCounts& a, const GlassCounts& b)
{
    const double made = static_cast<double>(b.made - a.made), kept = static_cast<double>(b.kept - a.kept);
    return made + kept > 0 ? kept / (made + kept) : 0;
}

// The frames' windows hidden or shown again (edges, title panel, button panel).
// Hidden, the frame windows are out of every copy, as on Windows XP: the
// glass then takes the copy as it is, as it does there.
void showFrameWindows(bool show)
{
    static ScreenCopies shownCopies = ScreenCopies::Unknown;
    if (!show) shownCopies = screenCopyCheck.result();
    screenCopyCheck.force(show ? shownCopies : ScreenCopies::LeaveLayeredOut);
    for (const FrameNode& n : manager->frames()) {
        GlassFrame& g = *n.glass;
        HWND windows[] = {g.edgePanel(0)->Handle(), g.edgePanel(1)->Handle(), g.edgePanel(2)->Handle(),
                          g.edgePanel(3)->Handle(), g.titlePanel()->Handle(), g.buttonPanel()->Handle()};
        for (HWND h : windows) ShowWindow(h, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
}

enum Scenario { Still, StillHidden, Drag, Changing, ScenarioCount };
const char* const kScenarioNames[ScenarioCount] = {"still", "still, frames hidden", "drag (move every 40 ms)",
                                                   "changing (every 100 ms)"};

// The drag: one framed window moved to and fro every 40 ms, each move timed
// until SetWindowPos returns, when the program has laid out and glazed the
// frame anew (the report is answered before the move completes).
HWND dragged = nullptr;
int dragStep = 0;
std::vector<double> moveUs;

void CALLBACK dragTick(HWND, UINT, UINT_PTR, DWORD)
{
    RECT r;
    GetWindowRect(dragged, &r);
    const int sign = (dragStep++ % 2) ? -1 : 1;  // to and fro between two places
    const double a = nowUs();
    SetWindowPos(dragged, nullptr, r.left + 24 * sign, r.top + 6 * sign, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    moveUs.push_back(nowUs() - a);
}

// The changing window: a strip across every title area, a new colour every 100 ms.
HWND strip = nullptr;
uint32_t stripColour = 0x203040;

void paintStrip(HDC dc, const RECT& dirty)
{
    const vcl::UniqueBrush b(CreateSolidBrush(stripColour));
    FillRect(dc, &dirty, b.get());
}

void CALLBACK changeTick(HWND, UINT, UINT_PTR, DWORD)
{
    stripColour = (stripColour * 2654435761u + 0x123457) & 0xFFFFFF;
    InvalidateRect(strip, nullptr, FALSE);
    UpdateWindow(strip);
}

struct Share {
    double share, passesPerSecond, reportsPerSecond, ownReportsPerSecond, kept, moveMs, displayShare;
};

// Linux processes of the display side (the X server and the compositor), given
// with --xpids: what they spend is not in this process's processor time, but a
// screen copy waits for it.
std::vector<int> displayPids;

// Processor time of the display side so far, in clock ticks of 10 ms, read
// through Wine's drive for the host's file system; -1 when it cannot be read.
long long displayTicks()
{
    long long total = 0;
    for (int pid : displayPids) {
        char path[64];
        std::snprintf(path, sizeof path, "Z:\\proc\\%d\\stat", pid);
        FILE* f = std::fopen(path, "r");
        if (!f) return -1;
        char buf[1024] = {};
        const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        buf[n] = 0;
        // Fields after the command's closing parenthesis: state is the 3rd,
        // utime and stime the 14th and 15th.
        const char* p = std::strrchr(buf, ')');
        if (!p) return -1;
        long long utime = 0, stime = 0;
        if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld", &utime, &stime) != 2)
            return -1;
        total += utime + stime;
    }
    return total;
}

Share shareOver(double seconds, Scenario scenario, bool inFull)
{
    madeInFull = inFull;
    if (scenario == StillHidden) showFrameWindows(false);
    if (scenario == Changing) {
        ShowWindow(strip, SW_SHOWNOACTIVATE);
        SetWindowPos(strip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    UINT_PTR side = 0;
    if (scenario == Drag) side = SetTimer(nullptr, 0, 40, dragTick);
    if (scenario == Changing) side = SetTimer(nullptr, 0, 100, changeTick);
    const UINT_PTR timer = SetTimer(nullptr, 0, kRealtimeIntervalMs, refreshTick);
    wintest::pump(500);  // the first ticks, outside the span
    passesRun = reportsHandled = ownReports = 0;
    moveUs.clear();
    const GlassCounts g0 = glassCounts();
    const int64_t cpu0 = processorTime(GetCurrentProcess());
    const long long display0 = displayTicks();
    const double wall0 = nowUs();
    wintest::pump(static_cast<DWORD>(seconds) * 1000);
    const int64_t cpu1 = processorTime(GetCurrentProcess());
    const long long display1 = displayTicks();
    const double wall1 = nowUs();
    const GlassCounts g1 = glassCounts();
    KillTimer(nullptr, timer);
    if (side) KillTimer(nullptr, side);
    if (scenario == StillHidden) showFrameWindows(true);
    if (scenario == Changing) ShowWindow(strip, SW_HIDE);
    wintest::pump(200);
    madeInFull = false;
    const double wallS = (wall1 - wall0) / 1e6;
    return Share{(static_cast<double>(cpu1 - cpu0) / 10.0) / (wall1 - wall0),
                 passesRun / wallS,
                 reportsHandled / wallS,
                 ownReports / wallS,
                 keptPart(g0, g1),
                 moveUs.empty() ? 0 : median(moveUs) / 1000,
                 display0 < 0 || display1 < 0 ? -1.0 : (display1 - display0) * 10e3 / (wall1 - wall0)};
}

// What the newest frame's refreshes copy, pass after pass, with nothing else
// happening: how many different copies among the last half of the passes, and
// after how many passes the last copy had been seen before (0: not seen).
std::string copiesOverPasses(int passes)
{
    GlassFrame& g = *manager->frames().front().glass;
    std::vector<uint64_t> seen;
    vcl::TBitmap copy;
    for (int p = 0; p < passes; ++p) {
        manager->refreshAll();
        wintest::pump(50);
        const int w = g.titlePanel()->Width(), h = g.titlePanel()->Height();
        copy.SetSize(w, h + 1);
        ScreenContext screen;
        BitBlt(copy.Canvas().Handle(), 0, 0, w, h + 1, screen.dc.get(), g.titlePanel()->Left(), g.titlePanel()->Top(), SRCCOPY);
        seen.push_back(hash64(copy.ScanLine(0), static_cast<size_t>(w) * (h + 1)));
    }
    std::vector<uint64_t> late(seen.begin() + passes / 2, seen.end());
    std::sort(late.begin(), late.end());
    const size_t distinct = static_cast<size_t>(std::unique(late.begin(), late.end()) - late.begin());
    int period = 0;
    for (int p = passes - 2; p >= 0; --p)
        if (seen[p] == seen.back()) {
            period = passes - 1 - p;
            break;
        }
    char out[96];
    std::snprintf(out, sizeof out, "%zu different among the last %d; last seen %d passes before", distinct,
                  passes - passes / 2, period);
    return out;
}

// Whether the glass settles: from now on, the part of the refreshes that kept
// their glass, second by second.
std::string settling(int seconds, bool hidden)
{
    if (hidden) showFrameWindows(false);
    const UINT_PTR timer = SetTimer(nullptr, 0, kRealtimeIntervalMs, refreshTick);
    std::string out;
    GlassCounts before = glassCounts();
    for (int s = 0; s < seconds; ++s) {
        wintest::pump(1000);
        const GlassCounts now = glassCounts();
        char cell[16];
        std::snprintf(cell, sizeof cell, "%s%.2f", s ? " " : "", keptPart(before, now));
        out += cell;
        before = now;
    }
    KillTimer(nullptr, timer);
    if (hidden) showFrameWindows(true);
    wintest::pump(200);
    return out;
}

// One phase over all frames, again and again for at least the given wall
// time (the processor time of a process advances in steps of 10 ms).
PhaseCost timePhase(Phase phase, FrameManager& wm, int passes, double minUs)
{
    const std::vector<GlassFrame*> frames = framesOf(wm);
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
            for (GlassFrame* g : frames) {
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
    const int settleSeconds = std::max(0, intOption(argc, argv, "settle", 20));
    const std::vector<int> cases = listOption(argc, argv, "cases", "0,1,2,3");
    displayPids = listOption(argc, argv, "xpids", "");

    int most = 0;
    for (int n : frameCounts) most = std::max(most, n);
    for (int n : shareCounts) most = std::max(most, n);

    SetCurrentDirectoryW(wintest::programFolder().c_str());
    std::unique_ptr<wintest::StandInControl> hook;
    if (withHook) {
        hook = std::make_unique<wintest::StandInControl>(ControlProc, "refresh bench");
        if (!hook->ready()) {
            line("error: tarnwell.dll could not be loaded and hooked");
            return 1;
        }
        hook->setHook();
    }
    // Across every title area of the cascade below (x 40 + k * 110 .. + width + 4).
    auto stripWindow = std::make_unique<wintest::PaintedWindow>(
        RECT{480 + 60, 0, 480 + 60 + 16, GetSystemMetrics(SM_CYSCREEN)}, paintStrip, false);
    strip = stripWindow->hwnd();
    std::string idleRow;
    wintest::HiddenOwner owner;
    FrameManager wm(&owner);
    manager = &wm;
    glassLayer.renderMode = RenderMode::Realtime;

    // Cascaded so that every title area lies on the screen over something
    // different; started only when framed, so that no other window is about.
    std::vector<TargetWindow> targets(static_cast<size_t>(most));
    auto frameUpTo = [&](int n) {
        for (int i = wm.frameCount(); i < n; ++i) {
            if (!targets[i].start(L"bench")) {
                line("error: tw_target.exe did not start");
                std::exit(1);
            }
            SetWindowTextW(targets[i].hwnd, L"Untitled - Notepad");
            targets[i].place(WindowPlace{40 + (i % 5) * 110, 30 + i * 44, width, 400});
            wintest::pump(100);
            wm.addFrame(targets[i].hwnd);
            wm.updateFrames(targets[i].hwnd, true);
        }
        for (int i = 0; i < 5; ++i) wm.refreshAll();  // bitmaps sized, top edges recomposed once
        wintest::pump(200);
    };

    // No frames yet: what the refresh timer costs while there is nothing to
    // refresh. refreshAll called back to back, then the share with the timer
    // running refreshAll and without any timer.
    {
        const int calls = 200000;
        const double a = nowUs();
        for (int i = 0; i < calls; ++i) wm.refreshAll();
        const double perCall = (nowUs() - a) / calls;
        managerState.reset();
        const Share ticking = shareOver(seconds, Still, false);
        const int64_t cpu0 = processorTime(GetCurrentProcess());
        const double wall0 = nowUs();
        wintest::pump(static_cast<DWORD>(seconds) * 1000);
        const double quiet = (static_cast<double>(processorTime(GetCurrentProcess()) - cpu0) / 10.0) / (nowUs() - wall0);
        char row[160];
        std::snprintf(row, sizeof row, "%.3f | %.4f | %.4f | %.1f", perCall, ticking.share, quiet,
                      ticking.passesPerSecond);
        idleRow = row;
    }

    // Frames are only ever added: every count is measured on the way up, the
    // steps and the share of one count before the next frames come.
    std::vector<int> counts = frameCounts;
    counts.insert(counts.end(), shareCounts.begin(), shareCounts.end());
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    auto among = [](const std::vector<int>& v, int n) { return std::find(v.begin(), v.end(), n) != v.end(); };

    std::vector<std::string> stepRows, shareRows, settleRows;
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
            // Frames just added: the first refreshes are made anew in any case.
            if (settleSeconds > 0) {
                settleRows.push_back(std::to_string(n) + " | as shown | " + settling(settleSeconds, false));
                settleRows.push_back(std::to_string(n) + " | windows hidden | " + settling(settleSeconds, true));
                settleRows.push_back(std::to_string(n) + " | as shown, newest frame's copies | " + copiesOverPasses(200));
            }
            dragged = targets[0].hwnd;
            for (int sc : cases) {
                if (sc < 0 || sc >= ScenarioCount) continue;
                std::vector<double> shares[2], passesDone[2], kept[2], moves[2], display[2];
                std::string each[2];
                for (int r = 0; r < runs; ++r) {
                    for (int k = 0; k < 2; ++k) {
                        const bool inFull = ((r + k) % 2) == 1;  // taking turns, each first as often
                        const Share s = shareOver(seconds, static_cast<Scenario>(sc), inFull);
                        const int i = inFull ? 1 : 0;
                        shares[i].push_back(s.share);
                        passesDone[i].push_back(s.passesPerSecond);
                        kept[i].push_back(s.kept);
                        moves[i].push_back(s.moveMs);
                        display[i].push_back(s.displayShare);
                        char cell[16];
                        std::snprintf(cell, sizeof cell, "%s%.3f", r ? " " : "", s.share);
                        each[i] += cell;
                    }
                }
                char row[320];
                std::snprintf(row, sizeof row,
                              "%d | %s | %.3f | %.3f | %s | %s | %.1f / %.1f | %.2f / %.2f | %.1f / %.1f | %.3f / %.3f",
                              n, kScenarioNames[sc], median(shares[0]), median(shares[1]), each[0].c_str(),
                              each[1].c_str(), median(passesDone[0]), median(passesDone[1]), median(kept[0]),
                              median(kept[1]), median(moves[0]), median(moves[1]), median(display[0]),
                              median(display[1]));
                shareRows.push_back(row);
            }
        }
    }

    line("== refresh pass per frame, Realtime Mode (2 blurs), title panel %d x 29 px, hook %s; "
         "microseconds per frame: wall (median) / processor time of the process (mean), median of %d runs",
         width + 4, withHook ? "on" : "off", runs);
    std::string header = "frames";
    for (const char* name : kPhaseNames) header += std::string(" | ") + name;
    line("%s", header.c_str());
    for (const std::string& row : stepRows) line("%s", row.c_str());
    line("== no frames: refreshAll back to back, and the share over %d s with the %u ms timer running refreshAll "
         "and with no timer", seconds, kRealtimeIntervalMs);
    line("microseconds per refreshAll | share, timer running | share, no timer | passes/s");
    line("%s", idleRow.c_str());
    line("== part of the refreshes that kept their glass, Realtime Mode, second by second from the moment the "
         "frames are up (1 = every refresh found the same copy, caption and mode as its last)");
    line("frames | frame windows | kept part in each second");
    for (const std::string& row : settleRows) line("%s", row.c_str());
    line("== processor share of this process, refresh timer %u ms, Realtime Mode; kept = as the program does it, "
         "full = every frame refreshed in full at every pass as before; median of %d runs x %d s each, the two taking turns",
         kRealtimeIntervalMs, runs, seconds);
    line("frames | case | share kept | share full | runs kept | runs full | passes/s kept / full | "
         "kept part kept / full | move to frame in place, median ms, kept / full | "
         "X server and compositor share (with --xpids; -1 unread), kept / full");
    for (const std::string& row : shareRows) line("%s", row.c_str());

    if (withHook) wm.unclipAll();
    hook.reset();
    wm.destroyAllFrames();
    manager = nullptr;
    stripWindow.reset();
    return 0;
}
