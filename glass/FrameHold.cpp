#include "glass/FrameHold.h"

FrameHolds frameHolds;
