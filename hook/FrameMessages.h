// The two private messages between Tarnwell.exe and tarnwell.dll, with their
// codes. Both deliverables include this one definition. Platform-free: the
// numbers are plain constants so the native tests can use them as well.
#pragma once

#include <cstdint>

namespace tarnwell {

constexpr uint32_t kWmUser = 1024;

// Hook procedure -> control window: wParam the window that received the
// reported message, lParam the event code (an EventCode's number).
constexpr uint32_t WM_FRAME_EVENT = kWmUser + 105;  // 1129
// Program -> decorated window, acted on by the hook inside that window's
// thread: wParam the destination window itself, lParam a request code.
constexpr uint32_t WM_FRAME_CLIP = kWmUser + 291;   // 1315

// Request codes of WM_FRAME_CLIP.
constexpr intptr_t CLIP_CAPTION = 151314;
constexpr intptr_t UNCLIP_CAPTION = 151315;
// From tarnwell32.exe to a window of a thread it hooked, once the program is
// gone: every window of that thread whose caption was cut gets it back. Acted
// on by tarnwell32.dll only.
constexpr intptr_t GIVE_BACK_CAPTIONS = 151316;

// The event codes of WM_FRAME_EVENT, with what each means to the program:
// hook/EventCodes.h.

// Window class of the control window, by which the hook library finds it.
constexpr const char kControlWindowClass[] = "TZephlux";

}  // namespace tarnwell
