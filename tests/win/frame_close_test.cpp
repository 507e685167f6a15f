// The close button of a frame around a window that asks a question inside
// WM_CLOSE, as Notepad does with unsaved text.
#include <doctest/doctest.h>

#include "glass/GlassFrame.h"
#include "tests/win/support/HiddenOwner.h"
#include "tests/win/support/WinTestSupport.h"

using namespace tarnwell;

using namespace wintest;

TEST_CASE("the close button hands the close over without waiting on the window's question")
{
    HiddenOwner owner;
    ChildProcess asks(L"\"" + programFolder() + L"tw_asks.exe\"");
    REQUIRE(asks.started());
    HWND target = nullptr;
    REQUIRE(waitFor([&] { return (target = findTopLevel("TarnwellTestAsks", asks.id())) != nullptr; }, 20000));
    SetWindowPos(target, nullptr, 200, 150, 500, 350, SWP_NOZORDER | SWP_NOACTIVATE);
    pump(100);

    GlassFrame* glass = new GlassFrame(&owner);
    glass->target = target;
    glass->showFrame();
    const GlassFrame::CaptionButton& close = glass->buttons()[0];
    const tarnwell::Placement drawn = tarnwell::buttonDrawRect(close.shape(), close.left, close.top);
    const int x = drawn.x + drawn.width / 2, y = drawn.y + drawn.height / 2;
    vcl::TObject* top = glass->edgePanel(0);
    glass->edgeMouseDown(top, vcl::mbLeft, {}, x, y);
    glass->edgeMouseUp(top, vcl::mbLeft, {}, x, y);

    // The question comes up; the window learnt that no one waited on it.
    HWND box = nullptr;
    CHECK(waitFor([&] { return (box = findTopLevel("#32770", asks.id())) != nullptr; }, 20000));
    CHECK(windowText(target) == "posted");

    // Cancelled, the window stays, framed, and answers again.
    if (box) PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
    CHECK(waitFor([&] { return findTopLevel("#32770", asks.id()) == nullptr; }, 20000));
    CHECK(IsWindow(target));
    DWORD_PTR answer = 0;
    CHECK(SendMessageTimeoutA(target, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) != 0);
    delete glass;
}
