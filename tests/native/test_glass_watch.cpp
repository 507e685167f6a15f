/*
 * Checks how a change on the screen is narrowed down to a title area, and when its glass needs
 * another look. Overlap of half-open rectangles is the base, and changeReaches applies it to a
 * window's present place and, for a move, its earlier one. WindowPlaces remembers one place per
 * window and hands back the previous one, which fits the known flag and rectangle changeReaches
 * takes. GlassWatch answers separately, from a stale mark, the mode of the last look and its age.
 * Doctest reruns a test case from its top for each subcase, so state set up before the subcases is
 * fresh in each.
 */
#include <doctest/doctest.h>

#include <cstdint>
#include <string>

#include "glass/GlassWatch.h"

using namespace tarnwell;

TEST_CASE("rectangles meet when they share a pixel; right and bottom are exclusive")
{
    const IntRect title{100, 50, 744, 79};
    struct Row {
        const char* what;
        IntRect other;
        bool meets;
    };
    // The title's last pixel is (743, 78), so a rectangle starting there meets it while one
    // starting at x = 744 does not. The empty row needs a rule of its own: with left and right
    // both 200, comparing edges alone (100 < 200 and 200 < 744) would report an overlap.
    const Row rows[] = {
        {"inside", {200, 60, 210, 70}, true},
        {"around", {0, 0, 1000, 1000}, true},
        {"over the top-left corner pixel", {90, 40, 101, 51}, true},
        {"over the bottom-right corner pixel", {743, 78, 800, 90}, true},
        {"ends where the title begins, left", {0, 50, 100, 79}, false},
        {"begins where the title ends, right", {744, 50, 900, 79}, false},
        {"ends where the title begins, above", {100, 0, 744, 50}, false},
        {"begins where the title ends, below", {100, 79, 744, 200}, false},
        {"empty, inside", {200, 60, 200, 70}, false},
        {"turned inside out, across", {800, 90, 50, 40}, false},
        {"minimised, far off the screen", {-32000, -32000, -31840, -31976}, false},
    };
    for (const Row& r : rows) {
        const std::string what = r.what;
        CAPTURE(what);
        CHECK(rectsMeet(title, r.other) == r.meets);
        // Meeting is symmetric, so the empty and inside-out rectangles must be rejected as the
        // first argument too.
        CHECK(rectsMeet(r.other, title) == r.meets);
    }
}

TEST_CASE("a report reaches the title area where its window is, and for a move also where it was")
{
    const IntRect title{100, 50, 744, 79};
    // The two away rectangles overlap each other but not the title, so a move between them shows
    // that only the title counts.
    const IntRect over{90, 40, 300, 90}, away{900, 700, 1000, 800}, awayToo{850, 650, 950, 750};
    struct Row {
        const char* what;
        ScreenChange change;
        bool nowKnown;
        IntRect now;
        bool beforeKnown;
        IntRect before;
        bool reaches;
    };
    // A place that is needed but not known counts as reaching the title, at the cost of a needless
    // look rather than a missed change. The earlier place matters only for Anywhere: the InWindow
    // rows have it unknown and can still give false.
    const Row rows[] = {
        {"nothing drawn", ScreenChange::None, true, over, true, over, false},
        {"drawn over the title", ScreenChange::InWindow, true, over, false, away, true},
        {"drawn away from it", ScreenChange::InWindow, true, away, false, away, false},
        {"drawn in a window that cannot be read", ScreenChange::InWindow, false, away, false, away, true},
        {"moved from away to away", ScreenChange::Anywhere, true, awayToo, true, away, false},
        {"moved from away onto the title", ScreenChange::Anywhere, true, over, true, away, true},
        {"moved from the title away", ScreenChange::Anywhere, true, away, true, over, true},
        {"moved from a place not known", ScreenChange::Anywhere, true, away, false, away, true},
        {"moved, and cannot be read now", ScreenChange::Anywhere, false, away, true, away, true},
    };
    for (const Row& r : rows) {
        const std::string what = r.what;
        CAPTURE(what);
        CHECK(changeReaches(r.change, r.nowKnown, r.now, r.beforeKnown, r.before, title) == r.reaches);
    }
}

