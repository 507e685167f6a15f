// Not a check: holds framed windows on the screen for a few seconds so that
// scripts/screenshot can take a picture of them. Skipped in ordinary runs.
#include <doctest/doctest.h>

#include <utility>

#include "glass/GlassFrame.h"
#include "tests/win/support/GlassFrameTestApi.h"
#include "tests/win/support/HiddenOwner.h"
#include "tests/win/support/StandInControl.h"
#include "tests/win/support/TargetWindow.h"
#include "tests/win/support/WinTestSupport.h"

using namespace tarnwell;

using namespace wintest;

TEST_CASE("showcase" * doctest::skip())
{
    HiddenOwner owner;
    const TargetWindow backdrop(L"Backdrop"), framed(L"Framed");
    const HWND back = backdrop.hwnd, hwnd = framed.hwnd;
    REQUIRE(hwnd);
    SetWindowPos(back, nullptr, 100, 60, 700, 200, SWP_NOZORDER);
    SetWindowPos(hwnd, HWND_TOP, 160, 120, 600, 400, 0);
    SetWindowTextW(hwnd, L"Untitled - Notepad");
    pump(200);
    GlassFrame glass(&owner);
    glass.target = hwnd;
    glass.showFrame();
    glass.readTitle();
    for (int e = 0; e < 4; ++e) glass.paintEdge(e, true);
    glassLayer.renderMode = tarnwell::RenderMode::Realtime;
    for (int i = 0; i < 120; ++i) {
        if (i == 40) {
            GlassFrameTestApi::setButtonState(glass, 0, tarnwell::ButtonHot);  // show a hot close button for the picture
            glass.paintEdge(0, true);
        }
        glass.refreshGlass();
        pump(50);
    }
}

// Two frames side by side, the left one active (its window in front), the
// right one inactive. The hook cuts both windows' own captions away, as in
// the running program: the inactive frame's glass lets more of what lies
// behind it through.
TEST_CASE("showcase active" * doctest::skip())
{
    HiddenOwner owner;
    StandInControl control;
    REQUIRE(control.ready());
    control.setHook();
    const TargetWindow backdrop(L"Backdrop"), first(L"First"), second(L"Second");
    const HWND back = backdrop.hwnd, left = first.hwnd, right = second.hwnd;
    REQUIRE(left);
    REQUIRE(right);
    SetWindowPos(back, nullptr, 120, 40, 1040, 160, SWP_NOZORDER);
    SetWindowPos(right, HWND_TOP, 680, 110, 540, 380, 0);
    SetWindowPos(left, HWND_TOP, 60, 110, 540, 380, 0);
    SetWindowTextW(left, L"Untitled - Notepad");
    SetWindowTextW(right, L"notes.txt - Notepad");
    SetForegroundWindow(left);
    pump(200);
    GlassFrame active(&owner), inactive(&owner);
    inactive.active = false;
    for (auto [glass, hwnd] : {std::pair<GlassFrame*, HWND>{&active, left}, {&inactive, right}}) {
        glass->target = hwnd;
        glass->showFrame();
        glass->readTitle();
        for (int e = 0; e < 4; ++e) glass->paintEdge(e, true);
    }
    glassLayer.renderMode = tarnwell::RenderMode::Realtime;
    for (int i = 0; i < 160; ++i) {
        active.refreshGlass();
        inactive.refreshGlass();
        pump(50);
    }
}
