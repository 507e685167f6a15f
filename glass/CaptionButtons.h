// The mouse logic of the top edge as plain values: caption-button hit test and
// states, the program-wide move throttle and the top edge's cursor choice. The
// frame's mouse handlers call these and do the painting and window calls.
#pragma once

#include <cstdint>

#include "glass/FrameGeometry.h"

namespace tarnwell {

// A caption button's state; its value is also the index of the state's face
// in the button's sprite strip (normal, hot, pressed side by side).
enum ButtonState : int32_t { ButtonNormal = 0, ButtonHot = 1, ButtonPressed = 2 };

// A button as the frame holds it: (left, top) is the base the last top edge
// composition wrote (its surface width, 0), shape its entry in the button table.
// A button the window's style does not show is not there for the pointer; one
// it shows disabled takes the pointer but never lights up or presses
// (glass/WindowStyle.h).
struct ButtonBox {
    int32_t left, top;
    ButtonShape shape;
    bool shown = true;
    bool enabled = true;
};

inline ButtonBox makeButtonBox(const ButtonShape& s, int32_t left, int32_t top, bool shown = true,
                               bool enabled = true)
{
    return {left, top, s, shown, enabled};
}

// Over the rectangle a shown button is drawn in (buttonDrawRect), all four
// bounds inclusive: a button answers over width + 1 columns and height + 1
// rows, so neighbours share a column.
bool onButton(const ButtonBox&, int32_t X, int32_t Y);

// Over any shown button, enabled or not: a press there starts no drag.
bool onAnyButton(const ButtonBox boxes[kButtonCount], int32_t X, int32_t Y);

// Minimum spacing of handled mouse moves, shared by every edge window of every frame.
constexpr uint32_t kMoveThrottleMs = 40;

// True when a move at tick `now` (milliseconds) is to be handled, and then
// lastMoveTick becomes now; a move sooner than kMoveThrottleMs after the last
// handled one is dropped and changes nothing. The tick difference is taken modulo
// 2^32, so it stays right across the tick counter's wrap-around and for any span
// up to 49.7 days.
bool moveAdmitted(uint32_t now, uint32_t& lastMoveTick);

// Hot tracking of one handled move on the top edge. Buttons are tried in index
// order; the first enabled one under the pointer that is normal becomes hot and the others
// normal, and composedAt is set to its index (the caller repaints the top edge
// right then); a hit on a hot or pressed button goes on to the next index, which
// is how a shared column lights its two buttons in turn. Over no enabled button
// (none, or only a disabled one), all become normal, a pressed one included. Returns whether the pointer is over a
// button; composedAt is -1 when no button was made hot.
bool trackHot(ButtonState states[kButtonCount], const ButtonBox boxes[kButtonCount], int32_t X, int32_t Y, int& composedAt);

enum CursorChoice { CursorKeep, CursorSizeNS, CursorDefault };

// The top 10 rows of the top edge resize the window, the rest move it; row 10
// itself leaves the cursor as it is.
constexpr int32_t kTopResizeRows = 10;
CursorChoice topEdgeCursor(int32_t Y);

// True when states differ from last (the states after the previous handled move
// on any top edge); copies states into last either way.
bool statesChanged(const ButtonState states[kButtonCount], ButtonState last[kButtonCount]);

// Left press on the top edge: the first enabled button under the pointer that
// is not already pressed becomes pressed and the others normal; returns its index. -1
// when no button became pressed, states unchanged: the press starts a drag.
int pressButton(ButtonState states[kButtonCount], const ButtonBox boxes[kButtonCount], int32_t X, int32_t Y);

// Release of any mouse button on the top edge: the first pressed button under the
// pointer becomes hot and the others normal; returns its index, whose action is
// due. -1 when none, states unchanged.
int releaseButton(ButtonState states[kButtonCount], const ButtonBox boxes[kButtonCount], int32_t X, int32_t Y);

}  // namespace tarnwell
