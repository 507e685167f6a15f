/*
 * Tests caption bits and computes, by arithmetic alone, the rectangle of a window that stays
 * visible.
 */
#include "hook/CaptionCut.h"

namespace tarnwell {

bool HasCaption(uint32_t style)
{
    return (style & kStyleCaption) == kStyleCaption;
}

ClipRect CaptionClipRect(int32_t width, int32_t height, int32_t captionHeight, int32_t edgeWidth)
{
    return ClipRect{1, captionHeight + edgeWidth + 2, width - 2, height - 1};
}

ClipRect WindowCutRect(int32_t width, int32_t height, int32_t line, int32_t border, bool maximised)
{
    if (maximised) return ClipRect{border, line, width - border, height - border};
    // A border of 8 gives extra 4, so left is 5 and right width - 6; narrower than 4 gives 0.
    const int32_t extra = border > kCutBorder ? border - kCutBorder : 0;
    return ClipRect{1 + extra, line, width - 2 - extra, height - 1 - extra};
}

}  // namespace tarnwell
