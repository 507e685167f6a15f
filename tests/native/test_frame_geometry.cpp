#include <doctest/doctest.h>

#include <vector>

#include "glass/FrameGeometry.h"

using namespace tarnwell;

namespace tarnwell {
// Found by argument-dependent lookup from inside the test macros.
static bool operator==(const Placement& a, const Placement& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace tarnwell

namespace {

std::vector<int32_t> tiles(const ComposeLayout& c) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < c.tileCount; ++i) out.push_back(tilePosition(c, i));
    return out;
}

const IntRect kExampleWindow{100, 100, 900, 700};
const int32_t kExampleH = 29;

}  // namespace

namespace doctest {
template <> struct StringMaker<Placement> {
    static String convert(const Placement& p) {
        return String("(") + toString(p.x) + ", " + toString(p.y) + ", " + toString(p.width) + " x " +
               toString(p.height) + ")";
    }
};
}  // namespace doctest

TEST_CASE("caption height from the system metrics") {
    CHECK(captionHeightFrom(26, 2) == 29);
    CHECK(captionHeightFrom(18, 2) == 21);
    CHECK(captionHeightFrom(19, 2) == 22);
}

TEST_CASE("slice and button tables give the artwork's lengths") {
    struct Row { int edge; int32_t start, tile, end, thickness; };
    const Row rows[] = {
        {EdgeTop, 40, 660, 121, 40},
        {EdgeLeft, 20, 532, 20, 20},
        {EdgeBottom, 40, 660, 121, 20},
        {EdgeRight, 20, 532, 20, 20},
    };
    for (const Row& r : rows) {
        CAPTURE(r.edge);
        const bool horizontal = r.edge == EdgeTop || r.edge == EdgeBottom;
        auto along = [&](const IntRect& s) { return horizontal ? rectWidth(s) : rectHeight(s); };
        auto across = [&](const IntRect& s) { return horizontal ? rectHeight(s) : rectWidth(s); };
        CHECK(along(kSkinSlices[r.edge][SliceStartCap]) == r.start);
        CHECK(along(kSkinSlices[r.edge][SliceMiddleTile]) == r.tile);
        CHECK(along(kSkinSlices[r.edge][SliceEndCap]) == r.end);
        for (int s = 0; s < 3; ++s) CHECK(across(kSkinSlices[r.edge][s]) == r.thickness);
    }
    // Minimise, maximise/restore and close side by side, from w - 113 to w - 17.
    const int32_t w = 1000;
    CHECK(buttonDrawRect(kButtonShapes[ButtonMinimise], w, 0) == Placement{w - 113, 13, 28, 16});
    CHECK(buttonDrawRect(kButtonShapes[ButtonMaximise], w, 0) == Placement{w - 85, 13, 26, 16});
    CHECK(buttonDrawRect(kButtonShapes[ButtonClose], w, 0) == Placement{w - 59, 13, 43, 16});
}

TEST_CASE("frame windows around (100,100)-(900,700) with caption height 29") {
    struct Row { const char* window; Placement actual, expected; };
    const Row rows[] = {
        {"top", edgePlacement(EdgeTop, kExampleWindow, kExampleH, kSkinSlices), {83, 91, 834, 40}},
        {"left", edgePlacement(EdgeLeft, kExampleWindow, kExampleH, kSkinSlices), {87, 130, 20, 569}},
        {"bottom", edgePlacement(EdgeBottom, kExampleWindow, kExampleH, kSkinSlices), {82, 696, 834, 20}},
        {"right", edgePlacement(EdgeRight, kExampleWindow, kExampleH, kSkinSlices), {893, 130, 20, 569}},
        {"title panel", titlePanelPlacement(kExampleWindow, kExampleH, kSkinSlices), {100, 104, 804, 29}},
    };
    for (const Row& r : rows) {
        CAPTURE(r.window);
        CHECK(r.actual == r.expected);
    }
}

TEST_CASE("edge composition of the example window") {
    struct Row {
        int edge;
        int32_t surfaceWidth, surfaceHeight, length, tileStep;
        std::vector<int32_t> tiles;
        int32_t endCapPos;
    };
    const Row rows[] = {
        {EdgeTop, 835, 41, 834, 660, {0, 660}, 713},
        {EdgeLeft, 21, 570, 569, 532, {0, 532}, 549},
        {EdgeBottom, 835, 21, 834, 660, {0, 660}, 713},
        {EdgeRight, 21, 570, 569, 532, {0, 532}, 549},
    };
    for (const Row& r : rows) {
        CAPTURE(r.edge);
        const Placement e = edgePlacement(r.edge, kExampleWindow, kExampleH, kSkinSlices);
        const ComposeLayout c = composeLayout(r.edge, e, kSkinSlices);
        CHECK(c.surfaceWidth == r.surfaceWidth);
        CHECK(c.surfaceHeight == r.surfaceHeight);
        CHECK(c.length == r.length);
        CHECK(c.tileStep == r.tileStep);
        CHECK(tiles(c) == r.tiles);
        CHECK(c.endCapPos == r.endCapPos);
    }
}

