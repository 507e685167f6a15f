// The program icon: a small glass-framed window.
#pragma once

#include "tools/skingen/Canvas.h"

namespace tarnwell::skingen {

// `size` is 16 or 32; each has its own layout so the small one stays crisp.
Canvas makeAppIcon(int size);

} // namespace tarnwell::skingen
