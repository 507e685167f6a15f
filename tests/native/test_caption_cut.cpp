#include <doctest/doctest.h>

#include <cstdint>
#include <string>

#include "hook/CaptionCut.h"

using namespace tarnwell;

// Styles and sizes below are written as the platform numbers them, not
// through the constants of the code under test.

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
