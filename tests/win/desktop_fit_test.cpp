// The frame fits a real Notepad on the desktop as it is: its window region
// begins exactly at its menu bar and the frame meets it there, restored and
// maximised; maximised, only the caption row shows, wholly on the work area,
// with the whole close button in its top-right corner. ctest runs it on the
// default desktop; tests/scripts/desktops_test.sh runs it again on desktops
// with other window metrics, another dpi and a taskbar, whose work area it
// names in TARNWELL_WORK_AREA ("left top right bottom").
#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "glass/CaptionButtonTable.h"
#include "glass/FrameGeometry.h"
#include "tests/win/support/FramePlaces.h"
#include "tests/win/support/LookOnScreen.h"
#include "tests/win/support/ProgramWithNotepad.h"
#include "tests/win/support/WinTestSupport.h"
#include "ui/Graphics.h"
#include "ui/Handles.h"

using namespace tarnwell;
using namespace wintest;

namespace {

// Read the way the user sees the screen: under Wine a screen copy includes
// the layered frame windows.
using lookonscreen::screenPixels;

// Clear of the control window and the shutdown dialog in the middle of the desktop.
const RECT kRestoredPlace = {20, 40, 580, 400};

// The real program started from its folder and the Notepad it launched framed.
struct Running : ProgramWithNotepad {
    Running() : ProgramWithNotepad(30000) {}

    // Waits until the frame stands where Notepad as it now is puts it.
    bool settled(bool maximised)
    {
        return waitFor([&] { return (IsZoomed(notepad) != FALSE) == maximised && framed(pid(), notepad); }, 10000);
    }
};

// The row at which Notepad's menu bar begins, below its window's top, as the
// system tells it from outside: its title bar ends there.
int menuBarRow(HWND hwnd)
{
    TITLEBARINFO info{};
    info.cbSize = sizeof info;
    REQUIRE(GetTitleBarInfo(hwnd, &info));
    return info.rcTitleBar.bottom - windowRect(hwnd).top;
}

// The close button's face is the one clearly red thing of the frame.
bool red(uint32_t p)
{
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r >= 120 && r > g + 60 && r > b + 60;
}

// Red pixels of the close button's normal face, as its sprite has them.
int spriteReds()
{
    vcl::TBitmap sprite;
    sprite.LoadFromFile(L"LIB\\Close.tmg");
    const ButtonShape& close = kCaptionButtons[ButtonClose].shape;
    int n = 0;
    for (int y = 0; y < close.height && y < sprite.Height(); ++y)
        for (int x = 0; x < close.width && x < sprite.Width(); ++x) n += red(sprite.ScanLine(y)[x]) ? 1 : 0;
    return n;
}

struct RedArea {
    int count = 0;
    int right = -1, top = -1;  // last column and first row of a red pixel, screen
};

RedArea redsIn(const RECT& r)
{
    const std::vector<uint32_t> px = screenPixels(r);
    const int w = r.right - r.left;
    RedArea a;
    for (size_t i = 0; i < px.size(); ++i) {
        if (!red(px[i])) continue;
        const int x = r.left + static_cast<int>(i) % w, y = r.top + static_cast<int>(i) / w;
        ++a.count;
        if (x > a.right) a.right = x;
        if (a.top < 0 || y < a.top) a.top = y;
    }
    return a;
}

RECT workAreaOf(HWND hwnd)
{
    MONITORINFO m{};
    m.cbSize = sizeof m;
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &m);
    return m.rcWork;
}

// The work area the desktop was made with, if it names one.
bool namedWorkArea(RECT& area)
{
    char text[64] = {};
    const DWORD n = GetEnvironmentVariableA("TARNWELL_WORK_AREA", text, sizeof text);
    if (n == 0 || n >= sizeof text) return false;
    return std::sscanf(text, "%ld %ld %ld %ld", &area.left, &area.top, &area.right, &area.bottom) == 4;
}

bool within(const RECT& r, const RECT& area)
{
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

// Notepad's region shows none of its caption: it begins on the menu bar's
// first row, and the menu bar shows there.
void checkCutAtMenuBar(HWND notepad)
{
    RECT region{};
    REQUIRE(windowRegionBox(notepad, region));
    const RECT w = windowRect(notepad);
    const int row = menuBarRow(notepad);
    CAPTURE(rectText(region));
    CHECK(region.top == row);
    CHECK(row == GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION));
    // At the right end of the menu bar, where no item is written, once
    // Notepad has painted itself where it now stands; below the 3 rows that
    // the glass reaches under the window's first one.
    pump(500);
    const int x = w.left + region.right - 20;
    const std::vector<uint32_t> px = screenPixels(makeRect(x, w.top + row + 4, x + 1, w.top + row + 6));
    const COLORREF menu = GetSysColor(COLOR_MENUBAR), plainMenu = GetSysColor(COLOR_MENU);
    for (uint32_t p : px) {
        const COLORREF c = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        CAPTURE(c);
        CAPTURE(menu);
        CAPTURE(plainMenu);
        CHECK((c == menu || c == plainMenu));
    }
}

