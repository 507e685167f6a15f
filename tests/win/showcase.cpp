// Not a check: holds a framed window on the screen for a few seconds so that
// scripts/screenshot can take a picture of it. Skipped in ordinary runs.
#include <doctest/doctest.h>

#include "glass/FireGlass.h"
#include "tests/win/support/HiddenOwner.h"
#include "tests/win/support/WinTestSupport.h"

using namespace wintest;

TEST_CASE("showcase" * doctest::skip())
{
    HiddenOwner owner;
    ChildProcess backdrop(L"\"" + programFolder() + L"tw_target.exe\" Backdrop");
    ChildProcess process(L"\"" + programFolder() + L"tw_target.exe\" Framed");
    HWND back = nullptr, hwnd = nullptr;
    waitFor([&] { return (back = findTopLevel("TarnwellTestTarget", backdrop.id())) != nullptr; }, 10000);
    waitFor([&] { return (hwnd = findTopLevel("TarnwellTestTarget", process.id())) != nullptr; }, 10000);
    REQUIRE(hwnd);
    SetWindowPos(back, nullptr, 100, 60, 700, 200, SWP_NOZORDER);
    SetWindowPos(hwnd, HWND_TOP, 160, 120, 600, 400, 0);
    SetWindowTextW(hwnd, L"Untitled - Notepad");
    pump(200);
    FireGlass glass(&owner);
    glass.target = hwnd;
    glass.showFrame();
    GetWindowTextW(hwnd, glass.title, FireGlass::kTitleCapacity);
    for (int e = 0; e < 4; ++e) glass.paintEdge(e, true);
    renderMode = 2;
    for (int i = 0; i < 120; ++i) {
        if (i == 40) {
            glass.buttons[0].state = 1;  // show a hot close button for the picture
            glass.paintEdge(0, true);
        }
        glass.refreshGlass(0);
        pump(50);
    }
}
