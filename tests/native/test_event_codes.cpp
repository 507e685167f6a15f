#include <doctest/doctest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "hook/EventCodes.h"
#include "hook/FrameMessages.h"

using namespace tarnwell;

// Message numbers, flags, styles and codes below are written as the platform
// and the program's protocol number them, not through the constants of the
// code under test, so a wrong constant fails here as well as a wrong branch.

namespace {

const int32_t kNone = -1;  // no event is reported

// Every code of the protocol, as both deliverables number it.
const std::set<int32_t> kProtocolCodes = {2, 3, 5, 6, 12, 15, 24, 71, 133, 134, 1130, 1131, 1132, 1133};

int32_t numberOf(std::optional<EventCode> code)
{
    return code ? wireCode(*code) : kNone;
}

const uint32_t kSwpHide = 0x0080;
const uint32_t kSwpShow = 0x0040;
// Flags a real WM_WINDOWPOSCHANGED carries besides show/hide:
// SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED
// | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING.
const uint32_t kOtherSwp = 0x0001 | 0x0002 | 0x0004 | 0x0010 | 0x0020 | 0x0200 | 0x0400;

}  // namespace

TEST_CASE("event code of each sent message") {
    struct Row {
        const char* what;
        uint32_t message;
        uintptr_t wParam;
        uint32_t windowPosFlags;
        int32_t code;
    };
    const Row rows[] = {
        {"WM_DESTROY", 2, 0, 0, 2},
        {"WM_MOVE", 3, 0, 0, 3},
        {"WM_SIZE SIZE_MAXIMIZED", 5, 2, 0, 1131},
        {"WM_SIZE SIZE_RESTORED", 5, 0, 0, 1132},
        {"WM_SIZE SIZE_MINIMIZED", 5, 1, 0, 1133},
        {"WM_SIZE SIZE_MAXSHOW: another window restored", 5, 3, 0, 5},
        {"WM_SIZE SIZE_MAXHIDE: another window maximised", 5, 4, 0, 5},
        {"WM_SIZE with a kind the platform does not define", 5, 7, 0, 5},
        {"WM_ACTIVATE", 6, 1, 0, 6},
        {"WM_SETTEXT", 12, 0, 0, 12},
        {"WM_PAINT", 15, 0, 0, 15},
        {"WM_SHOWWINDOW 1: being shown", 24, 1, 0, 24},
        {"WM_SHOWWINDOW 0: being hidden", 24, 0, 0, 1130},
        {"WM_SHOWWINDOW 2: only exactly 1 is shown", 24, 2, 0, 1130},
        {"WM_SHOWWINDOW all bits set: only exactly 1 is shown", 24, ~uintptr_t{0}, 0, 1130},
        {"WM_SHOWWINDOW 1 with the top bit set: not exactly 1", 24, uintptr_t{1} << (sizeof(uintptr_t) * 8 - 1) | 1,
         0, 1130},
        {"WM_WINDOWPOSCHANGED SWP_HIDEWINDOW", 71, 0, kSwpHide, 1130},
        {"WM_WINDOWPOSCHANGED SWP_SHOWWINDOW", 71, 0, kSwpShow, 24},
        {"WM_WINDOWPOSCHANGED both flags: hiding wins", 71, 0, kSwpHide | kSwpShow, 1130},
        {"WM_WINDOWPOSCHANGED neither flag", 71, 0, 0, 71},
        {"WM_WINDOWPOSCHANGED other flags around SWP_HIDEWINDOW", 71, 0, kOtherSwp | kSwpHide, 1130},
        {"WM_WINDOWPOSCHANGED other flags around SWP_SHOWWINDOW", 71, 0, kOtherSwp | kSwpShow, 24},
        {"WM_WINDOWPOSCHANGED other flags, neither show nor hide", 71, 0, kOtherSwp, 71},
        {"WM_WINDOWPOSCHANGED wParam is not looked at", 71, 1, 0, 71},
        {"WM_NCPAINT", 133, 1, 0, 133},
        {"WM_NCACTIVATE", 134, 1, 0, 134},
        // The flags belong to WM_WINDOWPOSCHANGED alone.
        {"WM_SHOWWINDOW 1 ignores a hide flag", 24, 1, kSwpHide, 24},
        {"WM_SIZE SIZE_RESTORED ignores a show flag", 5, 0, kSwpShow, 1132},
        {"WM_MOVE ignores a hide flag", 3, 0, kSwpHide, 3},
        // Not reported: the program's own two messages, so handling an event
        // cannot report itself, and the event codes used as message numbers.
        {"WM_FRAME_EVENT", 1129, 0, 0, kNone},
        {"WM_FRAME_CLIP CLIP_CAPTION request", 1315, 0, 0, kNone},
        {"message 1130 (a code, not a message)", 1130, 0, 0, kNone},
        {"message 1131", 1131, 2, 0, kNone},
        {"message 1132", 1132, 0, 0, kNone},
        {"message 1133", 1133, 1, 0, kNone},
        // Not reported: other messages, among them every neighbour of a
        // reported number and the ones sent around the reported ones.
        {"WM_NULL", 0, 0, 0, kNone},
        {"WM_CREATE", 1, 0, 0, kNone},
        {"message 4", 4, 0, 0, kNone},
        {"WM_SETFOCUS", 7, 0, 0, kNone},
        {"WM_GETTEXT", 13, 0, 0, kNone},
        {"WM_CLOSE", 16, 0, 0, kNone},
        {"message 23", 23, 1, 0, kNone},
        {"WM_WININICHANGE", 26, 0, 0, kNone},
        {"WM_WINDOWPOSCHANGING with SWP_SHOWWINDOW", 70, 0, kSwpShow, kNone},
        {"WM_WINDOWPOSCHANGING with SWP_HIDEWINDOW", 70, 0, kSwpHide, kNone},
        {"message 72", 72, 0, kSwpHide, kNone},
        {"WM_NCDESTROY", 130, 0, 0, kNone},
        {"WM_NCHITTEST", 132, 0, 0, kNone},
        {"WM_SYNCPAINT", 136, 0, 0, kNone},
        {"WM_MOUSEMOVE", 0x0200, 0, 0, kNone},
        {"WM_USER", 1024, 0, 0, kNone},
        {"a registered message", 0xC123, 0, 0, kNone},
        // Only the full number counts, not its low bits.
        {"WM_DESTROY's number plus 0x10000", 0x10002, 0, 0, kNone},
        {"WM_WINDOWPOSCHANGED's number plus 0x10000", 0x10047, 0, kSwpShow, kNone},
        {"WM_SHOWWINDOW's number plus 0x100", 0x0118, 1, 0, kNone},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.what));
        CHECK(numberOf(EventCodeFor(r.message, r.wParam, r.windowPosFlags)) == r.code);
    }
}

