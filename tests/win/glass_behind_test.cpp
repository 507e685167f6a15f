// The title glass shows what lies behind it. Under Wine a screen copy shows
// the frame's own layered windows, so the glass recovers the desktop from the
// copy (glass/GlassRecovery.h); these tests colour the desktop itself (the
// root window, with hsetroot on the test's display: under Wine a window of
// the test placed "behind" a frame can show above it) and read the glass off
// the screen, between the caption and the buttons.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "glass/FrameGeometry.h"
#include "glass/FrameLook.h"
#include "glass/GlassFrame.h"
#include "glass/ScreenCopyCheck.h"
#include "glass/TargetShape.h"
#include "hook/CaptionCut.h"
#include "tests/win/support/GlassFrameTestApi.h"
#include "tests/win/support/HiddenOwner.h"
#include "tests/win/support/PaintedWindow.h"
#include "tests/win/support/TargetWindow.h"
#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"

using namespace tarnwell;
using namespace wintest;

namespace {

// Runs hsetroot (a program of the display's host, which Wine starts as it
// starts a Windows program) with args; true once it has set the root.
bool setDesktop(const std::string& args)
{
    std::wstring line = L"Z:\\usr\\bin\\hsetroot " + std::wstring(args.begin(), args.end());
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        MESSAGE("hsetroot could not be started: error " << GetLastError());
        return false;
    }
    // Wine hands back no process of a host program to wait on: the caller
    // looks at the screen.
    vcl::UniqueKernelHandle process(pi.hProcess), thread(pi.hThread);
    return true;
}

std::string hex(uint32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof(text), "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

int channelDistance(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

// Rows 0 to rows - 1 of the screen at (left, top), w wide, as a copy shows them.
std::vector<uint32_t> copyScreen(int left, int top, int w, int rows)
{
    vcl::TBitmap b;
    b.SetSize(w, rows);
    {
        const vcl::WindowDC screen(GetDesktopWindow());
        BitBlt(b.Canvas().Handle(), 0, 0, w, rows, screen.get(), left, top, SRCCOPY);
    }
    GdiFlush();
    std::vector<uint32_t> out(b.ScanLine(0), b.ScanLine(0) + static_cast<size_t>(w) * rows);
    for (uint32_t& p : out) p &= 0xFFFFFF;
    return out;
}

// The desktop: one colour, or vertical stripes of two (kStripe columns each,
// counted from the screen's left side).
constexpr int kStripe = 6;
struct Desktop {
    uint32_t colour, other;
    bool striped;
    int phase = 0;  // where the display's tiling begins the stripes
    uint32_t at(int screenX) const { return striped && ((screenX + phase) / kStripe) % 2 ? other : colour; }
};

// Makes the desktop show d: a solid colour, or a tile of the stripes (a
// bitmap file in the host's temporary folder).
bool show(const Desktop& d)
{
    if (!d.striped) return setDesktop("-solid " + hex(d.colour));
    const int w = 2 * kStripe, h = 4;
    const char* path = "Z:\\tmp\\tarnwell-glass-stripes.bmp";
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const uint32_t rowBytes = w * 3, size = 54 + rowBytes * h;
    uint8_t header[54] = {'B', 'M'};
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    header[26] = 1;
    header[28] = 24;
    put32(34, rowBytes * h);
    std::fwrite(header, 1, sizeof(header), f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = d.at(x);
            const uint8_t bgr[3] = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16)};
            std::fwrite(bgr, 1, 3, f);
        }
    std::fclose(f);
    return setDesktop("-tile /tmp/tarnwell-glass-stripes.bmp");
}

// Whether the screen's bottom row, where no window of the tests stands,
// shows the desktop d.
bool desktopShows(const Desktop& d)
{
    const int w = 4 * kStripe, y = GetSystemMetrics(SM_CYSCREEN) - 1;
    const std::vector<uint32_t> row = copyScreen(0, y, w, 1);
    for (int x = 0; x < w; ++x)
        if (row[x] != (d.at(x) & 0xFFFFFF)) return false;
    return true;
}

