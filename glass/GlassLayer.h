// State the glass layer shares between all frames of the program, in one
// object: a test puts all of it back as the program starts with one reset().
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "glass/CaptionButtons.h"
#include "glass/RenderMode.h"

namespace tarnwell {

// Milliseconds as GetTickCount counts them.
uint32_t tickCountClock();

struct GlassLayer {
    // How often the glass is refreshed and how often blurred: Slow until the
    // governor decides (app/GovernorClock.h).
    RenderMode renderMode = RenderMode::Slow;
    // The title glass (TitleGlass_win.cpp): a refresh under way, and the row
    // table of the blur.
    bool refreshBusy = false;
    uint32_t* blurRows[2048] = {};
    // The clock of the glass's looks at the screen (milliseconds, as
    // GetTickCount counts them). A pointer, so that a test can run the passes
    // on a clock of its own.
    uint32_t (*clock)() = tickCountClock;
    // The mouse handling (FrameMouse_win.cpp): the last drag move let through,
    // and the caption buttons' states after the last handled move on any top
    // edge (painted only when they changed).
    uint32_t lastMoveTick = 0;
    ButtonState lastButtonStates[kButtonCount] = {};  // ButtonNormal
    // The calls on targets (TargetCalls_win.cpp): windows that let a request
    // run out its bound and have not answered since, and whether caption cuts
    // are held back (the shutdown gives captions back and cuts none).
    std::vector<HWND> silentWindows;
    bool clippingStopped = false;

    // Everything as at the program's start.
    void reset() { *this = GlassLayer{}; }
};

extern GlassLayer glassLayer;

// The time now on the glass layer's clock.
inline uint32_t glassClock() { return glassLayer.clock(); }

}  // namespace tarnwell
