// How strongly the title glass is blurred. The governor switches it; every
// refresh of the title glass reads it. Its own header, so that the program's
// start-up and governor see this one value and nothing else of the frames.
#pragma once

#include <cstdint>

namespace tarnwell {
// The values renderMode takes.
constexpr int32_t kRenderModeSlow = 1;      // the title glass blurred once, refreshed every 100 ms
constexpr int32_t kRenderModeRealtime = 2;  // blurred twice, refreshed every 50 ms
}  // namespace tarnwell

extern int32_t renderMode;  // kRenderModeSlow until the governor decides
