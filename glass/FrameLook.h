// The two looks of a frame. The active look, while the frame's window is the
// foreground window, is the frame as its skins draw it. The inactive look is
// paler and more see-through, and its caption buttons show a faded face
// derived from their sprites, so that the eye finds the active window at once.
// Plain values and pixel maths on premultiplied 0xAARRGGBB pixels.
#pragma once

#include <cstdint>

#include "glass/CaptionButtons.h"
#include "glass/Compose.h"
#include "glass/FrameGeometry.h"

namespace tarnwell {

// Constant opacity laid over each pixel's own: that of the four edges (the
// blend of their per-pixel update) and that of the title glass (the title
// panel's layered opacity). The glow of a hot button keeps full opacity in
// either look.
struct FrameOpacity {
    uint8_t edges, glass;
};
inline constexpr FrameOpacity kActiveOpacity{255, 255};
inline constexpr FrameOpacity kInactiveOpacity{184, 150};

constexpr FrameOpacity frameOpacity(bool active) { return active ? kActiveOpacity : kInactiveOpacity; }

// Where a screen copy shows the frame's own windows, the title panel is shown
// at no more than this, so that what lies behind it shows through enough to
// be solved for (glass/GlassRecovery.h); the glass it shows is made so that
// the screen looks as the look's own opacity would.
inline constexpr uint8_t kRecoveringGlassOpacity = 217;

// The title panel's layered opacity: the look's, or no more than
// kRecoveringGlassOpacity where the glass recovers what lies behind it.
constexpr uint8_t shownGlassOpacity(bool active, bool recovering)
{
    const uint8_t look = frameOpacity(active).glass;
    return recovering && look > kRecoveringGlassOpacity ? kRecoveringGlassOpacity : look;
}

// A caption button shows its faded face on an inactive frame while it is in
// its normal state. Under the pointer it shows its own hot face (the close
// button red) and its glow, pressed its pressed face, as on an active frame.
constexpr bool fadedFace(bool active, ButtonState state) { return !active && state == ButtonNormal; }

// One pixel of a button face faded: its colour drawn most of the way to its
// own grey, then the whole pixel made more see-through. Premultiplied in and
// out: no colour byte exceeds the alpha of the result.
uint32_t fadedPixel(uint32_t premultiplied);

// Fades the pixels of box on surface (the part of it that lies on the surface).
void fadeFace(PixelRows surface, const Placement& box);

// One pixel of the face of a button the window's style disables (a missing
// minimise or maximise box, a close the window does not allow): all grey and
// fainter than a faded face, so that it reads as there but out of use in
// either look. Premultiplied in and out.
uint32_t disabledPixel(uint32_t premultiplied);

// The disabled face over box on surface, drawn from the button's normal face.
void disableFace(PixelRows surface, const Placement& box);

}  // namespace tarnwell
