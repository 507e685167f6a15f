// What the hook procedure decides without touching the system: which sent
// messages become events, whether a style has a full caption, and the window
// region that cuts the caption away.
#pragma once

#include <cstdint>

namespace tarnwell {

constexpr int32_t kNoEvent = -1;

// Message numbers and flags the translation looks at (the platform's values).
constexpr uint32_t kMsgDestroy = 0x0002;
constexpr uint32_t kMsgMove = 0x0003;
constexpr uint32_t kMsgSize = 0x0005;
constexpr uint32_t kMsgActivate = 0x0006;
constexpr uint32_t kMsgSetText = 0x000C;
constexpr uint32_t kMsgPaint = 0x000F;
constexpr uint32_t kMsgShowWindow = 0x0018;
constexpr uint32_t kMsgWindowPosChanged = 0x0047;
constexpr uint32_t kMsgNcPaint = 0x0085;
constexpr uint32_t kMsgNcActivate = 0x0086;
constexpr uintptr_t kSizeRestored = 0;
constexpr uintptr_t kSizeMinimized = 1;
constexpr uintptr_t kSizeMaximized = 2;
constexpr uint32_t kSwpShowWindow = 0x0040;
constexpr uint32_t kSwpHideWindow = 0x0080;
constexpr uint32_t kStyleBorder = 0x00800000;
constexpr uint32_t kStyleDlgFrame = 0x00400000;
constexpr uint32_t kStyleCaption = kStyleBorder | kStyleDlgFrame;

// The event code for a message sent to a window, or kNoEvent. windowPosFlags
// is read only for WM_WINDOWPOSCHANGED.
int32_t EventCodeFor(uint32_t message, uintptr_t wParam, uint32_t windowPosFlags);

// Both caption bits: WS_BORDER alone (a thin border) is no caption.
bool HasCaption(uint32_t style);

struct ClipRect {
    int32_t left, top, right, bottom;  // window coordinates, right and bottom exclusive
};

// One column off the left, two off the right, one row off the bottom, and
// the caption with the top border off the top.
ClipRect CaptionClipRect(int32_t width, int32_t height, int32_t captionHeight, int32_t edgeWidth);

// The region as the hook sets it, from lines measured on the window: line the
// row at which its client part (with the menu bar) begins, border the width of
// its sizing border. A restored window keeps one column of its border on the
// left, two on the right and one row at the bottom more than a border of
// kCutBorder would show, however wide its own is: under the default metrics
// this is CaptionClipRect with the system's caption height and edge width. A
// maximised window keeps only its client part: its border lies off the work
// area, and on a monitor beside it.
constexpr int32_t kCutBorder = 4;
ClipRect WindowCutRect(int32_t width, int32_t height, int32_t line, int32_t border, bool maximised);

}  // namespace tarnwell
