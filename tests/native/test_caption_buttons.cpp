#include <doctest/doctest.h>

#include <array>
#include <cstdint>

#include "glass/CaptionButtonTable.h"
#include "glass/CaptionButtons.h"

using namespace tarnwell;

namespace {

// Top edge composition 835 px wide: minimise answers at x 722..750, maximise at
// 750..776, close at 776..819, all at y 13..29.
const int32_t kW = 835;

struct Boxes {
    ButtonBox b[kButtonCount];
    Boxes() {
        for (int i = 0; i < kButtonCount; ++i) b[i] = makeButtonBox(kCaptionButtons[i].shape, kW, 0);
    }
};

using States = std::array<ButtonState, 3>;
// Short names for the states, so that a row of the table reads as one line.
constexpr ButtonState N = ButtonNormal, H = ButtonHot, P = ButtonPressed;

enum Event { Move, Press, Release };

struct Point { int32_t x, y; };
const Point kOnClose{790, 20};
const Point kOnMin{730, 20};
const Point kOnMax{760, 20};
const Point kNowhere{400, 20};
const Point kMinMaxColumn{kW - 85, 20};
const Point kMaxCloseColumn{kW - 59, 20};

}  // namespace

TEST_CASE("caption-button state table") {
    const Boxes boxes;
    struct Row {
        const char* what;
        States start;
        Event event;
        Point at;
        States expected;
        int result;  // move: index made hot; press: index pressed; release: index released; else -1
        bool over;   // move only: pointer over a button
    };
    const Row rows[] = {
        {"normal, move onto it: hot, others normal", {N, H, N}, Move, kOnClose, {H, N, N}, 0, true},
        {"hot, move on it: unchanged", {H, N, N}, Move, kOnClose, {H, N, N}, -1, true},
        {"pressed, move on it: unchanged", {P, N, N}, Move, kOnClose, {P, N, N}, -1, true},
        {"pressed, move onto another button: normal", {P, N, N}, Move, kOnMin, {N, H, N}, 1, true},
        {"hot, move onto another button: normal", {N, N, H}, Move, kOnMin, {N, H, N}, 1, true},
        {"move onto no button: all normal, pressed included", {P, N, N}, Move, kNowhere, {N, N, N}, -1, false},
        {"move onto no button from hot", {N, H, N}, Move, kNowhere, {N, N, N}, -1, false},
        {"normal, left press on it: pressed", {N, N, N}, Press, kOnMax, {N, N, P}, 2, false},
        {"hot, left press on it: pressed, others normal", {N, H, N}, Press, kOnMin, {N, P, N}, 1, false},
        {"normal, left press on it while another is hot", {H, N, N}, Press, kOnMax, {N, N, P}, 2, false},
        {"pressed, left press on it: no button press, a drag starts", {P, N, N}, Press, kOnClose, {P, N, N}, -1, false},
        {"left press on no button: a drag starts", {H, N, N}, Press, kNowhere, {H, N, N}, -1, false},
        {"pressed, release on it: hot, action due", {P, N, N}, Release, kOnClose, {H, N, N}, 0, false},
        {"pressed, release on it, others normal", {N, H, P}, Release, kOnMax, {N, N, H}, 2, false},
        {"pressed, release on another button: stays pressed", {P, N, N}, Release, kOnMin, {P, N, N}, -1, false},
        {"pressed, release on no button: stays pressed", {N, P, N}, Release, kNowhere, {N, P, N}, -1, false},
        {"left and re-entered (hot), release: no action", {H, N, N}, Release, kOnClose, {H, N, N}, -1, false},
    };
    for (const Row& r : rows) {
        CAPTURE(r.what);
        States s = r.start;
        int result = -2;
        bool over = false;
        switch (r.event) {
        case Move: over = trackHot(s.data(), boxes.b, r.at.x, r.at.y, result); break;
        case Press: result = pressButton(s.data(), boxes.b, r.at.x, r.at.y); break;
        case Release: result = releaseButton(s.data(), boxes.b, r.at.x, r.at.y); break;
        }
        CHECK(s == r.expected);
        CHECK(result == r.result);
        if (r.event == Move) CHECK(over == r.over);
    }
}

