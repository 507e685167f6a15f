/*
 * Checks with worked numbers how a frame's windows are placed around a target window and how their
 * pictures are composed. The early cases take the steps one by one: the caption height from the
 * metrics, edgePlacement() for an edge's rectangle, composeLayout() for that rectangle's surface,
 * tiles and end cap, then the buttons and glows on the top edge. Later cases hand a TargetShape to
 * frameLayout(), which yields the whole frame at once; a restored result is compared with the
 * single steps, a maximised one with its work area. The last case covers the clipping that the
 * maximised glow relies on.
 */
#include <doctest/doctest.h>

#include <vector>

#include "glass/CaptionButtonTable.h"
#include "glass/FrameGeometry.h"

using namespace tarnwell;

namespace tarnwell {
// Found by argument-dependent lookup from inside the test macros.
static bool operator==(const Placement& a, const Placement& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace tarnwell

namespace {

// Collects the start of every tile along the edge, in index order, so a whole layout compares as
// one list. A tile count of 0 gives an empty list.
std::vector<int32_t> tiles(const ComposeLayout& c) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < c.tileCount; ++i) out.push_back(tilePosition(c, i));
    return out;
}

// 800 wide and 600 high. The literal numbers in the cases below follow from this window and the
// caption height of 29, so changing either means working them out again.
const IntRect kExampleWindow{100, 100, 900, 700};
const int32_t kExampleH = 29;

}  // namespace

namespace doctest {
// Lets a failed comparison print the placement's numbers. The specialisation has to stand before
// the first check that compares Placements, because a template may not be specialised after it has
// been instantiated.
template <> struct StringMaker<Placement> {
    static String convert(const Placement& p) {
        return String("(") + toString(p.x) + ", " + toString(p.y) + ", " + toString(p.width) + " x " +
               toString(p.height) + ")";
    }
};
}  // namespace doctest

// The height is the caption metric plus the edge metric plus one more row: 26 + 2 + 1 = 29.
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
        // Lengths run along the edge and thickness across it, so top and bottom edges take width
        // as their length while left and right take height. The three slices of one edge must
        // share a thickness, though their lengths differ.
        auto along = [&](const IntRect& s) { return horizontal ? rectWidth(s) : rectHeight(s); };
        auto across = [&](const IntRect& s) { return horizontal ? rectHeight(s) : rectWidth(s); };
        CHECK(along(kSkinSlices[r.edge][SliceStartCap]) == r.start);
        CHECK(along(kSkinSlices[r.edge][SliceMiddleTile]) == r.tile);
        CHECK(along(kSkinSlices[r.edge][SliceEndCap]) == r.end);
        for (int s = 0; s < 3; ++s) CHECK(across(kSkinSlices[r.edge][s]) == r.thickness);
    }
    // Minimise, maximise/restore and close side by side, from w - 113 to w - 17.
    const int32_t w = 1000;
    // Each button begins where the one before it ends: 887 + 28 = 915, 915 + 26 = 941, and 941 +
    // 43 = 984, so the last column used is 983. A width changed in the table without moving its
    // neighbour would open a gap or make two buttons overlap.
    CHECK(buttonDrawRect(kCaptionButtons[ButtonMinimise].shape, w, 0) == Placement{w - 113, 13, 28, 16});
    CHECK(buttonDrawRect(kCaptionButtons[ButtonMaximise].shape, w, 0) == Placement{w - 85, 13, 26, 16});
    CHECK(buttonDrawRect(kCaptionButtons[ButtonClose].shape, w, 0) == Placement{w - 59, 13, 43, 16});
}

