// State the glass layer shares between all frames of the program, in one
// object: a test puts all of it back as the program starts with one reset().
#pragma once

#include <cstdint>

#include "glass/CaptionButtons.h"

namespace tarnwell {

// Milliseconds as GetTickCount counts them.
uint32_t tickCountClock();

struct GlassLayer {
    // The title glass (TitleGlass_win.cpp): a refresh under way, and the row
    // table of the blur.
    bool refreshBusy = false;
    uint32_t* blurRows[2048] = {};
    // The clock of the glass's looks at the screen (milliseconds, as
    // GetTickCount counts them). A pointer, so that a test can run the passes
    // on a clock of its own.
    uint32_t (*clock)() = tickCountClock;
    // The mouse handling (FrameMouse_win.cpp): the last drag move let through,
    // and the caption buttons' states last painted.
    uint32_t lastMoveTick = 0;
    tarnwell::ButtonState lastButtonStates[3] = {tarnwell::ButtonNormal, tarnwell::ButtonNormal,
                                                 tarnwell::ButtonNormal};

    // Everything as at the program's start.
    void reset() { *this = GlassLayer{}; }
};

extern GlassLayer glassLayer;

// The time now on the glass layer's clock.
inline uint32_t glassClock() { return glassLayer.clock(); }

}  // namespace tarnwell