TEST_CASE("shared columns: a press takes the lower index, moves alternate") {
    const Boxes boxes;
    struct Row { Point at; int lower, upper; };
    const Row rows[] = {{kMinMaxColumn, ButtonMinimise, ButtonMaximise}, {kMaxCloseColumn, ButtonClose, ButtonMaximise}};
    for (const Row& r : rows) {
        CAPTURE(r.at.x);
        REQUIRE(onButton(boxes.b[r.lower], r.at.x, r.at.y));
        REQUIRE(onButton(boxes.b[r.upper], r.at.x, r.at.y));

        States s{N, N, N};
        CHECK(pressButton(s.data(), boxes.b, r.at.x, r.at.y) == r.lower);
        CHECK(s[r.lower] == ButtonPressed);
        // The lower one is already pressed, so a second press goes to the other.
        CHECK(pressButton(s.data(), boxes.b, r.at.x, r.at.y) == r.upper);
        CHECK(s[r.upper] == ButtonPressed);
        CHECK(s[r.lower] == ButtonNormal);

        s = {N, N, N};
        int composedAt = -1;
        const int expectedHot[] = {r.lower, r.upper, r.lower, r.upper};
        for (int hot : expectedHot) {
            CHECK(trackHot(s.data(), boxes.b, r.at.x, r.at.y, composedAt));
            CHECK(composedAt == hot);
            States want{N, N, N};
            want[hot] = ButtonHot;
            CHECK(s == want);
        }
    }
}

TEST_CASE("hit test includes all four bounds") {
    const Boxes boxes;
    const ButtonBox& close = boxes.b[ButtonClose];  // x 776..819, y 13..29
    struct Row { int32_t x, y; bool on; };
    const Row rows[] = {
        {776, 13, true}, {819, 29, true}, {776, 29, true}, {819, 13, true},
        {775, 20, false}, {820, 20, false}, {790, 12, false}, {790, 30, false},
    };
    for (const Row& r : rows) {
        CAPTURE(r.x);
        CAPTURE(r.y);
        CHECK(onButton(close, r.x, r.y) == r.on);
    }
}

TEST_CASE("top edge cursor: resize above row 10, default below, row 10 keeps it") {
    CHECK(topEdgeCursor(0) == CursorSizeNS);
    CHECK(topEdgeCursor(9) == CursorSizeNS);
    CHECK(topEdgeCursor(10) == CursorKeep);
    CHECK(topEdgeCursor(11) == CursorDefault);
    CHECK(topEdgeCursor(-5) == CursorSizeNS);
}

TEST_CASE("remembered states: change detected once, then copied") {
    ButtonState last[3] = {N, N, N};
    const ButtonState hot[3] = {N, H, N};
    CHECK(statesChanged(hot, last));
    CHECK(last[1] == H);
    CHECK_FALSE(statesChanged(hot, last));
    const ButtonState pressed[3] = {N, P, N};
    CHECK(statesChanged(pressed, last));
    CHECK(last[1] == P);
}

TEST_CASE("move throttle shared by all edge windows") {
    // One tick variable for the whole program: moves from different frames go
    // through the same one.
    struct Row { uint32_t now; bool admitted; uint32_t lastAfter; };
    uint32_t last = 1000;
    const Row rows[] = {
        {1039, false, 1000},      // frame A, 39 ms: dropped
        {1040, true, 1040},       // frame B, 40 ms: handled
        {1050, false, 1040},      // frame A
        {1100, true, 1100},
    };
    for (const Row& r : rows) {
        CAPTURE(r.now);
        CHECK(moveAdmitted(r.now, last) == r.admitted);
        CHECK(last == r.lastAfter);
    }

    SUBCASE("across the counter's wrap-around") {
        last = 0xFFFFFFF0u;
        CHECK_FALSE(moveAdmitted(5, last));  // 21 ms
        CHECK(last == 0xFFFFFFF0u);
        CHECK(moveAdmitted(24, last));       // 40 ms
        CHECK(last == 24);
    }
    SUBCASE("first move on a machine up for more than 24.9 days") {
        last = 0;
        CHECK(moveAdmitted(0x80000000u, last));
        CHECK(last == 0x80000000u);
        last = 0;
        CHECK(moveAdmitted(0xFFFFFFFFu, last));
    }
}
