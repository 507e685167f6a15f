// The decorated window as the frame fits it (FrameGeometry.h's TargetShape),
// measured on the window and its monitor.
#pragma once

#include <windows.h>

#include "glass/FrameGeometry.h"
#include "hook/WindowLines.h"

namespace tarnwell {

// window is the target's window rectangle as just read.
inline TargetShape measureTarget(HWND target, const RECT& window)
{
    TargetShape t{};
    t.window = IntRect{window.left, window.top, window.right, window.bottom};
    WindowLines lines{};
    if (!measureWindowLines(target, window, lines)) {
        // Gone: nothing will be drawn for it; the frame keeps a sane shape.
        lines.line = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
        lines.border = GetSystemMetrics(SM_CXFRAME);
    }
    t.line = lines.line;
    t.border = lines.border;
    t.maximised = IsZoomed(target) != FALSE;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(target, MONITOR_DEFAULTTONEAREST), &monitor))
        t.workArea = IntRect{monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right, monitor.rcWork.bottom};
    else
        t.workArea = IntRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return t;
}

}  // namespace tarnwell
