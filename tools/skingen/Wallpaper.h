// The desktop picture of the harness's virtual display: something colourful and
// detailed behind the frames, so that pictures of the running program show the
// translucent edges and the blurred title glass over it.
#pragma once

#include "tools/skingen/Canvas.h"

namespace tarnwell::skingen {

constexpr int kWallpaperWidth = 1280;
constexpr int kWallpaperHeight = 1024;

// Opaque: a warm-to-cool sweep with soft coloured discs and a few crisp
// stripes (the stripes show how much the glass blurs).
Canvas makeWallpaper();

} // namespace tarnwell::skingen
