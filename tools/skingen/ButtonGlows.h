// Glow images shown around a hot caption button.
//
// The glow window lies above the button and takes the mouse wherever its
// pixels are not fully transparent, so the glow leaves the whole row band of
// the buttons at alpha 0: the pointer keeps reaching the button it lights and
// its neighbours. It shines above and below the button instead.
#pragma once

#include "tools/skingen/Canvas.h"
#include "tools/skingen/FrameModel.h"

namespace tarnwell::skingen {

// A glow for the button in `slot`: its width plus twice the horizontal margin
// wide, the button height plus twice the vertical margin high.
Canvas makeGlow(const frame::ButtonSlot& slot, Colour tint);

// Tints: the close button glows warm, the others a white blue.
extern const Colour kCloseGlowTint;
extern const Colour kGlassGlowTint;

} // namespace tarnwell::skingen