TEST_CASE("caption buttons and glow on the example's top edge") {
    const Placement top = edgePlacement(EdgeTop, kExampleWindow, kExampleH, kSkinSlices);
    const ComposeLayout c = composeLayout(EdgeTop, top, kSkinSlices);
    // The buttons' base is the surface width, one more than the edge window.
    const int32_t left = c.surfaceWidth, baseTop = 0;
    REQUIRE(left == 835);

    struct Row { int button; int32_t x, lastX; };
    const Row rows[] = {
        {ButtonMinimise, 722, 749},
        {ButtonMaximise, 750, 775},
        {ButtonClose, 776, 818},
    };
    for (const Row& r : rows) {
        CAPTURE(r.button);
        const Placement b = buttonDrawRect(kButtonShapes[r.button], left, baseTop);
        CHECK(b.x == r.x);
        CHECK(b.x + b.width - 1 == r.lastX);
        CHECK(b.y == 13);
        CHECK(b.y + b.height - 1 == 28);
    }

    // The close glow, of whatever size its image has, 10 px left of and 9 px above
    // the button on the screen.
    CHECK(glowPlacement(kButtonShapes[ButtonClose], top.x, top.y, c.surfaceWidth, 63, 34) ==
          Placement{849, 95, 63, 34});
    CHECK(glowPlacement(kButtonShapes[ButtonMinimise], top.x, top.y, c.surfaceWidth, 48, 34) ==
          Placement{83 + 722 - 10, 95, 48, 34});
}

TEST_CASE("side edges of a window too short for them") {
    // Side length = B - T - H - 2. Raw values come back; nothing is clamped here.
    struct Row {
        int32_t windowHeight;
        int32_t sideLength, surfaceHeight, tileCount, endCapPos;
    };
    const Row rows[] = {
        {kExampleH + 3, 1, 2, 1, -19},
        {kExampleH + 2, 0, 1, 0, -20},
        {kExampleH + 1, -1, 0, 0, -21},
        {0, -31, -30, 0, -51},
        {-10, -41, -40, 0, -61},
    };
    for (const Row& r : rows) {
        CAPTURE(r.windowHeight);
        const IntRect w{100, 100, 900, 100 + r.windowHeight};
        for (int edge : {EdgeLeft, EdgeRight}) {
            CAPTURE(edge);
            const Placement e = edgePlacement(edge, w, kExampleH, kSkinSlices);
            CHECK(e.y == 130);
            CHECK(e.width == 20);
            CHECK(e.height == r.sideLength);
            const ComposeLayout c = composeLayout(edge, e, kSkinSlices);
            CHECK(c.surfaceWidth == 21);
            CHECK(c.surfaceHeight == r.surfaceHeight);
            CHECK(c.length == r.sideLength);
            CHECK(c.tileCount == r.tileCount);
            CHECK(c.endCapPos == r.endCapPos);
        }
    }
    // An empty window still gets top and bottom edges of 34 px.
    const IntRect empty{50, 60, 50, 60};
    CHECK(edgePlacement(EdgeTop, empty, kExampleH, kSkinSlices) == Placement{33, 51, 34, 40});
    const ComposeLayout c = composeLayout(EdgeTop, edgePlacement(EdgeTop, empty, kExampleH, kSkinSlices), kSkinSlices);
    CHECK(c.tileCount == 1);
    CHECK(c.endCapPos == 34 - 121);
}

TEST_CASE("tile count follows the edge length") {
    struct Row { int32_t width; int32_t tileCount; };
    // Top edge width = window width + 34; a tile starts wherever p < n.
    const Row rows[] = {{660 - 34, 1}, {661 - 34, 2}, {1320 - 34, 2}, {1321 - 34, 3}};
    for (const Row& r : rows) {
        CAPTURE(r.width);
        const IntRect w{0, 0, r.width, 400};
        const ComposeLayout c = composeLayout(EdgeTop, edgePlacement(EdgeTop, w, kExampleH, kSkinSlices), kSkinSlices);
        CHECK(c.tileCount == r.tileCount);
    }
}

TEST_CASE("caption, icon and title glow where their pictures put them") {
    // On the top edge composition: the caption from (52, 17), the 16 x 16 icon
    // at (26, 16), clear of the caption and within the edge's 40 rows.
    CHECK(kCaptionOrigin.x == 52);
    CHECK(kCaptionOrigin.y == 17);
    CHECK(kIconBox == Placement{26, 16, 16, 16});
    CHECK(kIconBox.x + kIconBox.width <= kCaptionOrigin.x);
    CHECK(kIconBox.y + kIconBox.height <= rectHeight(kSkinSlices[EdgeTop][SliceStartCap]));

    // On the title glass: the black caption at (35, 4) and, in this order, its
    // white copies 3 up, 2 down, 2 left and 2 right of it.
    CHECK(kGlowTitleOrigin.x == 35);
    CHECK(kGlowTitleOrigin.y == 4);
    struct Row { int32_t x, y; };
    const Row copies[] = {{35, 1}, {35, 6}, {33, 4}, {37, 4}};
    for (int i = 0; i < 4; ++i) {
        CAPTURE(i);
        CHECK(kGlowTitleOrigin.x + kGlowTitleHalo[i].x == copies[i].x);
        CHECK(kGlowTitleOrigin.y + kGlowTitleHalo[i].y == copies[i].y);
    }
}
