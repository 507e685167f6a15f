// The caption cut: whether a window has a full caption, and the window region
// that cuts the caption away. The hook sets the region inside the window's
// thread; the frame is laid around what it leaves showing.
#pragma once

#include <cstdint>

namespace tarnwell {

// Window style bits the cut looks at (the platform's values).
constexpr uint32_t kStyleBorder = 0x00800000;
constexpr uint32_t kStyleDlgFrame = 0x00400000;
constexpr uint32_t kStyleCaption = kStyleBorder | kStyleDlgFrame;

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
