#include "hook/EventCodes.h"

#include "hook/FrameMessages.h"

namespace tarnwell {

int32_t EventCodeFor(uint32_t message, uintptr_t wParam, uint32_t windowPosFlags)
{
    switch (message) {
    case kMsgDestroy:
    case kMsgMove:
    case kMsgActivate:
    case kMsgSetText:
    case kMsgPaint:
    case kMsgNcPaint:
    case kMsgNcActivate:
        return static_cast<int32_t>(message);
    case kMsgSize:
        switch (wParam) {
        case kSizeMaximized: return EVENT_MAXIMIZED;
        case kSizeRestored: return EVENT_RESTORED;
        case kSizeMinimized: return EVENT_MINIMIZED;
        default: return EVENT_SIZE_OTHER;  // SIZE_MAXSHOW, SIZE_MAXHIDE
        }
    case kMsgShowWindow:
        return wParam == 1 ? EVENT_SHOWN : EVENT_HIDDEN;
    case kMsgWindowPosChanged:
        // Hiding wins when both flags are set.
        if (windowPosFlags & kSwpHideWindow) return EVENT_HIDDEN;
        if (windowPosFlags & kSwpShowWindow) return EVENT_SHOWN;
        return EVENT_POSCHANGED;
    default:
        return kNoEvent;
    }
}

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
    const int32_t extra = border > kCutBorder ? border - kCutBorder : 0;
    return ClipRect{1 + extra, line, width - 2 - extra, height - 1 - extra};
}

}  // namespace tarnwell