TEST_CASE("frame windows around (100,100)-(900,700) with caption height 29") {
    struct Row { const char* window; Placement actual, expected; };
    // The top edge starts 17 columns left of the window and is 34 wider: 100 - 17 = 83 and 800 +
    // 34 = 834. The side edges start one row below the caption height, 100 + 29 + 1 = 130, and end
    // one row short of the bottom: 130 + 569 = 699. The bottom edge starts at 82, one column left
    // of the top edge, so the two do not share an x.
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
    // The surface is one pixel larger than the edge window both ways, while length stays the
    // window's own. Tiles start at 0, not after the start cap, and repeat by the tile's length
    // while the start is below the edge length: 0 and 660 for 834. The end cap is placed from the
    // far end, 834 - 121 = 713, so it overlaps the second tile.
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
    // The columns listed below are worked out from 835, so the case stops here if the base
    // differs. For example, 835 - 113 = 722 is the first column of the minimise button.
    REQUIRE(left == 835);

    struct Row { int button; int32_t x, lastX; };
    const Row rows[] = {
        {ButtonMinimise, 722, 749},
        {ButtonMaximise, 750, 775},
        {ButtonClose, 776, 818},
    };
    for (const Row& r : rows) {
        CAPTURE(r.button);
        const Placement b = buttonDrawRect(kCaptionButtons[r.button].shape, left, baseTop);
        CHECK(b.x == r.x);
        CHECK(b.x + b.width - 1 == r.lastX);
        CHECK(b.y == 13);
        CHECK(b.y + b.height - 1 == 28);
    }

    // The close glow, of whatever size its image has, 10 px left of and 9 px above
    // the button on the screen.
    CHECK(glowPlacement(kCaptionButtons[ButtonClose].shape, top.x, top.y, c.surfaceWidth, 63, 34) ==
          Placement{849, 95, 63, 34});
    // The glow is placed on the screen, so the edge window's origin is added to the button's
    // place: 83 + 722 - 10 = 795 across, and 91 + 13 - 9 = 95 down.
    CHECK(glowPlacement(kCaptionButtons[ButtonMinimise].shape, top.x, top.y, c.surfaceWidth, 48, 34) ==
          Placement{83 + 722 - 10, 95, 48, 34});
}

TEST_CASE("side edges of a window too short for them") {
    // Side length = B - T - H - 2. Raw values come back; nothing is clamped here.
    struct Row {
        int32_t windowHeight;
        int32_t sideLength, surfaceHeight, tileCount, endCapPos;
    };
    // The first row traced: a window 32 high leaves 32 - 29 - 2 = 1 for the side. One pixel still
    // takes a tile, and the end cap of 20 starts at 1 - 20 = -19. From length 0 down there is no
    // tile, but the surface height and cap position keep falling, so a caller has to test for
    // lengths of 0 or less before using them.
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
    // The top edge's extra width does not depend on the window: 0 + 34 = 34, starting at 50 - 17 =
    // 33. It is shorter than its 121-pixel end cap, which therefore starts at -87.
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
    // The icon ends at column 26 + 16 = 42, ten short of the caption, and at row 32 of the 40.
    // Placements end before x + width, so equality would still mean no overlap.
    CHECK(kIconBox.x + kIconBox.width <= kCaptionOrigin.x);
    CHECK(kIconBox.y + kIconBox.height <= rectHeight(kSkinSlices[EdgeTop][SliceStartCap]));

    // On the title glass: the black caption at (35, 4) and, in this order, its
    // white copies 3 up, 2 down, 2 left and 2 right of it.
    CHECK(kGlowTitleOrigin.x == 35);
    // This origin and kCaptionOrigin have to move together. In the example window the glass at
    // (100, 104) plus (35, 4) and the top edge at (83, 91) plus (52, 17) both give (135, 108), so
    // the glow lies under the caption.
    CHECK(kGlowTitleOrigin.y == 4);
    struct Row { int32_t x, y; };
    const Row copies[] = {{35, 1}, {35, 6}, {33, 4}, {37, 4}};
    for (int i = 0; i < 4; ++i) {
        CAPTURE(i);
        CHECK(kGlowTitleOrigin.x + kGlowTitleHalo[i].x == copies[i].x);
        CHECK(kGlowTitleOrigin.y + kGlowTitleHalo[i].y == copies[i].y);
    }
}

namespace {

IntRect bounds(const Placement& p) { return {p.x, p.y, p.x + p.width, p.y + p.height}; }

// Touching the area's borders counts as inside, since both right and bottom are exclusive. An
// empty placement passes too when its corner lies in the area, so a check that needs something
// visible has to look at the size as well.
bool inside(const Placement& p, const IntRect& a) {
    return p.x >= a.left && p.y >= a.top && p.x + p.width <= a.right && p.y + p.height <= a.bottom;
}

// The close button's rectangle on the screen, as the top edge draws it.
Placement closeOnScreen(const FrameLayout& f) {
    // The buttons are measured from the surface width, one more than the picture's, hence the + 1.
    // The place is taken from topPicture and not from the edge window, because a maximised frame
    // shows only part of that picture and the two origins then differ.
    const Placement b = buttonDrawRect(kCaptionButtons[ButtonClose].shape, f.topPicture.width + 1, 0);
    return {f.topPicture.x + b.x, f.topPicture.y + b.y, b.width, b.height};
}

}  // namespace

