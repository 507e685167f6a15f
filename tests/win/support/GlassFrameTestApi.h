// What a test sets in a frame directly, where the frame's own work would not
// give the state at will: a caption no window has, a glass level without a
// screen copy, a button state no pointer gives (three pressed at once), a
// glass remade in full. The frame names this as its one friend.
#pragma once

#include "glass/GlassFrame.h"

namespace tarnwell {

struct GlassFrameTestApi {
    // The caption the glass and the top edge carry, as readTitle would take
    // it from the target, without marking the glass for a new look.
    static void setTitle(GlassFrame& g, const wchar_t* title) { g.titleGlass_.takeTitle(title); }
    // 0: as after a drag moved or sized the top; 2: as after a screen copy
    // of the title area (counted as one, at the place last looked at).
    static void setCaptureLevel(GlassFrame& g, int32_t level)
    {
        if (level >= 2) g.titleGlass_.copied(g.titleGlass_.lookedAt());
        else g.titleGlass_.topMoved();
    }
    static void setButtonState(GlassFrame& g, int index, tarnwell::ButtonState state)
    {
        g.buttons_[index].state = state;
    }
    // The next refresh makes the glass in full, as if none had been made.
    static void forgetLastPass(GlassFrame& g) { g.titleGlass_.lastPass().forget(); }
};

}  // namespace tarnwell