// d on the screen, waited for; the stripes' phase read off the screen. The
// host program is started again now and then: under a busy display it
// sometimes sets nothing.
bool showDesktop(Desktop& d)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 30000) {
        if (!show(d)) return false;
        const bool shown = waitFor(
            [&] {
                for (d.phase = 0; d.phase < 2 * kStripe; ++d.phase)
                    if (desktopShows(d)) return true;
                d.phase = 0;
                return false;
            },
            5000);
        if (shown) return true;
    }
    return false;
}

// A frame around a target window, refreshed as the program's timer would.
struct FramedTarget {
    TargetWindow target;
    std::unique_ptr<GlassFrame> frame;
    // The target's first row on the screen: the glass over it shows the
    // target's own picture, blurred.
    int firstTargetRow = 0;

    FramedTarget(HiddenOwner& owner, const wchar_t* title, const WindowPlace& place) : target(title, place)
    {
        REQUIRE(target.hwnd != nullptr);
        frame = std::make_unique<GlassFrame>(&owner);
        frame->target = target.hwnd;
        frame->showFrame();
        GlassFrameTestApi::setTitle(*frame, L"Untitled - Notepad");
        // The caption cut away as the hook cuts it in a framed window's
        // thread: what lies behind the glass is then the desktop.
        RECT r;
        REQUIRE(GetWindowRect(target.hwnd, &r));
        const TargetShape shape = measureTarget(target.hwnd, r);
        const ClipRect cut =
            WindowCutRect(r.right - r.left, r.bottom - r.top, shape.line, shape.border, shape.maximised);
        REQUIRE(SetWindowRgn(target.hwnd, CreateRectRgn(cut.left, cut.top, cut.right, cut.bottom), TRUE));
        firstTargetRow = r.top + cut.top;
        frame->paintEdge(EdgeTop, true);
    }
    GlassFrame& glass() { return *frame; }
};

// What the screen should show of a frame's title glass, between its caption
// and its buttons, over desktop d: the top edge over the glass a copy that
// leaves layered windows out would give (the blur of the desktop, at the
// look's opacity). Compared on the panel's rows from the second (the first
// shows the panel's own white) where the frame's own layers let the glass
// show and no other window covers it.
// Rows of the glass a blur carries a picture down by (two blurs).
constexpr int kBlurReach = 2;

struct GlassOnScreen {
    int checked = 0, worst = 0, worstX = -1, worstY = -1;
    double mean = 0;
    std::string rows;  // each row's largest difference
};

GlassOnScreen compareGlass(GlassFrame& g, const Desktop& d, int firstColumn, int lastColumn, int firstTargetRow)
{
    RECT at;
    GetWindowRect(g.titlePanel()->Handle(), &at);
    const int w = at.right - at.left, h = at.bottom - at.top;
    const GlassRecovery& recovery = g.titleGlass().recovery();
    GlassOnScreen out;
    if (recovery.width() != w || recovery.rows() != h + 1) return out;
    // The intended glass: the desktop as a copy without the frame gives it,
    // with the caption and blurs the frame puts on it.
    vcl::TBitmap intended;
    intended.SetSize(w, h + 2);
    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w; ++x) intended.ScanLine(y)[x] = d.at(at.left + x);
    g.drawGlowTitle(intended, kGlowTitleOrigin.x, kGlowTitleOrigin.y, w, h);
    const std::vector<uint32_t> screen = copyScreen(at.left, at.top, w, h);
    const uint8_t look = frameOpacity(g.active).glass;
    double sum = 0;
    // Rows the blur reaches from the target's own picture are left out too.
    const int lastRow = std::min<int>(h, firstTargetRow - at.top - kBlurReach);
    for (int y = kGlassRowShift; y < lastRow; ++y) {
        int rowWorst = 0;
        for (int x = firstColumn; x < lastColumn; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            const uint32_t cover = recovery.cover()[i];
            if (recovery.hidden()[i] || !recoverable(kRecoveringGlassOpacity, cover)) continue;
            const uint32_t want =
                shownPixel(d.at(at.left + x), intended.ScanLine(y - kGlassRowShift)[x] & 0xFFFFFF, look, cover);
            const int dist = channelDistance(screen[i], want);
            if (dist > out.worst) {
                out.worstX = x;
                out.worstY = y;
            }
            out.worst = std::max(out.worst, dist);
            rowWorst = std::max(rowWorst, dist);
            sum += dist;
            ++out.checked;
        }
        out.rows += std::to_string(rowWorst) + " ";
    }
    out.mean = out.checked ? sum / out.checked : 0;
    return out;
}

