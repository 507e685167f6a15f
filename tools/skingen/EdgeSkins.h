// The four edge skins, cut from the frame model.
#pragma once

#include "tools/skingen/Canvas.h"

namespace tarnwell::skingen {

Canvas makeTopSkin();
Canvas makeLeftSkin();
Canvas makeBottomSkin();
Canvas makeRightSkin();

} // namespace tarnwell::skingen
