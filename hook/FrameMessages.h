// The two private messages between Tarnwell.exe and tarnwell.dll, with their
// codes. Both deliverables include this one definition. Platform-free: the
// numbers are plain constants so the native tests can use them as well.
#pragma once

#include <cstdint>

namespace tarnwell {

constexpr uint32_t kWmUser = 1024;

// Hook procedure -> control window: wParam the window that received the
// reported message, lParam the event code.
constexpr uint32_t WM_FRAME_EVENT = kWmUser + 105;  // 1129
// Program -> decorated window, acted on by the hook inside that window's
// thread: wParam the destination window itself, lParam a request code.
constexpr uint32_t WM_FRAME_CLIP = kWmUser + 291;   // 1315

// Request codes of WM_FRAME_CLIP.
constexpr intptr_t CLIP_CAPTION = 151314;
constexpr intptr_t UNCLIP_CAPTION = 151315;

// Event codes of WM_FRAME_EVENT. Most are the reported message's own number;
// hiding and the three kinds of resize have codes of their own.
constexpr int32_t EVENT_DESTROY = 2;          // WM_DESTROY
constexpr int32_t EVENT_MOVE = 3;             // WM_MOVE
constexpr int32_t EVENT_SIZE_OTHER = 5;       // WM_SIZE for another window's maximise/restore
constexpr int32_t EVENT_ACTIVATE = 6;         // WM_ACTIVATE
constexpr int32_t EVENT_SETTEXT = 12;         // WM_SETTEXT
constexpr int32_t EVENT_PAINT = 15;           // WM_PAINT
constexpr int32_t EVENT_SHOWN = 24;           // WM_SHOWWINDOW(1) or WM_WINDOWPOSCHANGED with SWP_SHOWWINDOW
constexpr int32_t EVENT_POSCHANGED = 71;      // WM_WINDOWPOSCHANGED, neither show nor hide
constexpr int32_t EVENT_NCPAINT = 133;        // WM_NCPAINT
constexpr int32_t EVENT_NCACTIVATE = 134;     // WM_NCACTIVATE
constexpr int32_t EVENT_HIDDEN = kWmUser + 106;     // 1130
constexpr int32_t EVENT_MAXIMIZED = kWmUser + 107;  // 1131
constexpr int32_t EVENT_RESTORED = kWmUser + 108;   // 1132
constexpr int32_t EVENT_MINIMIZED = kWmUser + 109;  // 1133

// Window class of the control window, by which the hook library finds it.
constexpr const char kControlWindowClass[] = "TZephlux";

}  // namespace tarnwell
