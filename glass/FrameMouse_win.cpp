// Mouse input on the edge windows: moving and resizing the target, the
// caption buttons and the window menu.
#include "glass/FireGlass.h"

#include "glass/CaptionButtons.h"
#include "glass/TargetCalls.h"
#include "hook/FrameMessages.h"

using namespace vcl;
using namespace tarnwell;

void FireGlass::edgeMouseMove(TObject*, TShiftState, int, int) {}
void FireGlass::edgeMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void FireGlass::edgeMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