TEST_CASE("where reported windows were is remembered for a bounded number of windows")
{
    WindowPlaces places;
    IntRect before{};
    // The result tells whether the window was already remembered; the new place is stored either
    // way. The next two calls therefore get back 0 and then 5, each the left edge given by the
    // call before.
    CHECK_FALSE(places.swap(1, IntRect{0, 0, 10, 10}, before));
    CHECK(places.swap(1, IntRect{5, 5, 15, 15}, before));
    CHECK(before.left == 0);
    CHECK(places.swap(1, IntRect{7, 7, 17, 17}, before));
    CHECK(before.left == 5);

    SUBCASE("a forgotten window is not known")
    {
        places.forget(1);
        CHECK_FALSE(places.swap(1, IntRect{0, 0, 1, 1}, before));
    }
    SUBCASE("beyond the bound, the window remembered longest ago makes room")
    {
        // Adds kCapacity further windows, numbered 2 to kCapacity + 1, which leaves no room for
        // window 1.
        for (uintptr_t w = 2; w < 2 + WindowPlaces::kCapacity; ++w) places.swap(w, IntRect{0, 0, 1, 1}, before);
        CHECK_FALSE(places.swap(1, IntRect{0, 0, 1, 1}, before));
        CHECK(places.swap(WindowPlaces::kCapacity + 1, IntRect{0, 0, 1, 1}, before));
    }
}

TEST_CASE("a glass is due for a look when stale, never looked at, of another mode, or looked at too long ago")
{
    // The two waits add up: a glass just short of due at one pass is caught by the next, at most
    // 100 ms later in Slow mode. With 400 ms before a look is due, that keeps the whole within
    // half a second.
    CHECK(kGlassLookAfterMs + kSlowestPassMs == 500);
    CHECK(kSlowestPassMs == refreshIntervalMs(RenderMode::Slow));
    GlassWatch w;
    CHECK(w.stale());
    CHECK(w.due(1000, RenderMode::Realtime));  // a new frame

    w.looked(1000, RenderMode::Realtime);
    CHECK_FALSE(w.stale());
    CHECK_FALSE(w.due(1000, RenderMode::Realtime));
    // The limit is inclusive: after a look at 1000, 1399 is not yet due and 1400 is.
    CHECK_FALSE(w.due(1000 + kGlassLookAfterMs - 1, RenderMode::Realtime));
    CHECK(w.due(1000 + kGlassLookAfterMs, RenderMode::Realtime));
    CHECK(w.due(1000 + 5000, RenderMode::Realtime));

    SUBCASE("a reported change: due at once, until the next look")
    {
        w.markStale();
        // Only 1 ms has passed since the look, so the stale mark alone makes it due.
        CHECK(w.due(1001, RenderMode::Realtime));
        w.looked(1001, RenderMode::Realtime);
        CHECK_FALSE(w.due(1002, RenderMode::Realtime));
    }
    SUBCASE("a change of mode: due at once, and the look is for the new mode")
    {
        CHECK(w.due(1001, RenderMode::Slow));
        w.looked(1001, RenderMode::Slow);
        CHECK_FALSE(w.due(1002, RenderMode::Slow));
        CHECK(w.due(1002, RenderMode::Realtime));
    }
    SUBCASE("the tick count wrapping between two looks")
    {
        const uint32_t late = 0xFFFFFFF0u;
        w.looked(late, RenderMode::Realtime);
        // The age has to be an unsigned difference: 0x54 - 0xFFFFFFF0 is 100 modulo 2^32, below
        // the limit. Comparing the tick counts themselves would go wrong across the wrap.
        CHECK_FALSE(w.due(late + 100, RenderMode::Realtime));  // wrapped: 0x54
        CHECK(w.due(late + kGlassLookAfterMs, RenderMode::Realtime));
    }
}