// The columns of a title panel w wide between the caption and the buttons,
// clear of the glow and the blur's reach from either.
constexpr int kCaptionClear = 200;
constexpr int kButtonsClear = 140;

// Within what the screen's 8-bit rounding, amplified by the solving and
// softened by the blur, leaves: no channel further than kWorst from the
// intended glass, and on average no further than kMean.
constexpr int kWorst = 12;
constexpr double kMean = 8.0;

bool showsDesktop(FramedTarget& framed, const Desktop& d, GlassOnScreen& seen)
{
    GlassFrame& g = framed.glass();
    const int w = g.titlePanel()->Width();
    seen = compareGlass(g, d, kCaptionClear, w - kButtonsClear, framed.firstTargetRow);
    return seen.checked > 0 && seen.worst <= kWorst && seen.mean <= kMean;
}

// Of 40 passes over a still desktop, at most this many make the glass
// anew: a glass that sees itself makes it in most of them.
constexpr uint32_t kMadeOfForty = 4;

// Every test here starts with the check decided as it decides on the test
// platform, and leaves the plain desktop of the other tests.
struct RecoveringGlass {
    HiddenOwner owner;
    RenderMode savedMode = glassLayer.renderMode;
    RecoveringGlass()
    {
        glassLayer.renderMode = RenderMode::Realtime;
        screenCopyCheck.force(ScreenCopies::Unknown);
        REQUIRE(waitFor([] { return screenCopyCheck.step(GetTickCount()) != ScreenCopies::Unknown; }, 15000));
        REQUIRE(screenCopyCheck.result() == ScreenCopies::ShowLayered);
    }
    ~RecoveringGlass()
    {
        glassLayer.renderMode = savedMode;
        setDesktop("-solid #000000");
    }
};

// Refreshes the frames' glass, as the refresh timer does, until pred holds.
template <typename Pred>
bool refreshUntil(std::vector<GlassFrame*> frames, Pred pred, DWORD timeoutMs)
{
    return waitFor(
        [&] {
            for (GlassFrame* g : frames) g->refreshGlass();
            pump(30);
            return pred();
        },
        timeoutMs);
}

}  // namespace

TEST_CASE("a screen copy under Wine shows the program's own layered windows, and the check finds it")
{
    // Once before counting: the system keeps some objects of a window class
    // and of a first layered window for good.
    screenCopyCheck.force(ScreenCopies::Unknown);
    REQUIRE(waitFor([] { return screenCopyCheck.step(GetTickCount()) != ScreenCopies::Unknown; }, 15000));
    const DWORD users = userObjects(), gdi = gdiObjects();
    SUBCASE("found by its probe, which goes again")
    {
        screenCopyCheck.force(ScreenCopies::Unknown);
        CHECK(screenCopyCheck.result() == ScreenCopies::Unknown);
        REQUIRE(waitFor([] { return screenCopyCheck.step(GetTickCount()) != ScreenCopies::Unknown; }, 15000));
        CHECK(screenCopyCheck.result() == ScreenCopies::ShowLayered);
        CHECK(userObjects() == users);
        CHECK(gdiObjects() == gdi);
    }
    SUBCASE("a composition change begins the check anew")
    {
        screenCopyCheck.force(ScreenCopies::ShowLayered);
        const uint32_t decided = screenCopyCheck.decisions();
        screenCopyCheck.restart();
        CHECK(screenCopyCheck.result() == ScreenCopies::Unknown);
        CHECK(screenCopyCheck.decisions() != decided);
        REQUIRE(waitFor([] { return screenCopyCheck.step(GetTickCount()) != ScreenCopies::Unknown; }, 15000));
        CHECK(screenCopyCheck.result() == ScreenCopies::ShowLayered);
    }
}

