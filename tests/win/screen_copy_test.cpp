// The title glass copies the h + 1 screen rows behind the title panel in one
// copy. These tests show that one copy gives the very bitmap that h + 1 copies
// of one row each give, on a still screen area with a different colour in
// every pixel that no frame window covers, also where the area runs off the
// screen, and that the glass a refresh makes is that copy with the glowing
// caption written and blurred into it.
#include <doctest/doctest.h>

#include <cstdint>
#include <cwchar>
#include <memory>
#include <vector>

#include "glass/GlassFrame.h"
#include "glass/FrameGeometry.h"
#include "glass/ScreenCopyCheck.h"
#include "tests/win/support/GlassFrameTestApi.h"
#include "tests/win/support/HiddenOwner.h"
#include "tests/win/support/PaintedWindow.h"
#include "tests/win/support/TargetWindow.h"
#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"

using namespace tarnwell;

using namespace wintest;

namespace {

constexpr uint32_t kUntouched = 0x5A5A5A5Au;

// A different colour in every pixel near the area, and in every row.
uint32_t patternAt(int x, int y)
{
    const uint32_t r = static_cast<uint32_t>(x * 7 + y * 31) & 0xFF;
    const uint32_t g = static_cast<uint32_t>((x * 3) ^ (y * 17)) & 0xFF;
    const uint32_t b = static_cast<uint32_t>(x + y * y) & 0xFF;
    return r << 16 | g << 8 | b;
}

// A topmost window that shows the pattern, in window coordinates.
class PatternWindow {
public:
    PatternWindow(int x, int y, int width, int height)
        : window_(
              makeRect(x, y, x + width, y + height),
              [this](HDC dc, const RECT&) {
                  BitBlt(dc, 0, 0, picture_.Width(), picture_.Height(), picture_.Canvas().Handle(), 0, 0, SRCCOPY);
              },
              false)
    {
        picture_.SetSize(width, height);
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col) picture_.ScanLine(row)[col] = patternAt(col, row);
        window_.show();
    }
    // Gives one pixel of the picture another colour and shows it.
    void change(int x, int y, uint32_t colour)
    {
        picture_.ScanLine(y)[x] = colour;
        window_.repaint();
    }
    HWND hwnd() const { return window_.hwnd(); }

private:
    vcl::TBitmap picture_;
    PaintedWindow window_;
};

void fill(vcl::TBitmap& b, int w, int h, uint32_t value)
{
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.ScanLine(y)[x] = value;
}

std::vector<uint32_t> pixels(vcl::TBitmap& b)
{
    return std::vector<uint32_t>(b.ScanLine(0), b.ScanLine(0) + b.Width() * b.Height());
}

// The two ways of copying rows 0 to h of a w-wide screen area at (left, top).
void copyRowByRow(vcl::TBitmap& into, int left, int top, int w, int h)
{
    {
        const vcl::WindowDC screen(GetDesktopWindow());
        for (int i = 0; i <= h; ++i)
            BitBlt(into.Canvas().Handle(), 0, i, w, 1, screen.get(), left, top + i, SRCCOPY);
    }
    GdiFlush();
}

void copyAtOnce(vcl::TBitmap& into, int left, int top, int w, int h)
{
    {
        const vcl::WindowDC screen(GetDesktopWindow());
        BitBlt(into.Canvas().Handle(), 0, 0, w, h + 1, screen.get(), left, top, SRCCOPY);
    }
    GdiFlush();
}

// Screen pixel (sx, sy) as a copy shows it.
uint32_t screenPixel(int sx, int sy)
{
    vcl::TBitmap one;
    fill(one, 1, 1, kUntouched);
    copyAtOnce(one, sx, sy, 1, 0);
    return one.ScanLine(0)[0] & 0xFFFFFF;
}

// Screen pixel (sx, sy) as a copy shows it, once the display shows the
// pattern window there.
bool showsPattern(const PatternWindow& p, int sx, int sy)
{
    RECT r;
    GetWindowRect(p.hwnd(), &r);
    return screenPixel(sx, sy) == patternAt(sx - r.left, sy - r.top);
}

// A frame around a target window, nothing of it shown over its title area,
// and the pattern around that area with room for a panel a little wider.
struct TitleOverPattern {
    HiddenOwner owner;
    TargetWindow target;
    std::unique_ptr<GlassFrame> frame;
    int left = 0, top = 0, w = 0, h = 0;
    std::unique_ptr<PatternWindow> pattern;

