/*
 * Maps a sent message to at most one event code from its arguments alone; a message without a code
 * goes unreported by the hook.
 */
#include "hook/EventCodes.h"

namespace tarnwell {

std::optional<EventCode> EventCodeFor(uint32_t message, uintptr_t wParam, uint32_t windowPosFlags)
{
    switch (message) {
    case kMsgDestroy: return EventCode::Destroy;
    case kMsgMove: return EventCode::Move;
    case kMsgActivate: return EventCode::Activate;
    case kMsgSetText: return EventCode::SetText;
    case kMsgPaint: return EventCode::Paint;
    case kMsgNcPaint: return EventCode::NcPaint;
    case kMsgNcActivate: return EventCode::NcActivate;
    case kMsgSize:
        switch (wParam) {
        case kSizeMaximized: return EventCode::Maximized;
        case kSizeRestored: return EventCode::Restored;
        case kSizeMinimized: return EventCode::Minimized;
        default: return EventCode::SizeOther;  // SIZE_MAXSHOW, SIZE_MAXHIDE
        }
    case kMsgShowWindow:
        // A single ShowWindow call can send both this message and WM_WINDOWPOSCHANGED, so one show
        // may yield Shown twice.
        return wParam == 1 ? EventCode::Shown : EventCode::Hidden;
    case kMsgWindowPosChanged:
        // Hiding wins when both flags are set.
        if (windowPosFlags & kSwpHideWindow) return EventCode::Hidden;
        // Flags 0x0043 give Shown; 0, which the hook passes when the message carries no WINDOWPOS,
        // gives PosChanged.
        if (windowPosFlags & kSwpShowWindow) return EventCode::Shown;
        return EventCode::PosChanged;
    default:
        return std::nullopt;
    }
}

}  // namespace tarnwell
