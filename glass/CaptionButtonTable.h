// The caption buttons, one row each: where the button sits on the top edge,
// its face and glow skin files, what of the window's style shows and enables
// it, and the window command it stands for. Every loop and index over the
// buttons reads this table; a new button is a row here plus its skin files.
#pragma once

#include <cstdint>

#include "glass/FrameGeometry.h"
#include "glass/WindowStyle.h"

namespace tarnwell {

// Window commands (WM_SYSCOMMAND) as the platform numbers them.
constexpr uint32_t kCommandClose = 0xF060;     // SC_CLOSE
constexpr uint32_t kCommandMinimise = 0xF020;  // SC_MINIMIZE
constexpr uint32_t kCommandMaximise = 0xF030;  // SC_MAXIMIZE
constexpr uint32_t kCommandRestore = 0xF120;   // SC_RESTORE

struct CaptionButtonRow {
    // Relative to the right end of the top edge picture.
    ButtonShape shape;
    // Sprite strips (normal, hot, pressed side by side) under the skin folder:
    // the face, and the face while the window is maximised (the same file
    // where the button does not change).
    const wchar_t* face;
    const wchar_t* maximisedFace;
    // The glow shown around the button under the pointer.
    const wchar_t* glow;
    // The ability that lets the button work. A box button (minimise,
    // maximise) shows whenever the window has any box, greyed when its own is
    // missing; a button that is not a box shows with the window menu alone.
    bool WindowAbilities::*enabledBy;
    bool box;
    // The command, and the one it becomes while the window is maximised.
    uint32_t command;
    uint32_t maximisedCommand;
};

// Side by side from the left: minimise, maximise/restore, close. Neighbours touch
// in one column (the hit test includes both ends).
inline constexpr CaptionButtonRow kCaptionButtons[kButtonCount] = {
    // ButtonClose
    {{-59, 13, 43, 16}, L"Close.tmg", L"Close.tmg", L"CloseOverlay.tmg", &WindowAbilities::closeEnabled, false,
     kCommandClose, kCommandClose},
    // ButtonMinimise
    {{-113, 13, 28, 16}, L"Min.tmg", L"Min.tmg", L"MinOverlay.tmg", &WindowAbilities::minimiseBox, true,
     kCommandMinimise, kCommandMinimise},
    // ButtonMaximise
    {{-85, 13, 26, 16}, L"Max.tmg", L"Restore.tmg", L"MaxOverlay.tmg", &WindowAbilities::maximiseBox, true,
     kCommandMaximise, kCommandRestore},
};

}  // namespace tarnwell