    explicit TitleOverPattern(const wchar_t* targetTitle) : target(targetTitle, WindowPlace{200, 150, 500, 350})
    {
        // The glass of a copy that leaves layered windows out, as on Windows
        // XP: made from the copy as it is (glass_behind_test tests the other way).
        screenCopyCheck.force(ScreenCopies::LeaveLayeredOut);
        REQUIRE(target.hwnd != nullptr);
        pump(100);

        frame = std::make_unique<GlassFrame>(&owner);
        GlassFrame& glass = *frame;
        glass.target = target.hwnd;
        glass.showFrame();
        GlassFrameTestApi::setTitle(glass, L"Untitled - Notepad");
        // Nothing of the frame may lie over the area: under Wine a screen copy
        // would show the frame's own layered windows, which change with every refresh.
        for (int e = 0; e < 4; ++e) ShowWindow(glass.edgePanel(e)->Handle(), SW_HIDE);
        ShowWindow(glass.titlePanel()->Handle(), SW_HIDE);
        ShowWindow(glass.buttonPanel()->Handle(), SW_HIDE);

        left = glass.titlePanel()->Left(), top = glass.titlePanel()->Top();
        w = glass.titlePanel()->Width(), h = glass.titlePanel()->Height();
        // The top edge skin's 40 rows less the 11 the title panel leaves to the edge above it.
        REQUIRE(h == 29);
        pattern = std::make_unique<PatternWindow>(left - 8, top - 6, w + 16, h + 12);
        REQUIRE(waitFor([&] { return showsPattern(*pattern, left + w - 3, top + h); }, 5000));
    }
    ~TitleOverPattern() { screenCopyCheck.force(ScreenCopies::Unknown); }
};

}  // namespace

TEST_CASE("one copy of the h + 1 rows gives the bitmap of h + 1 copies of one row")
{
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int w = 644, h = 29;  // a title panel
    struct Case {
        const char* where;
        int windowX, windowY;  // the pattern window, 700 x 60
        int left, top;         // the copied area
    };
    const Case cases[] = {
        {"on the screen", 100, 100, 110, 110},
        {"running off the top of the screen", 100, -20, 110, -10},
        {"running off the left of the screen", -40, 300, -30, 310},
        {"running off the right of the screen", screenW - 300, 500, screenW - 290, 510},
    };
    for (const Case& c : cases) {
        CAPTURE(c.where);
        PatternWindow pattern(c.windowX, c.windowY, 700, 60);
        // A pixel of the area that lies on the screen.
        const int sx = c.left < 0 ? 5 : c.left + 5, sy = c.top < 0 ? 5 : c.top + h - 1;
        REQUIRE(waitFor([&] { return showsPattern(pattern, sx, sy); }, 5000));

        vcl::TBitmap rows, once;
        fill(rows, w, h + 2, kUntouched);
        fill(once, w, h + 2, kUntouched);
        copyRowByRow(rows, c.left, c.top, w, h);
        copyAtOnce(once, c.left, c.top, w, h);
        CHECK(pixels(once) == pixels(rows));

        // Both copied the pattern where the area lies on the screen, and
        // neither wrote row h + 1.
        int onScreen = 0, matching = 0;
        for (int y = 0; y <= h; ++y)
            for (int x = 0; x < w; ++x) {
                const int px = c.left + x, py = c.top + y;
                if (px < 0 || py < 0 || px >= screenW || py >= GetSystemMetrics(SM_CYSCREEN)) continue;
                ++onScreen;
                matching += (once.ScanLine(y)[x] & 0xFFFFFF) == patternAt(px - c.windowX, py - c.windowY);
            }
        CHECK(onScreen > 0);
        CHECK(matching == onScreen);
        int untouched = 0;
        for (int x = 0; x < w; ++x)
            untouched += (rows.ScanLine(h + 1)[x] == kUntouched) + (once.ScanLine(h + 1)[x] == kUntouched);
        CHECK(untouched == 2 * w);
    }
}

TEST_CASE("a refresh makes its glass from one copy of the rows behind the title panel")
{
    TitleOverPattern area(L"copied");
    GlassFrame& glass = *area.frame;
    const int left = area.left, top = area.top, w = area.w, h = area.h;

    const tarnwell::RenderMode savedMode = glassLayer.renderMode;
    for (tarnwell::RenderMode mode : {tarnwell::RenderMode::Slow, tarnwell::RenderMode::Realtime}) {
        CAPTURE(mode);
        glassLayer.renderMode = mode;
        glass.refreshGlass();
        REQUIRE(glass.titleGlass().captureLevel() == 2);
        vcl::TBitmap& glassBitmap = glass.titleGlass().capture();
        REQUIRE(glassBitmap.Width() == w);
        REQUIRE(glassBitmap.Height() == h + 2);

        // The same caption and blur over each way of copying the screen.
        vcl::TBitmap once, rows;
        fill(once, w, h + 2, 0);
        fill(rows, w, h + 2, 0);
        copyAtOnce(once, left, top, w, h);
        copyRowByRow(rows, left, top, w, h);
        glass.drawGlowTitle(once, tarnwell::kGlowTitleOrigin.x, tarnwell::kGlowTitleOrigin.y, w, h);
        glass.drawGlowTitle(rows, tarnwell::kGlowTitleOrigin.x, tarnwell::kGlowTitleOrigin.y, w, h);
        CHECK(pixels(glassBitmap) == pixels(once));
        CHECK(pixels(glassBitmap) == pixels(rows));
        // Row h is the bottom row of the copy, never blurred: the pattern itself.
        int plain = 0;
        for (int x = 0; x < w; ++x)
            plain += (glassBitmap.ScanLine(h)[x] & 0xFFFFFF) == patternAt(x + 8, h + 6);
        CHECK(plain == w);
    }
    glassLayer.renderMode = savedMode;
}