TEST_CASE("a restored window's frame from its measured lines") {
    const IntRect screen{0, 0, 1280, 1024};
    SUBCASE("default metrics give the geometry of the system metrics' sum") {
        // Wine's default: frame 4, caption 19, edge 2.
        const TargetShape t{kExampleWindow, 4 + 19, 4, false, screen};
        // The measured line is one more than the caption height it stands for: 4 + 19 = 23 rows
        // down against 19 + 2 + 1 = 22. That is how both ways of measuring reach the same frame.
        CHECK(captionHeightFromLine(t.line) == captionHeightFrom(19, 2));
        const FrameLayout f = frameLayout(t, kSkinSlices);
        const int32_t h = captionHeightFrom(19, 2);
        CHECK_FALSE(f.maximised);
        CHECK_FALSE(f.bounded);
        CHECK(f.captionHeight == h);
        for (int e = 0; e < 4; ++e) {
            CAPTURE(e);
            CHECK(f.edgeShown[e]);
            CHECK(f.edges[e] == edgePlacement(e, kExampleWindow, h, kSkinSlices));
        }
        CHECK(f.title == titlePanelPlacement(kExampleWindow, h, kSkinSlices));
        // Restored, the edge window shows its whole picture, so both have the same rectangle and
        // the source offset is zero.
        CHECK(f.topPicture == f.edges[EdgeTop]);
        CHECK(f.topSource.x == 0);
        CHECK(f.topSource.y == 0);
    }
    SUBCASE("a wide border and a tall caption: laid around the window less its extra border") {
        // Caption 35, frame 11: the line 46 rows down, 7 columns of border more
        // than the 4 the artwork is drawn for.
        const TargetShape t{kExampleWindow, 11 + 35, 11, false, screen};
        // Left, right and bottom move in by 11 - 4 = 7, but the top stays at 100, because the line
        // is already counted from the window's first row. Moving the top as well would shift the
        // caption down twice.
        const IntRect fitted = fittedWindow(t);
        CHECK(fitted.left == 107);
        CHECK(fitted.top == 100);
        CHECK(fitted.right == 893);
        CHECK(fitted.bottom == 693);
        const FrameLayout f = frameLayout(t, kSkinSlices);
        struct Row { const char* window; Placement actual, expected; };
        // The top edge and the glass lie 16 rows lower than with a caption height of 29, at 107
        // instead of 91 and 120 instead of 104, and keep their heights. The side edges start at
        // 146 and lose both those rows and the 7 cut from the bottom: 569 - 16 - 7 = 546.
        const Row rows[] = {
            {"top", f.edges[EdgeTop], {90, 107, 820, 40}},
            {"left", f.edges[EdgeLeft], {94, 146, 20, 546}},
            {"bottom", f.edges[EdgeBottom], {89, 689, 820, 20}},
            {"right", f.edges[EdgeRight], {886, 146, 20, 546}},
            {"title panel", f.title, {107, 120, 790, 29}},
        };
        for (const Row& r : rows) {
            CAPTURE(r.window);
            CHECK(r.actual == r.expected);
        }
        // The top edge's last row, and the side edges' first, meet the line.
        CHECK(f.edges[EdgeTop].y + f.edges[EdgeTop].height - 1 == t.window.top + t.line);
        CHECK(f.edges[EdgeLeft].y == t.window.top + t.line);
    }
}

