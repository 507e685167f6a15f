#include "glass/FrameHold.h"

namespace tarnwell {

FrameHolds frameHolds;

}  // namespace tarnwell
