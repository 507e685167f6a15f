// Where a window's client part begins and how wide its sizing border is,
// measured on the window itself. The hook cuts the window there and the
// program lays the frame from there: summed from the system metrics, the line
// is right only while the sizing border has its default width.
//
// The title bar ends where the menu bar begins, and GetTitleBarInfo answers
// from any process: the hook (in the window's thread) and the program (in
// another process) ask it the same and find the same row. GetMenuBarInfo is
// only the fallback: under Wine it answers only in the window's own thread,
// and there it puts the bar's top one row below the title bar's end.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tarnwell {

struct WindowLines {
    int32_t line;    // rows from the window's top to its menu bar, or its client area without one
    int32_t border;  // columns from the window's left to its client area
};

// False when the window cannot be measured (it has gone).
inline bool measureWindowLines(HWND hwnd, const RECT& window, WindowLines& out)
{
    // As a rectangle of two points: on a mirrored (right-to-left) window a
    // single point's client origin is the client area's right edge, and the
    // border would come out nearly the window's width. A pair of points is
    // mapped as a rectangle, its ends put back in order.
    RECT client{0, 0, 0, 0};
    if (!GetClientRect(hwnd, &client)) return false;
    SetLastError(ERROR_SUCCESS);
    if (!MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2) && GetLastError() != ERROR_SUCCESS)
        return false;
    out.border = client.left - window.left;
    out.line = client.top - window.top;
    if (!GetMenu(hwnd)) return true;
    TITLEBARINFO title{};
    title.cbSize = sizeof title;
    if (GetTitleBarInfo(hwnd, &title) && title.rcTitleBar.bottom > title.rcTitleBar.top &&
        title.rcTitleBar.bottom - window.top <= out.line) {
        out.line = title.rcTitleBar.bottom - window.top;
        return true;
    }
    MENUBARINFO menu{};
    menu.cbSize = sizeof menu;
    if (GetMenuBarInfo(hwnd, OBJID_MENU, 0, &menu) && menu.rcBar.bottom > menu.rcBar.top)
        out.line = menu.rcBar.top - window.top;
    return true;
}

}  // namespace tarnwell