TEST_CASE("a maximised window's frame: its caption row on its monitor's work area") {
    struct Row {
        const char* desktop;
        IntRect workArea;
        int32_t line, border;
        int32_t titleHeight;
    };
    const Row rows[] = {
        {"default metrics, whole screen", {0, 0, 1280, 1024}, 23, 4, 29},
        {"default metrics, taskbar at the bottom", {0, 0, 1280, 994}, 23, 4, 29},
        {"default metrics, taskbar at the top", {0, 30, 1280, 1024}, 23, 4, 29},
        {"caption 35 and border 11: the glass reaches the line", {0, 0, 1280, 1024}, 46, 11, 38},
        {"120 dpi", {0, 0, 1280, 1024}, 28, 4, 29},
        {"monitor left of and above the primary one", {-1280, -200, 0, 824}, 46, 11, 38},
        {"monitor left of the primary one, taskbar at its top", {-1024, 40, 0, 768}, 23, 4, 29},
    };
    for (const Row& r : rows) {
        CAPTURE(r.desktop);
        const IntRect& a = r.workArea;
        // Maximised, a window stands its border's width past the work area.
        const IntRect window{a.left - r.border, a.top - r.border, a.right + r.border, a.bottom + r.border};
        // On the first desktop the window starts at -4, so its line falls on screen row 19 and a
        // glass of 29 rows covers it. With caption 35 and border 11 the line falls on row 46 - 11
        // = 35, which 29 rows would not reach, so the glass grows to 38.
        const FrameLayout f = frameLayout(TargetShape{window, r.line, r.border, true, a}, kSkinSlices);
        CHECK(f.maximised);
        REQUIRE(f.bounded);
        CHECK(f.bounds.left == a.left);
        CHECK(f.bounds.top == a.top);
        CHECK(f.bounds.right == a.right);
        CHECK(f.bounds.bottom == a.bottom);

        // Only the top edge, across the work area from its first row, and the glass.
        CHECK(f.edgeShown[EdgeTop]);
        for (int e : {EdgeLeft, EdgeBottom, EdgeRight}) CHECK_FALSE(f.edgeShown[e]);
        // The 27 rows are what remains of the 40-row picture once its first 13 lie above the work
        // area.
        CHECK(f.edges[EdgeTop] == Placement{a.left, a.top, rectWidth(a), 27});
        CHECK(f.title == Placement{a.left, a.top, rectWidth(a), r.titleHeight});
        CHECK(inside(f.edges[EdgeTop], a));
        CHECK(inside(f.title, a));
        // The glass reaches the window's first row.
        CHECK(f.title.y + f.title.height > window.top + r.line);

        // The picture: as restored, shown from the caption buttons' row, the
        // close button's top-right pixel on the work area's corner.
        CHECK(f.topSource.x == 17);
        CHECK(f.topSource.y == 13);
        CHECK(f.topPicture.x + f.topSource.x == f.edges[EdgeTop].x);
        CHECK(f.topPicture.y + f.topSource.y == f.edges[EdgeTop].y);
        CHECK(f.topPicture.height == 40);
        const Placement close = closeOnScreen(f);
        // Traced on a work area 1280 wide: the picture starts at -17 and is 1312 wide, so the
        // buttons' base is 1313. The close button's last column is 1313 - 17 = 1296 in the
        // picture, which is 1279 on the screen.
        CHECK(close.x + close.width - 1 == a.right - 1);
        CHECK(close.y == a.top);
        CHECK(inside(close, a));
        // The shown part of the picture holds every button whole.
        for (int b = 0; b < 3; ++b) {
            CAPTURE(b);
            const Placement at = buttonDrawRect(kCaptionButtons[b].shape, f.topPicture.width + 1, 0);
            const Placement onScreen{f.topPicture.x + at.x, f.topPicture.y + at.y, at.width, at.height};
            CHECK(inside(onScreen, bounds(f.edges[EdgeTop])));
        }
        // Caption and icon keep their places over the glass: the title glass
        // writes the caption kGlowTitleOrigin into the title panel.
        CHECK(f.topPicture.x + kCaptionOrigin.x == f.title.x + kGlowTitleOrigin.x);
        CHECK(f.topPicture.y + kCaptionOrigin.y == f.title.y + kGlowTitleOrigin.y);
        CHECK(inside(Placement{f.topPicture.x + kIconBox.x, f.topPicture.y + kIconBox.y, kIconBox.width, kIconBox.height}, a));

        // A hot button's glow is cut to the work area.
        const Placement glow = glowPlacement(kCaptionButtons[ButtonClose].shape, f.topPicture.x, f.topPicture.y,
                                             f.topPicture.width + 1, 63, 34);
        // On the first desktop the glow starts at (1227, -9) and is 63 x 34. Ten columns are cut
        // at the right, which leaves the source x at 0, and nine rows at the top, which moves the
        // source y to 9 and leaves 25 rows.
        const ClippedPlacement shown = clipToArea(glow, f.bounds);
        CHECK(inside(shown.place, a));
        CHECK(shown.place.x + shown.place.width == a.right);
        CHECK(shown.place.y == a.top);
        CHECK(shown.source.x == 0);
        CHECK(shown.source.y == kGlowMarginY);
        CHECK(shown.place.height == 34 - kGlowMarginY);
    }
}

