/*
 * Decides when the title glass must look at the screen again: WindowPlaces supplies a reported
 * window's earlier rectangle, changeReaches tests it and the present one against the glass's area,
 * and GlassWatch combines a stale mark, the mode and elapsed time.
 */
#include "glass/GlassWatch.h"

namespace tarnwell {

bool rectsMeet(const IntRect& a, const IntRect& b)
{
    // Needed because an empty rectangle inside another, such as left = right = 5 within 0..10,
    // passes the strict comparisons.
    const bool empty = a.left >= a.right || a.top >= a.bottom || b.left >= b.right || b.top >= b.bottom;
    return !empty && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool WindowPlaces::swap(uintptr_t window, const IntRect& now, IntRect& before)
{
    for (Entry& e : entries_) {
        // Free slots hold 0, so a zero handle must not match one.
        if (e.window != window || window == 0) continue;
        before = e.place;
        e.place = now;
        return true;
    }
    entries_[next_] = Entry{window, now};
    // The 65th new window replaces the first.
    next_ = (next_ + 1) % kCapacity;
    return false;
}

void WindowPlaces::forget(uintptr_t window)
{
    for (Entry& e : entries_)
        if (e.window == window) e = Entry{};
}

bool changeReaches(ScreenChange change, bool nowKnown, const IntRect& now, bool beforeKnown, const IntRect& before,
                   const IntRect& area)
{
    switch (change) {
    case ScreenChange::None:
        return false;
    case ScreenChange::InWindow:
        return !nowKnown || rectsMeet(now, area);
    case ScreenChange::Anywhere:
        if (!nowKnown || !beforeKnown) return true;
        return rectsMeet(now, area) || rectsMeet(before, area);
    }
    return true;
}

bool GlassWatch::due(uint32_t nowMs, RenderMode mode) const
{
    if (stale_ || !everLooked_ || mode != mode_) return true;
    // Unsigned: the tick count wraps after 49.7 days.
    return nowMs - lastLookMs_ >= kGlassLookAfterMs;
}

void GlassWatch::looked(uint32_t nowMs, RenderMode mode)
{
    stale_ = false;
    everLooked_ = true;
    lastLookMs_ = nowMs;
    mode_ = mode;
}

}  // namespace tarnwell
