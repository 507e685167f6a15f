// Whether a frame's title glass may be out of date, so that a refresh pass
// copies the screen only then: what lies behind the title area may have
// changed (a report of the hook said so), the mode to blur in changed, or the
// last look at the screen lies so far back that the next pass could come too
// late for a change nothing reported. Platform-free: what a report says about
// the screen comes from its code's row (hook/EventCodes.h), the time as a
// millisecond tick count.
#pragma once

#include <cstdint>

#include "glass/FrameGeometry.h"
#include "glass/RenderMode.h"
#include "hook/EventCodes.h"

namespace tarnwell {

// The longest the glass may show an old picture of a change that no report
// told of (a window repainting through its message queue, which the hook does
// not see, or drawing outside a paint message; a caret, an animation, a new
// wallpaper).
constexpr uint32_t kGlassLookEveryMs = 500;
// A refresh pass comes at the latest this long after the one before (the
// longest interval of the refresh timer, that of Slow Mode)...
constexpr uint32_t kSlowestPassMs = slowestRefreshMs();
// ...so a frame looks again once this long has passed since its last look.
constexpr uint32_t kGlassLookAfterMs = kGlassLookEveryMs - kSlowestPassMs;

// The two rectangles have a pixel in common (right and bottom exclusive).
bool rectsMeet(const IntRect& a, const IntRect& b);

// Where reported windows were at their last report, so that a window that
// moves is looked at where it was as well as where it is: a move changes the
// screen at both places and nowhere else. Bounded: a window not remembered
// (never reported, or pushed out by newer ones) is taken to have been anywhere.
class WindowPlaces {
public:
    static constexpr int kCapacity = 64;
    // Remembers window at now; before gets where it was at its last report,
    // and the result says whether that is known.
    bool swap(uintptr_t window, const IntRect& now, IntRect& before);
    void forget(uintptr_t window);

private:
    struct Entry {
        uintptr_t window = 0;
        IntRect place{0, 0, 0, 0};
    };
    Entry entries_[kCapacity];
    int next_ = 0;  // the slot a new window takes: the one remembered longest ago
};

// Whether a report's change reaches the area a glass last looked at. now: the
// reported window's rectangle (nowKnown false when it could not be read);
// before: where it was at its last report, if known. A drawing reaches only
// its window's rectangle; a window that appeared, went or moved, its
// rectangle now and before; what is not known reaches everywhere.
bool changeReaches(ScreenChange change, bool nowKnown, const IntRect& now, bool beforeKnown, const IntRect& before,
                   const IntRect& area);

class GlassWatch {
public:
    // Something behind the title area may have changed since the last look.
    void markStale() { stale_ = true; }
    bool stale() const { return stale_; }
    // The next pass must look at the screen: stale, never looked at, made for
    // another mode, or last looked at kGlassLookAfterMs ago or more.
    bool due(uint32_t nowMs, RenderMode mode) const;
    // A look at the screen starts now, for a glass blurred in mode.
    void looked(uint32_t nowMs, RenderMode mode);

private:
    bool stale_ = true;
    bool everLooked_ = false;
    uint32_t lastLookMs_ = 0;
    RenderMode mode_ = RenderMode::Slow;  // read only once everLooked_
};

}  // namespace tarnwell