TEST_CASE("copies that leave layered windows out take the glass as it is, at the look's own opacity")
{
    HiddenOwner owner;
    screenCopyCheck.force(ScreenCopies::LeaveLayeredOut);
    FramedTarget framed(owner, L"as it is", WindowPlace{200, 150, 500, 350});
    GlassFrame& g = framed.glass();
    g.refreshGlass();
    BYTE alpha = 0;
    DWORD flags = 0;
    REQUIRE(GetLayeredWindowAttributes(g.titlePanel()->Handle(), nullptr, &alpha, &flags));
    CHECK(alpha == frameOpacity(true).glass);
    // Nothing is recovered: the recovery never learnt the area.
    CHECK(g.titleGlass().recovery().width() == 0);
    CHECK(g.titleGlass().glassMade() == 1);
    screenCopyCheck.force(ScreenCopies::Unknown);
}

TEST_CASE("over a desktop of one colour the title glass takes the colour, and follows a new one")
{
    RecoveringGlass recovering;
    Desktop green{0x00C800, 0, false};
    REQUIRE(showDesktop(green));
    FramedTarget framed(recovering.owner, L"one colour", WindowPlace{200, 150, 500, 350});
    GlassFrame& g = framed.glass();
    BYTE alpha = 0;
    DWORD flags = 0;
    g.refreshGlass();
    REQUIRE(GetLayeredWindowAttributes(g.titlePanel()->Handle(), nullptr, &alpha, &flags));
    CHECK(alpha == kRecoveringGlassOpacity);

    Desktop desktops[] = {
        {0x00C800, 0, false},  // green
        {0x0000C8, 0, false},  // blue
        // Green again: the change turns back the way the last one came, every
        // channel part of the way back, as a layer dimming the glass would.
        {0x00C800, 0, false},
        {0xE0E0E0, 0, false},  // light grey, near the glass's own colours
        {0xC80000, 0, false},  // red
    };
    for (Desktop& d : desktops) {
        CAPTURE(hex(d.colour));
        REQUIRE(showDesktop(d));
        GlassOnScreen seen;
        const bool follows = refreshUntil({&g}, [&] { return showsDesktop(framed, d, seen); }, 10000);
        CAPTURE(seen.checked);
        CAPTURE(seen.worst);
        CAPTURE(seen.mean);
        CAPTURE(seen.worstX);
        CAPTURE(seen.worstY);
        CAPTURE(seen.rows);
        CHECK(follows);
    }

    // The inactive look, at its own opacity: the same picture, paler.
    g.setActive(false);
    REQUIRE(GetLayeredWindowAttributes(g.titlePanel()->Handle(), nullptr, &alpha, &flags));
    CHECK(alpha == frameOpacity(false).glass);
    Desktop d{0x00C800, 0, false};
    REQUIRE(showDesktop(d));
    GlassOnScreen seen;
    const bool follows = refreshUntil({&g}, [&] { return showsDesktop(framed, d, seen); }, 10000);
    CAPTURE(seen.worst);
    CAPTURE(seen.mean);
    CHECK(follows);
}

TEST_CASE("over a striped desktop the title glass is the blur of the stripes")
{
    RecoveringGlass recovering;
    Desktop d{0x00C800, 0xC800C8, true};
    REQUIRE(showDesktop(d));
    FramedTarget framed(recovering.owner, L"stripes", WindowPlace{200, 150, 500, 350});
    GlassFrame& g = framed.glass();
    GlassOnScreen seen;
    const bool follows = refreshUntil({&g}, [&] { return showsDesktop(framed, d, seen); }, 10000);
    CAPTURE(seen.checked);
    CAPTURE(seen.worst);
    CAPTURE(seen.mean);
    CHECK(follows);
}

