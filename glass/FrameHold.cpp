#include "glass/FrameHold.h"

int frameHolds = 0;
