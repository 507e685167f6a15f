// Where a frame's windows belong around a decorated window, worked out from
// the geometry table the frame itself uses, and whether the program's frame
// stands there: the expected rectangles of every test and benchmark.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "glass/FrameGeometry.h"

namespace wintest {

RECT windowRect(HWND hwnd);

// Every frame window's place for target as it is now (measured as the frame
// measures it).
tarnwell::FrameLayout expectedLayout(HWND target);
// Edge window `edge` (tarnwell::Edge) of the frame around target, empty when a
// maximised target has no such edge. The frame clamps what it hands to the
// window system: no size below zero.
RECT expectedEdge(HWND target, int edge);
// The frame's shown windows: the shown edges in order (all four when restored,
// the top one when maximised), then the title panel.
std::vector<RECT> expectedFrame(HWND target);
// The region that cuts target's own caption away, in window coordinates.
RECT expectedRegion(HWND target);
bool captionCut(HWND target);

// The shown, layered frame windows of process pid (its timers are panels
// too, but never shown and never layered).
std::vector<HWND> shownFrameWindows(DWORD pid);
// The shown frame window of process pid at exactly that rectangle.
HWND frameWindowAt(DWORD pid, const RECT& where);
// Target has its caption cut away and a whole frame of process pid around it.
bool framed(DWORD pid, HWND target);
// What was expected and what shows, for a target that is not framed.
std::string frameReport(DWORD pid, HWND target);

}  // namespace wintest
