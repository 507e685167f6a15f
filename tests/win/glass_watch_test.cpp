// The title glass looks at the screen only when what lies behind it may have
// changed: a window that repaints itself behind the title area is reported by
// the hook and seen at the next refresh pass; one that draws without any
// report is seen at the fallback look; with nothing changing no copy is made
// between two fallback looks; the frame's own window moved, its caption
// changed and a change of mode look at once. The frame's windows are hidden,
// as under Wine a screen copy would show them (on Windows it leaves them out),
// and the passes run on a clock of the test's own, so that nothing depends on
// how fast the machine is.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "glass/GlassFrame.h"
#include "glass/ScreenCopyCheck.h"
#include "glass/GlassWatch.h"
#include "hook/EventCodes.h"
#include "hook/FrameMessages.h"
#include "tests/win/support/HiddenOwner.h"
#include "tests/win/support/PaintedWindow.h"
#include "tests/win/support/StandInControl.h"
#include "tests/win/support/TargetWindow.h"
#include "tests/win/support/WinTestSupport.h"
#include "tracking/FrameManager.h"
#include "ui/Handles.h"

using namespace tarnwell;
using namespace wintest;

namespace {

FrameManager* manager = nullptr;

// The control window: every report of the hook goes to the frame manager.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_FRAME_EVENT) {
        if (manager) manager->handleWindowEvent(reinterpret_cast<HWND>(wp), static_cast<int32_t>(lp));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

StandInControl& session()
{
    static StandInControl s(ControlProc, "glass watch");
    static const bool installed = [] {
        s.setHook();
        return true;
    }();
    (void)installed;
    REQUIRE(s.ready());
    return s;
}

uint32_t testNow = 100000;
uint32_t testClock()
{
    return testNow;
}

// 0x00RRGGBB, as the capture bitmap holds a pixel.
constexpr uint32_t kRed = 0x00C02010, kBlue = 0x001030D0, kYellow = 0x00E0D020, kGrey = 0x00606060;

COLORREF colorRef(uint32_t rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

uint32_t screenPixel(int x, int y)
{
    vcl::TBitmap one;
    one.SetSize(1, 1);
    {
        const vcl::WindowDC screen(GetDesktopWindow());
        BitBlt(one.Canvas().Handle(), 0, 0, 1, 1, screen.get(), x, y, SRCCOPY);
    }
    GdiFlush();
    return one.ScanLine(0)[0] & 0xFFFFFF;
}

// A topmost window of one colour, painted by its paint message.
class Scenery {
public:
    Scenery(const RECT& r, uint32_t colour)
        : colour_(colour), window_(r, [this](HDC dc, const RECT& dirty) { fillWith(dc, dirty, colour_); })
    {
    }
    HWND hwnd() const { return window_.hwnd(); }

    // A new picture by a sent paint message, which the hook reports.
    void repaint(uint32_t colour)
    {
        colour_ = colour;
        window_.repaint();
    }
    // A new picture drawn straight onto the window: no message, no report.
    void drawUnreported(uint32_t colour)
    {
        colour_ = colour;
        HDC dc = GetDC(hwnd());
        RECT r;
        GetClientRect(hwnd(), &r);
        fillWith(dc, r, colour);
        ReleaseDC(hwnd(), dc);
        GdiFlush();
    }
    // The display shows the window's colour at screen point (x, y).
    bool shows(int x, int y) const { return screenPixel(x, y) == colour_; }

private:
    static void fillWith(HDC dc, const RECT& r, uint32_t colour)
    {
        const vcl::UniqueBrush brush(CreateSolidBrush(colorRef(colour)));
        FillRect(dc, &r, brush.get());
    }
    uint32_t colour_;
    PaintedWindow window_;
};

// A frame around a window of another process, kept by the frame manager, with
// the hook reporting to it; the frame's windows hidden and a scenery window
// over the title area and around it.
struct Watched {
    StandInControl& control = session();
    HiddenOwner owner;
    FrameManager wm{&owner};
    TargetWindow window{L"watched"};
    HWND target = window.hwnd;
    GlassFrame* glass = nullptr;
    tarnwell::RenderMode savedMode = glassLayer.renderMode;

    Watched()
    {
        // The copy taken as it is: its top row is what the scenery shows.
        screenCopyCheck.force(ScreenCopies::LeaveLayeredOut);
        glassLayer.clock = testClock;
        glassLayer.renderMode = tarnwell::RenderMode::Realtime;
        manager = &wm;
        REQUIRE(window.process.started());
        REQUIRE(target != nullptr);
        window.place({200, 150, 500, 350});
        pump(100);
        REQUIRE(wm.addFrame(target));
        wm.updateFrames(target, true);
        glass = wm.findFrame(target);
        REQUIRE(glass != nullptr);
        for (int e = 0; e < 4; ++e) ShowWindow(glass->edgePanel(e)->Handle(), SW_HIDE);
        ShowWindow(glass->titlePanel()->Handle(), SW_HIDE);
        ShowWindow(glass->buttonPanel()->Handle(), SW_HIDE);
    }
    ~Watched()
    {
        manager = nullptr;
        wm.destroyAllFrames();
        glassLayer.reset();  // the program's own clock again
        glassLayer.renderMode = savedMode;
        screenCopyCheck.force(ScreenCopies::Unknown);
    }
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;

    RECT titleArea() const
    {
        RECT r;
        GetWindowRect(glass->titlePanel()->Handle(), &r);
        return r;
    }
    // A point of the top row of the copy, which no blur and no text reaches,
    // and which lies above the target's window: under Wine the target's
    // process may restack its window over the topmost scenery.
    POINT probe() const
    {
        const RECT r = titleArea();
        return POINT{r.right - 60, r.top};
    }
    uint32_t glassSees() const
    {
        return glass->titleGlass().capture().ScanLine(0)[glass->titlePanel()->Width() - 60] & 0xFFFFFF;
    }
    // A refresh pass; how many times it looked at the screen.
    uint32_t pass()
    {
        const uint32_t before = glass->titleGlass().screenCopies();
        wm.refreshAll();
        return glass->titleGlass().screenCopies() - before;
    }
    // Reports in flight (the caption cut, the windows hidden) handled, and one
    // look taken of what the screen shows then.
    void settle()
    {
        pump(300);
        glass->glassWatch.markStale();
        REQUIRE(pass() == 1);
    }
};

RECT around(const RECT& r, int margin)
{
    return makeRect(r.left - margin, r.top - margin, r.right + margin, r.bottom + margin);
}

// A watched frame with a scenery window of one colour over its title area and
// around it, the display showing it at the probe point and the frame settled.
struct WatchedScenery : Watched {
    Scenery scenery;
    const POINT p = probe();
    explicit WatchedScenery(uint32_t colour) : scenery(around(titleArea(), 10), colour)
    {
        REQUIRE(waitFor([&] { return scenery.shows(p.x, p.y); }, 5000));
        settle();
    }
};

}  // namespace

TEST_CASE("a window behind the title area that repaints is seen at the next pass; one that draws unreported at the fallback look")
{
    WatchedScenery w(kRed);
    Scenery& scenery = w.scenery;
    const POINT p = w.p;
    CHECK(w.glassSees() == kRed);
    const uint32_t lookedAt = testNow;

    // Repainted by a sent paint message: the hook reports it, the next pass looks.
    scenery.repaint(kBlue);
    REQUIRE(waitFor([&] { return scenery.shows(p.x, p.y); }, 5000));
    CHECK(w.pass() == 1);
    CHECK(w.glassSees() == kBlue);
    CHECK(w.pass() == 0);

    // Drawn with no message at all: nothing tells of it until the fallback look.
    scenery.drawUnreported(kYellow);
    REQUIRE(waitFor([&] { return scenery.shows(p.x, p.y); }, 5000));
    CHECK(w.pass() == 0);
    testNow = lookedAt + kGlassLookAfterMs - 1;
    CHECK(w.pass() == 0);
    CHECK(w.glassSees() == kBlue);
    testNow = lookedAt + kGlassLookAfterMs;
    CHECK(w.pass() == 1);
    CHECK(w.glassSees() == kYellow);
}

TEST_CASE("with nothing changing, a frame looks at the screen only at the fallback looks")
{
    WatchedScenery w(kGrey);
    // Refresh passes of Realtime Mode (every 50 ms) and of Slow Mode (every
    // 100 ms) for two seconds, every fifth with its title pass, which recomposes
    // the top edge: the frame's own windows change, nothing behind them.
    for (const uint32_t every : {50u, 100u}) {
        CAPTURE(every);
        std::vector<uint32_t> looks;
        const uint32_t start = testNow;
        for (uint32_t t = every; t <= 2000; t += every) {
            testNow = start + t;
            if (w.pass() != 0) looks.push_back(t);
        }
        REQUIRE(looks.size() >= 4);
        uint32_t last = 0;
        for (uint32_t t : looks) {
            CAPTURE(t);
            CHECK(t - last >= kGlassLookAfterMs);
            CHECK(t - last <= kGlassLookEveryMs);
            last = t;
        }
        CHECK(w.glassSees() == kGrey);
    }
}

TEST_CASE("which reports wake the glass: the frame's own windows' never, a drawing or a move only where it meets the title area")
{
    Watched w;
    Scenery over(around(w.titleArea(), 10), kGrey);
    Scenery away(makeRect(900, 700, 1000, 800), kGrey);
    const POINT p = w.probe();
    REQUIRE(waitFor([&] { return over.shows(p.x, p.y); }, 5000));
    w.settle();

    struct Row {
        const char* what;
        HWND window;
        EventCode code;
        uint32_t looks;
    };
    const Row rows[] = {
        {"the title panel painted", w.glass->titlePanel()->Handle(), EventCode::Paint, 0},
        {"the title panel placed", w.glass->titlePanel()->Handle(), EventCode::PosChanged, 0},
        {"the top edge painted", w.glass->edgePanel(EdgeTop)->Handle(), EventCode::NcPaint, 0},
        {"a side edge hidden", w.glass->edgePanel(EdgeLeft)->Handle(), EventCode::Hidden, 0},
        {"the button glow shown", w.glass->buttonPanel()->Handle(), EventCode::Shown, 0},
        {"a window over the title area painted", over.hwnd(), EventCode::Paint, 1},
        {"a window over the title area frame-painted", over.hwnd(), EventCode::NcPaint, 1},
        {"a window over the title area activated", over.hwnd(), EventCode::Activate, 0},
        {"a window away from the title area painted", away.hwnd(), EventCode::Paint, 0},
        {"a window away from the title area captioned anew", away.hwnd(), EventCode::SetText, 0},
        {"a window away from the title area moved", away.hwnd(), EventCode::PosChanged, 0},
        {"a window away from the title area shown", away.hwnd(), EventCode::Shown, 0},
        {"a window away from the title area hidden", away.hwnd(), EventCode::Hidden, 0},
        {"a window away from the title area resized", away.hwnd(), EventCode::Restored, 0},
        {"a window over the title area moved", over.hwnd(), EventCode::PosChanged, 1},
        {"a window over the title area hidden", over.hwnd(), EventCode::Hidden, 1},
        {"a window away from the title area destroyed", away.hwnd(), EventCode::Destroy, 0},
        // Forgotten once destroyed: where it was is not known any more.
        {"a window not seen before moved", away.hwnd(), EventCode::PosChanged, 1},
    };
    for (const Row& r : rows) {
        const std::string what = r.what;
        CAPTURE(what);
        // As the hook sends it.
        SendMessageA(w.control.control(), WM_FRAME_EVENT, reinterpret_cast<WPARAM>(r.window), wireCode(r.code));
        CHECK(w.pass() == r.looks);
        CHECK(w.pass() == 0);
    }

    // Moved for real: the hook reports the move, which changes the screen
    // where the window was and where it now is.
    struct Move {
        const char* what;
        RECT to;
        uint32_t looks;
    };
    const Move moves[] = {
        {"from one place away from the title area to another", makeRect(850, 650, 950, 750), 0},
        {"from away onto the title area", around(w.titleArea(), 5), 1},
        {"from the title area away", makeRect(900, 700, 1000, 800), 1},
        {"away again", makeRect(880, 600, 980, 700), 0},
    };
    for (const Move& m : moves) {
        const std::string what = m.what;
        CAPTURE(what);
        SetWindowPos(away.hwnd(), nullptr, m.to.left, m.to.top, m.to.right - m.to.left, m.to.bottom - m.to.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        pump(50);
        CHECK(w.pass() == m.looks);
        CHECK(w.pass() == 0);
    }
}

TEST_CASE("the frame's own window moved, its caption changed and a change of mode look at once")
{
    Watched w;
    w.settle();

    SUBCASE("moved: the report of the move is handled with a look before the move returns")
    {
        const uint32_t before = w.glass->titleGlass().screenCopies();
        SetWindowPos(w.target, nullptr, 230, 170, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        CHECK(waitFor([&] { return w.glass->titleGlass().screenCopies() > before; }, 5000));
        const RECT r = w.titleArea();
        CHECK(w.glass->titleGlass().lookedAt().left == r.left);
        CHECK(w.glass->titleGlass().lookedAt().top == r.top);
    }
    SUBCASE("caption changed: a look at the report, and again at the pass that reads the new caption")
    {
        const uint32_t before = w.glass->titleGlass().screenCopies();
        SetWindowTextW(w.target, L"renamed");
        CHECK(waitFor([&] { return w.glass->titleGlass().screenCopies() > before; }, 5000));
        pump(100);
        // The report comes before the window takes the text: the fifth pass
        // reads it (the newest frame's title pass) and looks again.
        managerState.reset();
        w.pass();  // whatever the window's redrawing of its caption reported
        for (int i = 2; i <= 4; ++i) {
            CAPTURE(i);
            CHECK(w.pass() == 0);
        }
        CHECK(std::wstring(w.glass->titleGlass().title()) != L"renamed");
        CHECK(w.pass() == 1);
        CHECK(std::wstring(w.glass->titleGlass().title()) == L"renamed");
        uint32_t looks = 0;
        for (int i = 0; i < 5; ++i) looks += w.pass();
        CHECK(looks == 0);  // the same caption read again is no change
    }
    SUBCASE("the mode changed: the next pass looks, and blurs for the new mode")
    {
        glassLayer.renderMode = tarnwell::RenderMode::Slow;
        CHECK(w.pass() == 1);
        CHECK(w.pass() == 0);
        glassLayer.renderMode = tarnwell::RenderMode::Realtime;
        CHECK(w.pass() == 1);
        CHECK(w.pass() == 0);
    }
}
