// The close button of a frame: around a window that asks a question inside
// WM_CLOSE, as Notepad does with unsaved text; around a window whose own
// window menu greys its close item, as programs do while they save.
#include <doctest/doctest.h>

#include <atomic>
#include <string>

#include "glass/GlassFrame.h"
#include "tests/win/support/HiddenOwner.h"
#include "tests/win/support/WinTestSupport.h"

using namespace tarnwell;

using namespace wintest;

namespace {

// A click on the frame's close button, pressed and released on it.
void clickClose(GlassFrame& glass)
{
    const GlassFrame::CaptionButton& close = glass.buttons()[0];
    const tarnwell::Placement drawn = tarnwell::buttonDrawRect(close.shape(), close.left, close.top);
    const int x = drawn.x + drawn.width / 2, y = drawn.y + drawn.height / 2;
    vcl::TObject* top = glass.edgePanel(0);
    glass.edgeMouseDown(top, vcl::mbLeft, {}, x, y);
    glass.edgeMouseUp(top, vcl::mbLeft, {}, x, y);
}

// A window of the test's own process, on a thread of its own: the frame can
// read its window menu (under Wine that of another process cannot be had).
// The message kMarker posted after a click tells that what the click posted
// before it has been handled.
namespace menuTarget {
constexpr UINT kMarker = WM_APP + 1;
HWND window = nullptr;
std::atomic<bool> marked{false};
LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kMarker) {
        marked = true;
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}
}  // namespace menuTarget

}  // namespace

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
    clickClose(*glass);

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

TEST_CASE("a close greyed in the window's own window menu shows disabled and closes nothing")
{
    struct Row {
        const char* name;
        bool greyed;
    };
    const Row rows[] = {
        // The case's own check: the same click closes a window that allows it.
        {"close allowed", false},
        // Greyed as programs grey it: MF_GRAYED alone, without MF_DISABLED.
        {"close greyed", true},
    };
    for (const Row& row : rows) {
        const std::string name = row.name;
        CAPTURE(name);
        menuTarget::window = nullptr;
        menuTarget::marked = false;
        const ServedWindow served(menuTarget::proc, L"MenuTarget", L"menu target", 250, 200, menuTarget::window);
        const HWND target = menuTarget::window;
        REQUIRE(target != nullptr);
        const HMENU menu = GetSystemMenu(target, FALSE);
        REQUIRE(menu != nullptr);
        if (row.greyed) {
            EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
            const UINT state = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
            REQUIRE((state & MF_GRAYED) != 0);
            REQUIRE((state & MF_DISABLED) == 0);
        }
        HiddenOwner owner;
        GlassFrame* glass = new GlassFrame(&owner);
        glass->target = target;
        glass->systemMenu = menu;  // as the frame manager takes it
        glass->showFrame();
        CHECK(glass->buttons()[0].enabled == !row.greyed);
        clickClose(*glass);
        PostMessageW(target, menuTarget::kMarker, 0, 0);
        REQUIRE(waitFor([&] { return menuTarget::marked || !IsWindow(target); }, 10000));
        CHECK((IsWindow(target) != FALSE) == row.greyed);
        delete glass;
    }
}