TEST_CASE("message numbers and codes both deliverables share") {
    CHECK(WM_FRAME_EVENT == 1129u);
    CHECK(WM_FRAME_CLIP == 1315u);
    CHECK(CLIP_CAPTION == 151314);
    CHECK(UNCLIP_CAPTION == 151315);
    // The program reacts to these codes by name; each must be the code the
    // hook sends, and the number must come back as the same code.
    struct Row {
        const char* what;
        EventCode named;
        int32_t code;
    };
    const Row rows[] = {
        {"Destroy", EventCode::Destroy, 2},         {"Move", EventCode::Move, 3},
        {"SizeOther", EventCode::SizeOther, 5},     {"Activate", EventCode::Activate, 6},
        {"SetText", EventCode::SetText, 12},        {"Paint", EventCode::Paint, 15},
        {"Shown", EventCode::Shown, 24},            {"PosChanged", EventCode::PosChanged, 71},
        {"NcPaint", EventCode::NcPaint, 133},       {"NcActivate", EventCode::NcActivate, 134},
        {"Hidden", EventCode::Hidden, 1130},        {"Maximized", EventCode::Maximized, 1131},
        {"Restored", EventCode::Restored, 1132},    {"Minimized", EventCode::Minimized, 1133},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.what));
        CHECK(wireCode(r.named) == r.code);
        CHECK(eventCodeFromWire(r.code) == r.named);
    }
    CHECK(std::string(kControlWindowClass) == "TZephlux");
}