TEST_CASE("a maximised frame's caption ends above the window's first row") {
    // The caption font's height on each desktop: 18 rows at 96 dpi, 22 at 120.
    struct Row {
        const char* desktop;
        int32_t line, border, textRows;
        int32_t lift;
    };
    // The lift is how far the text would pass the line, held between 0 and the icon's room above.
    // By default the caption starts at row 4 and 18 rows end at 22, past the line at 19, so it
    // rises by 3. A text of 30 rows would need 15, but the icon starts at row 3, so 3 is the
    // limit.
    const Row rows[] = {
        {"default metrics", 23, 4, 18, 3},
        {"120 dpi", 28, 4, 22, 2},
        {"caption 35 and border 11: room enough", 46, 11, 18, 0},
        {"a font taller than the row: the icon stays whole", 23, 4, 30, 3},
    };
    const IntRect a{0, 0, 1280, 1024};
    for (const Row& r : rows) {
        CAPTURE(r.desktop);
        const IntRect window{a.left - r.border, a.top - r.border, a.right + r.border, a.bottom + r.border};
        const FrameLayout f = frameLayout(TargetShape{window, r.line, r.border, true, a}, kSkinSlices);
        const int32_t lift = captionLift(f, r.textRows);
        CHECK(lift == r.lift);
        const int32_t captionTop = f.topPicture.y + kCaptionOrigin.y - lift;
        // The 30-row font is left out because its lift stops at the icon: it starts at row 1 and
        // ends at 31, past the line at 19.
        if (r.textRows <= 22) CHECK(captionTop + r.textRows <= window.top + r.line);
        CHECK(f.topPicture.y + kIconBox.y - lift >= a.top);
        // The glow is written where the caption is.
        CHECK(f.title.y + kGlowTitleOrigin.y - lift == captionTop);
        // Restored, nothing moves.
        const FrameLayout restored = frameLayout(TargetShape{{100, 100, 900, 700}, r.line, r.border, false, a}, kSkinSlices);
        CHECK(captionLift(restored, r.textRows) == 0);
    }
}

TEST_CASE("a placement cut to an area") {
    struct Row { const char* what; Placement p; IntRect area; Placement place; int32_t sourceX, sourceY; };
    // What is cut from the left or top moves the source by the same amount: y from -5 to 0 drops 5
    // rows, so the copy starts at source row 5 and 15 rows remain. A cut at the right or bottom
    // only shortens the size.
    const Row rows[] = {
        {"inside", {10, 10, 20, 20}, {0, 0, 100, 100}, {10, 10, 20, 20}, 0, 0},
        {"over the top-right corner", {90, -5, 20, 20}, {0, 0, 100, 100}, {90, 0, 10, 15}, 0, 5},
        {"over the top-left corner of a negative area", {-1290, -210, 30, 30}, {-1280, -200, 0, 824},
         {-1280, -200, 20, 20}, 10, 10},
        {"wholly outside", {200, 200, 10, 10}, {0, 0, 100, 100}, {200, 200, 0, 0}, 0, 0},
    };
    for (const Row& r : rows) {
        CAPTURE(r.what);
        const ClippedPlacement c = clipToArea(r.p, r.area);
        CHECK(c.place.width == r.place.width);
        CHECK(c.place.height == r.place.height);
        // For a placement wholly outside only the size counts, and it must be exactly 0 rather
        // than negative; its position and source are left open.
        if (r.place.width > 0) {
            CHECK(c.place == r.place);
            CHECK(c.source.x == r.sourceX);
            CHECK(c.source.y == r.sourceY);
        }
    }
}
