#include "tests/win/support/FramePlaces.h"

#include <algorithm>

#include "glass/FrameGeometry.h"
#include "glass/TargetShape.h"
#include "hook/CaptionCut.h"
#include "tests/win/support/WinTestSupport.h"

namespace wintest {

namespace {

RECT placed(const tarnwell::Placement& p)
{
    return makeRect(p.x, p.y, p.x + std::max(p.width, 0), p.y + std::max(p.height, 0));
}

}  // namespace

RECT windowRect(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

tarnwell::FrameLayout expectedLayout(HWND target)
{
    const RECT r = windowRect(target);
    return tarnwell::frameLayout(tarnwell::measureTarget(target, r), tarnwell::kSkinSlices);
}

RECT expectedEdge(HWND target, int edge)
{
    const tarnwell::FrameLayout f = expectedLayout(target);
    return f.edgeShown[edge] ? placed(f.edges[edge]) : RECT{0, 0, 0, 0};
}

std::vector<RECT> expectedFrame(HWND target)
{
    const tarnwell::FrameLayout f = expectedLayout(target);
    std::vector<RECT> out;
    for (int e = 0; e < 4; ++e)
        if (f.edgeShown[e]) out.push_back(placed(f.edges[e]));
    out.push_back(placed(f.title));
    return out;
}

RECT expectedRegion(HWND target)
{
    const RECT w = windowRect(target);
    tarnwell::WindowLines lines{};
    tarnwell::measureWindowLines(target, w, lines);
    const tarnwell::ClipRect c = tarnwell::WindowCutRect(w.right - w.left, w.bottom - w.top, lines.line, lines.border,
                                                         IsZoomed(target) != FALSE);
    return makeRect(c.left, c.top, c.right, c.bottom);
}

bool captionCut(HWND target)
{
    RECT box{};
    return windowRegionBox(target, box) && sameRect(box, expectedRegion(target));
}

std::vector<HWND> shownFrameWindows(DWORD pid)
{
    std::vector<HWND> found;
    for (HWND h : topLevelWindows("TarnwellControl", pid))
        if (IsWindowVisible(h) && (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_LAYERED)) found.push_back(h);
    return found;
}

HWND frameWindowAt(DWORD pid, const RECT& where)
{
    for (HWND h : shownFrameWindows(pid))
        if (sameRect(windowRect(h), where)) return h;
    return nullptr;
}

bool framed(DWORD pid, HWND target)
{
    if (!IsWindowVisible(target) || !captionCut(target)) return false;
    for (const RECT& r : expectedFrame(target))
        if (!frameWindowAt(pid, r)) return false;
    return true;
}

std::string frameReport(DWORD pid, HWND target)
{
    if (!target) return "no window";
    RECT box{};
    std::string s = "window " + rectText(windowRect(target)) + " region " +
                    (windowRegionBox(target, box) ? rectText(box) : std::string("none")) + " (expected " +
                    rectText(expectedRegion(target)) + "); frame expected";
    for (const RECT& r : expectedFrame(target)) s += " " + rectText(r);
    s += "; shown";
    for (HWND h : shownFrameWindows(pid)) s += " " + rectText(windowRect(h));
    return s;
}

}  // namespace wintest
