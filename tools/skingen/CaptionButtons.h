// Sprite strips of the caption buttons: three frames side by side (normal, hot,
// pressed), each the size of its button.
//
// The program copies a frame over the top edge without blending, so every
// frame is painted over the very top-edge pixels it replaces: the rounded
// corners and the translucent parts then match the edge around the button.
#pragma once

#include "tools/skingen/Canvas.h"

namespace tarnwell::skingen {

Canvas makeCloseSprite(const Canvas& topSkin);
Canvas makeMinimiseSprite(const Canvas& topSkin);
Canvas makeMaximiseSprite(const Canvas& topSkin);
Canvas makeRestoreSprite(const Canvas& topSkin);

} // namespace tarnwell::skingen
