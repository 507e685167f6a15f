// The picture behind the control window and the shutdown dialog.
#pragma once

#include "tools/skingen/Canvas.h"

namespace tarnwell::skingen {

constexpr int kBackgroundWidth = 640;
constexpr int kBackgroundHeight = 480;

// Opaque: a sky that deepens downwards, crossed by soft ribbons of light.
Canvas makeBackground();

} // namespace tarnwell::skingen
