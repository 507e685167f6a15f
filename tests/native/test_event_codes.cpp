#include <doctest/doctest.h>

#include <cstdint>
#include <string>

#include "hook/EventCodes.h"
#include "hook/FrameMessages.h"

using namespace tarnwell;

// Message numbers, flags, styles and codes below are written as the platform
// and the program's protocol number them, not through the constants of the
// code under test, so a wrong constant fails here as well as a wrong branch.

namespace {

const int32_t kNone = -1;  // no event is reported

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
        CHECK(EventCodeFor(r.message, r.wParam, r.windowPosFlags) == r.code);
    }
}

TEST_CASE("message numbers and codes both deliverables share") {
    CHECK(WM_FRAME_EVENT == 1129u);
    CHECK(WM_FRAME_CLIP == 1315u);
    CHECK(CLIP_CAPTION == 151314);
    CHECK(UNCLIP_CAPTION == 151315);
    CHECK(kNoEvent == kNone);
    // The program reacts to these codes by name; each must be the code the
    // hook sends.
    struct Row {
        const char* what;
        int32_t named, code;
    };
    const Row rows[] = {
        {"EVENT_DESTROY", EVENT_DESTROY, 2},         {"EVENT_MOVE", EVENT_MOVE, 3},
        {"EVENT_SIZE_OTHER", EVENT_SIZE_OTHER, 5},   {"EVENT_ACTIVATE", EVENT_ACTIVATE, 6},
        {"EVENT_SETTEXT", EVENT_SETTEXT, 12},        {"EVENT_PAINT", EVENT_PAINT, 15},
        {"EVENT_SHOWN", EVENT_SHOWN, 24},            {"EVENT_POSCHANGED", EVENT_POSCHANGED, 71},
        {"EVENT_NCPAINT", EVENT_NCPAINT, 133},       {"EVENT_NCACTIVATE", EVENT_NCACTIVATE, 134},
        {"EVENT_HIDDEN", EVENT_HIDDEN, 1130},        {"EVENT_MAXIMIZED", EVENT_MAXIMIZED, 1131},
        {"EVENT_RESTORED", EVENT_RESTORED, 1132},    {"EVENT_MINIMIZED", EVENT_MINIMIZED, 1133},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.what));
        CHECK(r.named == r.code);
    }
    CHECK(std::string(kControlWindowClass) == "TZephlux");
}

TEST_CASE("full caption: both bits of WS_CAPTION") {
    const uint32_t border = 0x00800000, dlgFrame = 0x00400000;
    // WS_OVERLAPPEDWINDOW without its caption; WS_CHILD | WS_VISIBLE |
    // WS_CLIPSIBLINGS; every bit but the two.
    const uint32_t around[] = {0x000F0000, 0x56000000, ~(border | dlgFrame)};
    struct Row {
        const char* what;
        uint32_t bits;
        bool caption;
    };
    const Row rows[] = {
        {"WS_BORDER and WS_DLGFRAME", border | dlgFrame, true},
        {"WS_BORDER alone: a thin border, no caption", border, false},
        {"WS_DLGFRAME alone", dlgFrame, false},
        {"neither", 0, false},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.what));
        CHECK(HasCaption(r.bits) == r.caption);
        for (const uint32_t other : around) {
            CAPTURE(other);
            CHECK(HasCaption(r.bits | other) == r.caption);
        }
    }
}

TEST_CASE("rectangle that cuts the caption away") {
    struct Row {
        const char* what;
        int32_t width, height, captionHeight, edgeWidth;
        ClipRect rect;
    };
    const Row rows[] = {
        {"300 x 200, caption 25, edge 2", 300, 200, 25, 2, {1, 29, 298, 199}},
        {"another caption and edge: both go into the top", 640, 480, 18, 3, {1, 23, 638, 479}},
        // Smaller than caption and borders: the rule is applied as it stands,
        // which leaves an empty or inverted rectangle (top below bottom, or
        // left right of right) rather than one clamped into the window.
        {"height exactly reaching the clip top", 300, 30, 25, 2, {1, 29, 298, 29}},
        {"shorter than the caption", 300, 20, 25, 2, {1, 29, 298, 19}},
        {"three wide: no column left", 3, 200, 25, 2, {1, 29, 1, 199}},
        {"one by one", 1, 1, 25, 2, {1, 29, -1, 0}},
        {"zero by zero", 0, 0, 25, 2, {1, 29, -2, -1}},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.what));
        const ClipRect c = CaptionClipRect(r.width, r.height, r.captionHeight, r.edgeWidth);
        CHECK(c.left == r.rect.left);
        CHECK(c.top == r.rect.top);
        CHECK(c.right == r.rect.right);
        CHECK(c.bottom == r.rect.bottom);
    }
}

TEST_CASE("rectangle that cuts the window at its measured lines") {
    // Lines as Wine measures them: caption 19 / frame 4 (default), caption 35 /
    // frame 11 (CaptionHeight -510, BorderWidth -120), caption 24 / frame 4
    // (120 dpi). A restored window keeps 3 columns of its left border, 2 of its
    // right and 3 rows of its bottom one, whatever their width; a maximised one
    // keeps its client part only.
    struct Row {
        const char* what;
        int32_t width, height, line, border;
        bool maximised;
        ClipRect rect;
    };
    const Row rows[] = {
        {"default metrics, restored", 500, 350, 4 + 19, 4, false, {1, 23, 498, 349}},
        {"caption 35, border 11, restored", 500, 350, 11 + 35, 11, false, {8, 46, 491, 342}},
        {"120 dpi, restored", 500, 350, 4 + 24, 4, false, {1, 28, 498, 349}},
        {"a border thinner than 4 keeps the default margins", 500, 350, 3 + 19, 3, false, {1, 22, 498, 349}},
        {"default metrics, maximised on 1280 x 1024", 1288, 1032, 23, 4, true, {4, 23, 1284, 1028}},
        {"caption 35, border 11, maximised", 1302, 1046, 46, 11, true, {11, 46, 1291, 1035}},
    };
    for (const Row& r : rows) {
        INFO(std::string(r.what));
        const ClipRect c = WindowCutRect(r.width, r.height, r.line, r.border, r.maximised);
        CHECK(c.left == r.rect.left);
        CHECK(c.top == r.rect.top);
        CHECK(c.right == r.rect.right);
        CHECK(c.bottom == r.rect.bottom);
    }
    // Under the default metrics and at 120 dpi (frame 4, edge 2) the measured
    // line is the design's sum, and the cut is the design's.
    struct Metrics { int32_t caption, frame; };
    for (const Metrics m : {Metrics{19, 4}, Metrics{24, 4}, Metrics{26, 4}}) {
        CAPTURE(m.caption);
        const ClipRect measured = WindowCutRect(300, 200, m.frame + m.caption, m.frame, false);
        const ClipRect summed = CaptionClipRect(300, 200, m.caption, 2);
        CHECK(measured.left == summed.left);
        CHECK(measured.top == summed.top);
        CHECK(measured.right == summed.right);
        CHECK(measured.bottom == summed.bottom);
    }
}
