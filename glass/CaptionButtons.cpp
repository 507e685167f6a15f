#include "glass/CaptionButtons.h"

namespace tarnwell {

namespace {

void makeOnly(ButtonState states[kButtonCount], int index, ButtonState state) {
    for (int i = 0; i < kButtonCount; ++i) states[i] = ButtonNormal;
    states[index] = state;
}

}  // namespace

bool onButton(const ButtonBox& b, int32_t X, int32_t Y) {
    if (!b.shown) return false;
    const Placement p = buttonDrawRect(b.shape, b.left, b.top);
    return p.x <= X && X <= p.x + p.width && p.y <= Y && Y <= p.y + p.height;
}

bool onAnyButton(const ButtonBox boxes[kButtonCount], int32_t X, int32_t Y) {
    for (int i = 0; i < kButtonCount; ++i)
        if (onButton(boxes[i], X, Y)) return true;
    return false;
}

bool moveAdmitted(uint32_t now, uint32_t& lastMoveTick) {
    // Unsigned on purpose: a signed difference would turn negative once the
    // counter is 2^31 ms (about 24.9 days) past the last handled move, which includes
    // the very first move on a machine up that long, and every move would then
    // be dropped until the counter wrapped.
    if (now - lastMoveTick < kMoveThrottleMs) return false;
    lastMoveTick = now;
    return true;
}

bool trackHot(ButtonState states[kButtonCount], const ButtonBox boxes[kButtonCount], int32_t X, int32_t Y, int& composedAt) {
    composedAt = -1;
    bool over = false, overEnabled = false;
    for (int i = 0; i < kButtonCount; ++i) {
        if (!onButton(boxes[i], X, Y)) continue;
        over = true;
        overEnabled |= boxes[i].enabled;
        if (boxes[i].enabled && states[i] == ButtonNormal) {
            makeOnly(states, i, ButtonHot);
            composedAt = i;
            break;
        }
    }
    // A disabled button takes no state: the pointer on it has left the
    // others as if it had left the buttons.
    if (!overEnabled)
        for (int i = 0; i < kButtonCount; ++i) states[i] = ButtonNormal;
    return over;
}

CursorChoice topEdgeCursor(int32_t Y) {
    if (Y < kTopResizeRows) return CursorSizeNS;
    if (Y > kTopResizeRows) return CursorDefault;
    return CursorKeep;
}

bool statesChanged(const ButtonState states[kButtonCount], ButtonState last[kButtonCount]) {
    bool changed = false;
    for (int i = 0; i < kButtonCount; ++i) {
        if (states[i] != last[i]) changed = true;
        last[i] = states[i];
    }
    return changed;
}

int pressButton(ButtonState states[kButtonCount], const ButtonBox boxes[kButtonCount], int32_t X, int32_t Y) {
    for (int i = 0; i < kButtonCount; ++i) {
        if (onButton(boxes[i], X, Y) && boxes[i].enabled && states[i] != ButtonPressed) {
            makeOnly(states, i, ButtonPressed);
            return i;
        }
    }
    return -1;
}

int releaseButton(ButtonState states[kButtonCount], const ButtonBox boxes[kButtonCount], int32_t X, int32_t Y) {
    for (int i = 0; i < kButtonCount; ++i) {
        if (onButton(boxes[i], X, Y) && states[i] == ButtonPressed) {
            makeOnly(states, i, ButtonHot);
            return i;
        }
    }
    return -1;
}

}  // namespace tarnwell