TEST_CASE("on a still desktop the recovered glass settles: passes keep it")
{
    RecoveringGlass recovering;
    Desktop d{0x00C800, 0xC800C8, true};
    REQUIRE(showDesktop(d));
    FramedTarget framed(recovering.owner, L"settles", WindowPlace{200, 150, 500, 350});
    GlassFrame& g = framed.glass();
    GlassOnScreen seen;
    REQUIRE(refreshUntil({&g}, [&] { return showsDesktop(framed, d, seen); }, 10000));
    // Once the screen shows it, twenty passes in a row keep the glass.
    uint32_t made = 0;
    const bool settled = refreshUntil(
        {&g},
        [&] {
            made = g.titleGlass().glassMade();
            for (int i = 0; i < 20; ++i) {
                g.refreshGlass();
                pump(20);
            }
            return g.titleGlass().glassMade() == made;
        },
        15000);
    CHECK(settled);
    CHECK(showsDesktop(framed, d, seen));
}

TEST_CASE("two frames over each other: the one below keeps what the one above hides, and both show the desktop")
{
    RecoveringGlass recovering;
    // The second window lower and to the right: its frame's top edge and
    // glass lie over the right part of the first one's title area.
    FramedTarget below(recovering.owner, L"below", WindowPlace{150, 150, 500, 350});
    FramedTarget above(recovering.owner, L"above", WindowPlace{450, 160, 500, 350});
    GlassFrame& a = below.glass();
    GlassFrame& b = above.glass();
    Desktop desktops[] = {{0x00C800, 0, false}, {0x0000C8, 0, false}};
    for (Desktop& d : desktops) {
        CAPTURE(hex(d.colour));
        REQUIRE(showDesktop(d));
        GlassOnScreen seenBelow, seenAbove;
        // The first frame's title area left of the second frame's windows, and
        // the second's right of the first's top edge.
        auto bothShow = [&] {
            seenBelow = compareGlass(a, d, kCaptionClear, 230, below.firstTargetRow);
            seenAbove = compareGlass(b, d, 300, b.titlePanel()->Width() - kButtonsClear, above.firstTargetRow);
            return seenBelow.checked > 0 && seenBelow.worst <= kWorst && seenBelow.mean <= kMean &&
                   seenAbove.checked > 0 && seenAbove.worst <= kWorst && seenAbove.mean <= kMean;
        };
        const bool follow = refreshUntil({&a, &b}, bothShow, 15000);
        CAPTURE(seenBelow.worst);
        CAPTURE(seenBelow.mean);
        CAPTURE(seenAbove.worst);
        CAPTURE(seenAbove.mean);
        CHECK(follow);
        // And they settle: of 40 passes, each keeps its glass in most.
        uint32_t madeA = a.titleGlass().glassMade(), madeB = b.titleGlass().glassMade();
        for (int i = 0; i < 40; ++i) {
            a.refreshGlass();
            b.refreshGlass();
            pump(20);
        }
        madeA = a.titleGlass().glassMade() - madeA;
        madeB = b.titleGlass().glassMade() - madeB;
        CAPTURE(madeA);
        CAPTURE(madeB);
        CHECK(madeA <= kMadeOfForty);
        CHECK(madeB <= kMadeOfForty);
        // The part of the first frame's title area under the second frame's
        // windows counts as hidden.
        const GlassRecovery& r = a.titleGlass().recovery();
        int hidden = 0;
        for (uint8_t h : r.hidden()) hidden += h != 0;
        CHECK(hidden > 0);
    }
}