// Waits until the frame stands where Notepad, restored or maximised as it now
// is, puts it and checks the cut; returns what was expected and what shows.
std::string settledReport(Running& run, bool maximised)
{
    const bool settled = run.settled(maximised);
    const std::string report = frameReport(run.pid(), run.notepad);
    INFO(report);
    REQUIRE(settled);
    checkCutAtMenuBar(run.notepad);
    return report;
}

}  // namespace

TEST_CASE("the frame fits a framed Notepad on this desktop, restored and maximised")
{
    const int border = GetSystemMetrics(SM_CXFRAME);
    MESSAGE("desktop: caption ", GetSystemMetrics(SM_CYCAPTION), ", frame ", border, ", menu ",
            GetSystemMetrics(SM_CYMENU), ", dpi ", [] {
                const vcl::WindowDC screen(nullptr);
                return GetDeviceCaps(screen.get(), LOGPIXELSY);
            }());
    Running run;
    {
        // A desktop with a taskbar is one only if the system tells its work
        // area: otherwise nothing here would differ from the plain screen.
        const RECT work = workAreaOf(run.notepad);
        MESSAGE("work area ", rectText(work));
        RECT named{};
        if (namedWorkArea(named)) {
            CAPTURE(rectText(named));
            REQUIRE(sameRect(work, named));
        }
    }
    const int faceReds = spriteReds();
    REQUIRE(faceReds > 50);

    // Restored: cut at the menu bar, and no more of its border showing than on
    // a 4-pixel one; the frame around it, the close button whole.
    placeWindow(run.notepad, {kRestoredPlace.left, kRestoredPlace.top, kRestoredPlace.right - kRestoredPlace.left,
                              kRestoredPlace.bottom - kRestoredPlace.top});
    {
        const std::string report = settledReport(run, false);
        INFO(report);
        RECT region{};
        REQUIRE(windowRegionBox(run.notepad, region));
        const RECT w = windowRect(run.notepad);
        CHECK(region.left == std::max(border, kCutBorder) - 3);
        CHECK((w.right - w.left) - region.right == std::max(border, kCutBorder) - 2);
        CHECK((w.bottom - w.top) - region.bottom == std::max(border, kCutBorder) - 3);
        CHECK(shownFrameWindows(run.pid()).size() == 5);
        // The top edge's picture holds the whole close button.
        const RECT top = expectedEdge(run.notepad, EdgeTop);
        pump(300);
        CHECK(redsIn(top).count >= faceReds * 95 / 100);
    }

    // Maximised: only the caption row, all of it on the work area, the close
    // button's top-right pixel on the work area's corner.
    ShowWindow(run.notepad, SW_MAXIMIZE);
    {
        const std::string report = settledReport(run, true);
        INFO(report);
        RECT region{};
        REQUIRE(windowRegionBox(run.notepad, region));
        const RECT w = windowRect(run.notepad);
        const RECT work = workAreaOf(run.notepad);
        CAPTURE(rectText(work));
        // Nothing of its own border: its client part, from the menu bar down, is all that shows.
        const RECT shownPart =
            makeRect(w.left + region.left, w.top + region.top, w.left + region.right, w.top + region.bottom);
        CAPTURE(rectText(shownPart));
        CHECK(sameRect(shownPart, makeRect(work.left, w.top + menuBarRow(run.notepad), work.right, work.bottom)));
        const std::vector<HWND> shown = shownFrameWindows(run.pid());
        CHECK(shown.size() == 2);  // the top edge and the glass under it
        for (HWND h : shown) {
            CAPTURE(rectText(windowRect(h)));
            CHECK(within(windowRect(h), work));
        }
        const RECT top = expectedEdge(run.notepad, EdgeTop);
        CHECK(sameRect(top, makeRect(work.left, work.top, work.right, top.bottom)));
        // By its pixels: the whole red face within the corner, reaching its last column.
        pump(300);
        const RedArea corner = redsIn(makeRect(work.right - 80, work.top, work.right, work.top + 30));
        CHECK(corner.count >= faceReds * 95 / 100);
        CHECK(corner.right >= work.right - 3);
        CHECK(corner.top <= work.top + 3);
    }

    // Restored again: the whole frame comes back where it was.
    ShowWindow(run.notepad, SW_RESTORE);
    {
        const std::string report = settledReport(run, false);
        INFO(report);
        CHECK(sameRect(windowRect(run.notepad), kRestoredPlace));
        CHECK(shownFrameWindows(run.pid()).size() == 5);
    }
}