TEST_CASE("a refresh over the same copy, caption, size and mode keeps the glass the last one made")
{
    TitleOverPattern area(L"kept");
    GlassFrame& glass = *area.frame;
    PatternWindow& pattern = *area.pattern;
    const int w = area.w, h = area.h;

    const tarnwell::RenderMode savedMode = glassLayer.renderMode;
    glassLayer.renderMode = tarnwell::RenderMode::Realtime;
    vcl::TBitmap& glassBitmap = glass.titleGlass().capture();
    // The glass a full refresh makes of what the screen shows now.
    auto madeInFull = [&] {
        const int pw = glass.titlePanel()->Width(), ph = glass.titlePanel()->Height();
        vcl::TBitmap expected;
        fill(expected, pw, ph + 2, 0);
        copyAtOnce(expected, glass.titlePanel()->Left(), glass.titlePanel()->Top(), pw, ph);
        glass.drawGlowTitle(expected, tarnwell::kGlowTitleOrigin.x, tarnwell::kGlowTitleOrigin.y, pw, ph);
        // Row h + 1 is never written by a refresh: whatever the bitmap held.
        for (int x = 0; x < pw; ++x) expected.ScanLine(ph + 1)[x] = glassBitmap.ScanLine(ph + 1)[x];
        return pixels(expected);
    };

    glass.refreshGlass();
    REQUIRE(glass.titleGlass().glassMade() == 1);
    const std::vector<uint32_t> first = pixels(glassBitmap);
    CHECK(first == madeInFull());

    // Nothing changed: the glass is kept, and the bitmap holds it word for word
    // even after something else drew into it (a panel repaints from it).
    fill(glassBitmap, w, h + 2, 0);
    glass.refreshGlass();
    CHECK(glass.titleGlass().glassMade() == 1);
    CHECK(glass.titleGlass().glassKept() == 1);
    CHECK(pixels(glassBitmap) == first);
    CHECK(glass.titlePanel()->shownBitmap == &glassBitmap);
    CHECK(glass.titleGlass().captureLevel() == 2);
    CHECK_FALSE(glassLayer.refreshBusy);

    struct Change {
        const char* what;
        void (*apply)(GlassFrame&, PatternWindow&, int w, int h);
    };
    const Change changes[] = {
        {"one pixel behind the title",
         [](GlassFrame& g, PatternWindow& p, int w, int h) {
             const int x = w - 40 + 8, y = h - 10 + 6;  // pattern coordinates: right of the caption
             const uint32_t other = patternAt(x, y) ^ 0x000001;
             p.change(x, y, other);
             REQUIRE(waitFor([&] { return screenPixel(g.titlePanel()->Left() + w - 40, g.titlePanel()->Top() + h - 10) == other; },
                             5000));
         }},
        {"the caption", [](GlassFrame& g, PatternWindow&, int, int) { GlassFrameTestApi::setTitle(g, L"Untitled - Notepae"); }},
        {"the size",
         [](GlassFrame& g, PatternWindow&, int, int) {
             // The window made wider, and the frame laid out anew for it, as
             // its position report has it done.
             RECT r;
             GetWindowRect(g.target, &r);
             SetWindowPos(g.target, nullptr, 0, 0, r.right - r.left + 6, r.bottom - r.top,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
             pump(100);
             g.paintEdge(tarnwell::EdgeTop, false);
             ShowWindow(g.edgePanel(tarnwell::EdgeTop)->Handle(), SW_HIDE);  // out of the copy, as above
         }},
        {"the render mode", [](GlassFrame&, PatternWindow&, int, int) { glassLayer.renderMode = tarnwell::RenderMode::Slow; }},
    };
    for (const Change& c : changes) {
        CAPTURE(c.what);
        const uint32_t made = glass.titleGlass().glassMade(), kept = glass.titleGlass().glassKept();
        c.apply(glass, pattern, w, h);
        glass.refreshGlass();
        CHECK(glass.titleGlass().glassMade() == made + 1);
        CHECK(glass.titleGlass().glassKept() == kept);
        const std::vector<uint32_t> changed = pixels(glassBitmap);
        CHECK(changed == madeInFull());
        // And once it is made, it is kept again.
        glass.refreshGlass();
        CHECK(glass.titleGlass().glassMade() == made + 1);
        CHECK(glass.titleGlass().glassKept() == kept + 1);
        CHECK(pixels(glassBitmap) == changed);
    }
    CHECK(glass.titlePanel()->Width() == w + 6);
    glassLayer.renderMode = savedMode;
}
