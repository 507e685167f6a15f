// How strongly the title glass is blurred. The governor switches it; every
// refresh of the title glass reads it. Its own header, so that the program's
// start-up and governor see this one value and nothing else of the frames.
#pragma once

#include <cstdint>

extern int32_t renderMode;  // 1 Slow Mode, 2 Realtime Mode
