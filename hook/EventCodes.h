// The reports of the hook: which sent messages become events (decided in the
// hook procedure without touching the system), the number each event has in
// WM_FRAME_EVENT, and what each event means to the program. One table holds
// every code with its properties: the program looks them up there and
// switches on no code of its own.
#pragma once

#include <cstdint>
#include <optional>

namespace tarnwell {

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

// Event codes of WM_FRAME_EVENT (its lParam), as both deliverables number
// them. Most are the reported message's own number; hiding and the three kinds
// of resize have codes of their own (WM_USER + 106 to 109).
enum class EventCode : int32_t {
    Destroy = 2,       // WM_DESTROY
    Move = 3,          // WM_MOVE
    SizeOther = 5,     // WM_SIZE for another window's maximise/restore
    Activate = 6,      // WM_ACTIVATE
    SetText = 12,      // WM_SETTEXT
    Paint = 15,        // WM_PAINT
    Shown = 24,        // WM_SHOWWINDOW(1) or WM_WINDOWPOSCHANGED with SWP_SHOWWINDOW
    PosChanged = 71,   // WM_WINDOWPOSCHANGED, neither show nor hide
    NcPaint = 133,     // WM_NCPAINT
    NcActivate = 134,  // WM_NCACTIVATE
    Hidden = 1130,     // WM_SHOWWINDOW(not 1) or WM_WINDOWPOSCHANGED with SWP_HIDEWINDOW
    Maximized = 1131,  // WM_SIZE SIZE_MAXIMIZED
    Restored = 1132,   // WM_SIZE SIZE_RESTORED
    Minimized = 1133,  // WM_SIZE SIZE_MINIMIZED
};

// The number a code has in WM_FRAME_EVENT.
constexpr int32_t wireCode(EventCode code) { return static_cast<int32_t>(code); }

// What a report says about the screen, for the frames' title glass.
enum class ScreenChange {
    None,      // nothing drawn, nothing moved
    InWindow,  // drawn within the reported window's rectangle
    Anywhere,  // a window appeared, went, moved, changed size or place in the z-order
};

// What the frame manager does for a report about a window with a full caption
// that is visible (one about any other window only prunes).
enum class FrameStep {
    None,
    Decorate,  // framed, if its program is chosen
    Retitle,   // its frame reads and paints the new caption
    LayOut,    // its frame is laid out anew, and every glass refreshed
    Prune,     // the frames of windows gone or hidden are removed
};

// Properties of a code besides its screen change and step.
enum EventFlag : uint8_t {
    kAppearsOrGoes = 1,  // where the window was before it was shown lay off the screen
    kWindowGone = 2,     // its place on the screen is forgotten
    kKeptWhileBusy = 4,  // arriving while another report is handled, handled after it
    kActivation = 8,     // the window in front may have changed
};

struct EventTraits {
    ScreenChange change;
    FrameStep step;
    uint8_t flags;

    constexpr bool appearsOrGoes() const { return (flags & kAppearsOrGoes) != 0; }
    constexpr bool windowGone() const { return (flags & kWindowGone) != 0; }
    constexpr bool keptWhileBusy() const { return (flags & kKeptWhileBusy) != 0; }
    constexpr bool activation() const { return (flags & kActivation) != 0; }
};

struct EventRow {
    EventCode code;
    EventTraits traits;
};

// Every code, once. The default handling of caption text and of caption
// activation draws the caption at once, without a frame-paint message of its
// own; activation itself draws nothing. A hide is kept while the manager is
// busy for the prune that follows it: a hidden window has no frame.
inline constexpr EventRow kEventTable[] = {
    {EventCode::Destroy, {ScreenChange::Anywhere, FrameStep::Prune, kAppearsOrGoes | kWindowGone | kKeptWhileBusy}},
    {EventCode::Move, {ScreenChange::Anywhere, FrameStep::None, 0}},
    {EventCode::SizeOther, {ScreenChange::Anywhere, FrameStep::None, 0}},
    {EventCode::Activate, {ScreenChange::None, FrameStep::None, kActivation}},
    {EventCode::SetText, {ScreenChange::InWindow, FrameStep::Retitle, kKeptWhileBusy}},
    {EventCode::Paint, {ScreenChange::InWindow, FrameStep::None, 0}},
    {EventCode::Shown, {ScreenChange::Anywhere, FrameStep::Decorate, kAppearsOrGoes | kKeptWhileBusy}},
    {EventCode::PosChanged, {ScreenChange::Anywhere, FrameStep::LayOut, kKeptWhileBusy}},
    {EventCode::NcPaint, {ScreenChange::InWindow, FrameStep::None, 0}},
    {EventCode::NcActivate, {ScreenChange::InWindow, FrameStep::None, kActivation}},
    {EventCode::Hidden, {ScreenChange::Anywhere, FrameStep::None, kAppearsOrGoes | kKeptWhileBusy}},
    {EventCode::Maximized, {ScreenChange::Anywhere, FrameStep::None, 0}},
    {EventCode::Restored, {ScreenChange::Anywhere, FrameStep::None, 0}},
    {EventCode::Minimized, {ScreenChange::Anywhere, FrameStep::None, 0}},
};

// What a report asks for that has no row: nothing of its own.
inline constexpr EventTraits kNoTraits{ScreenChange::None, FrameStep::None, 0};

// The code a number of WM_FRAME_EVENT stands for; none for a number the table
// does not hold (a foreign sender's).
constexpr std::optional<EventCode> eventCodeFromWire(int32_t wire)
{
    for (const EventRow& row : kEventTable)
        if (wireCode(row.code) == wire) return row.code;
    return std::nullopt;
}

// A code's properties: its row's, kNoTraits for a code left out of the table
// (which the native tests do not let pass).
constexpr EventTraits eventTraits(EventCode code)
{
    for (const EventRow& row : kEventTable)
        if (row.code == code) return row.traits;
    return kNoTraits;
}

// The code for a message sent to a window, or none. windowPosFlags is read
// only for WM_WINDOWPOSCHANGED.
std::optional<EventCode> EventCodeFor(uint32_t message, uintptr_t wParam, uint32_t windowPosFlags);

}  // namespace tarnwell
