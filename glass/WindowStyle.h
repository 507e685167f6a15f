// What a decorated window's style allows its frame, as Windows XP's own
// caption allows it: which caption buttons show and which of them work,
// whether the edges resize it, whether the title maximises it, and the states
// of its window menu's items. Plain values from the window's style bits.
#pragma once

#include <cstdint>

#include "glass/FrameGeometry.h"

namespace tarnwell {

// Style bits (GWL_STYLE) and class style bits as the platform defines them.
constexpr uint32_t kStyleMaximized = 0x01000000;
constexpr uint32_t kStyleMinimized = 0x20000000;
constexpr uint32_t kStyleSysMenu = 0x00080000;
constexpr uint32_t kStyleThickFrame = 0x00040000;
constexpr uint32_t kStyleMinimizeBox = 0x00020000;
constexpr uint32_t kStyleMaximizeBox = 0x00010000;
constexpr uint32_t kStyleDisabled = 0x08000000;
constexpr uint32_t kClassNoClose = 0x0200;

struct WindowAbilities {
    bool systemMenu;   // the caption has buttons at all
    bool minimiseBox;
    bool maximiseBox;
    bool closeEnabled;  // neither the class nor the window menu has disabled close
    bool resizable;     // a sizing border
    bool enabled;       // takes input: no modal dialog of its own is up
    bool maximised;
    bool minimised;
};

// closeGrayed: the window's own window menu shows its close item disabled
// (false where that menu cannot be read).
WindowAbilities abilitiesOf(uint32_t style, uint32_t classStyle, bool closeGrayed);

// Caption buttons by index (kCaptionButtons). No system menu: none. A system
// menu without any box: close alone, at its own place. One box or more: every
// box button shown, a missing box's button disabled. Close shows with a system
// menu, disabled when close is.
struct CaptionButtonSet {
    bool shown[kButtonCount];
    bool enabled[kButtonCount];
};
CaptionButtonSet captionButtonsFor(const WindowAbilities&);

// What the frame may do to the window. A disabled window takes nothing.
bool mayMaximise(const WindowAbilities&);  // the maximise/restore button, and a double-click on the title
bool mayMinimise(const WindowAbilities&);
bool mayClose(const WindowAbilities&);
bool mayResize(const WindowAbilities&);  // the edges, and the top rows of the title

// The window menu's items, enabled or grayed, as Windows shows them for the
// window now.
struct WindowMenuStates {
    bool restore, move, size, minimise, maximise, close;
};
WindowMenuStates windowMenuStates(const WindowAbilities&);

}  // namespace tarnwell