TEST_CASE("the table holds every code of the protocol once, and the program takes no other number")
{
    std::set<int32_t> listed;
    for (const EventRow& row : kEventTable) {
        CAPTURE(wireCode(row.code));
        CHECK(listed.insert(wireCode(row.code)).second);  // once
    }
    CHECK(listed == kProtocolCodes);

    // A number no hook sends, from a foreign sender, is no code: among them the
    // program's own message numbers, the clip requests, the neighbours of every
    // code and the ends of the range.
    std::set<int32_t> numbers = {INT32_MIN, INT32_MIN + 2, -2, -1, 1129, 1315, 151314, 151315, 0x10002, INT32_MAX};
    for (int32_t n = -16; n <= 2048; ++n) numbers.insert(n);
    for (const int32_t number : numbers) {
        CAPTURE(number);
        const std::optional<EventCode> code = eventCodeFromWire(number);
        CHECK(code.has_value() == (kProtocolCodes.count(number) == 1));
        if (code) CHECK(wireCode(*code) == number);
    }

    // The hook's translation sends every code, and every code it sends has
    // its row: a code added to the translation and left out of the table
    // fails here.
    std::set<int32_t> sent;
    const uintptr_t wParams[] = {0, 1, 2, 3, 4, 7, ~uintptr_t{0}};
    const uint32_t flags[] = {0, kSwpHide, kSwpShow, kSwpHide | kSwpShow, kOtherSwp};
    for (uint32_t message = 0; message < 0x10200; ++message)
        for (const uintptr_t wParam : wParams)
            for (const uint32_t f : flags)
                if (const std::optional<EventCode> code = EventCodeFor(message, wParam, f)) sent.insert(wireCode(*code));
    CHECK(sent == kProtocolCodes);
    for (const int32_t number : sent) {
        CAPTURE(number);
        CHECK(eventCodeFromWire(number).has_value());
    }
}

TEST_CASE("what each code means to the program")
{
    // Event codes are written as the program's protocol numbers them. screen:
    // which title glass the report may have made out of date; kept: handled
    // after the report in hand when it arrives during one; activation: the
    // window in front may have changed; appears: shown, hidden or destroyed
    // (where it was before lay off the screen); gone: its place is forgotten.
    using S = ScreenChange;
    using F = FrameStep;
    struct Row {
        const char* what;
        int32_t code;
        ScreenChange screen;
        FrameStep step;
        bool kept, activation, appears, gone;
    };
    const Row rows[] = {
        {"destroyed: prunes", 2, S::Anywhere, F::Prune, true, false, true, true},
        {"moved (WM_MOVE)", 3, S::Anywhere, F::None, false, false, false, false},
        {"another window maximised or restored", 5, S::Anywhere, F::None, false, false, false, false},
        {"activated: draws nothing itself", 6, S::None, F::None, false, true, false, false},
        {"caption text set: drawn in the caption, read by the frame", 12, S::InWindow, F::Retitle, true, false, false,
         false},
        {"paint", 15, S::InWindow, F::None, false, false, false, false},
        {"shown: decorated", 24, S::Anywhere, F::Decorate, true, false, true, false},
        {"position, size or z-order changed: laid out", 71, S::Anywhere, F::LayOut, true, false, false, false},
        {"frame paint", 133, S::InWindow, F::None, false, false, false, false},
        {"caption activation: drawn in the caption", 134, S::InWindow, F::None, false, true, false, false},
        {"hidden: kept for the prune", 1130, S::Anywhere, F::None, true, false, true, false},
        {"maximised", 1131, S::Anywhere, F::None, false, false, false, false},
        {"resized or restored", 1132, S::Anywhere, F::None, false, false, false, false},
        {"minimised", 1133, S::Anywhere, F::None, false, false, false, false},
    };
    for (const Row& r : rows) {
        const std::string what = r.what;
        CAPTURE(what);
        const std::optional<EventCode> code = eventCodeFromWire(r.code);
        REQUIRE(code.has_value());
        const EventTraits t = eventTraits(*code);
        CHECK(t.change == r.screen);
        CHECK(t.step == r.step);
        CHECK(t.keptWhileBusy() == r.kept);
        CHECK(t.activation() == r.activation);
        CHECK(t.appearsOrGoes() == r.appears);
        CHECK(t.windowGone() == r.gone);
    }
    // What a number without a code asks for (as the program takes it): nothing.
    CHECK(kNoTraits.change == S::None);
    CHECK(kNoTraits.step == F::None);
    CHECK(kNoTraits.flags == 0);
}