TEST_CASE("a window the screen shows over the glass though the z-order lists it below: the glass stays as it was")
{
    // Wine's X11 driver restacks a window only when it comes to the top, so a
    // window shown after the frame and then placed below its title panel
    // stays over it on the screen; on Windows a compositor's shadow lies over
    // a glass in the same way. The frame's model of the screen leaves such a
    // layer out, and a glass solved through it fed itself back until black.
    RecoveringGlass recovering;
    Desktop green{0x00C800, 0, false};
    REQUIRE(showDesktop(green));
    FramedTarget framed(recovering.owner, L"layer", WindowPlace{200, 150, 500, 350});
    GlassFrame& g = framed.glass();
    GlassOnScreen seen;
    REQUIRE(refreshUntil({&g}, [&] { return showsDesktop(framed, green, seen); }, 10000));
    RECT panel;
    REQUIRE(GetWindowRect(g.titlePanel()->Handle(), &panel));
    const int w = panel.right - panel.left, h = panel.bottom - panel.top;
    auto glassShown = [&] {
        vcl::TBitmap* b = g.titlePanel()->shownBitmap;
        REQUIRE(b != nullptr);
        return std::vector<uint32_t>(b->ScanLine(0), b->ScanLine(0) + static_cast<size_t>(w) * h);
    };
    const std::vector<uint32_t> before = glassShown();

    // A shadow: black at half opacity over columns 300 to 340 of the panel.
    const int layerLeft = 300, layerRight = 340;
    wintest::PaintedWindow layer(RECT{panel.left + layerLeft, panel.top, panel.left + layerRight, panel.bottom},
                                 [](HDC dc, const RECT& r) { FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); },
                                 false);
    SetWindowLongW(layer.hwnd(), GWL_EXSTYLE, GetWindowLongW(layer.hwnd(), GWL_EXSTYLE) | WS_EX_LAYERED);
    SetLayeredWindowAttributes(layer.hwnd(), 0, 128, LWA_ALPHA);
    layer.show();
    SetWindowPos(layer.hwnd(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(layer.hwnd(), g.titlePanel()->Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Below the panel in the z-order, so the frame does not count it...
    bool listedBelow = false;
    for (HWND w2 = GetWindow(g.titlePanel()->Handle(), GW_HWNDNEXT); w2; w2 = GetWindow(w2, GW_HWNDNEXT))
        listedBelow = listedBelow || w2 == layer.hwnd();
    REQUIRE(listedBelow);
    // ...and over it on the screen: its columns darker than the glass beside them.
    const int row = h / 2;
    const bool overGlass = waitFor(
        [&] {
            const std::vector<uint32_t> s = copyScreen(panel.left, panel.top + row, w, 1);
            return ((s[(layerLeft + layerRight) / 2] >> 8) & 0xFF) * 10 < ((s[layerLeft - 30] >> 8) & 0xFF) * 7;
        },
        5000);
    if (!overGlass) {
        MESSAGE("skipped: this display shows the window below the glass, as the z-order lists it");
        return;
    }

    // Forty passes: the glass settles, and under the layer it is the glass
    // it was (the desktop's green behind it has not changed); beside it the
    // desktop still shows.
    const uint32_t made = g.titleGlass().glassMade();
    for (int i = 0; i < 40; ++i) {
        g.refreshGlass();
        pump(20);
    }
    CAPTURE(g.titleGlass().glassMade() - made);
    CHECK(g.titleGlass().glassMade() - made <= kMadeOfForty);
    const std::vector<uint32_t> after = glassShown();
    int worst = 0;
    for (int y = kGlassRowShift + 1; y < h - kBlurReach; ++y)
        for (int x = layerLeft; x < layerRight; ++x)
            worst = std::max(worst, channelDistance(after[static_cast<size_t>(y) * w + x], before[static_cast<size_t>(y) * w + x]));
    CAPTURE(worst);
    CHECK(worst <= kWorst);
    const GlassOnScreen beside = compareGlass(g, green, kCaptionClear, layerLeft - 20, framed.firstTargetRow);
    CAPTURE(beside.worst);
    CAPTURE(beside.mean);
    CHECK((beside.checked > 0 && beside.worst <= kWorst && beside.mean <= kMean));
}
