// What a window's style allows its frame: the caption buttons shown and
// enabled, the pointer on hidden and disabled buttons, the disabled face, what
// the frame may do to the window and its window menu's item states.
#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "glass/CaptionButtonTable.h"
#include "glass/CaptionButtons.h"
#include "glass/FrameLook.h"
#include "glass/WindowStyle.h"

using namespace tarnwell;

namespace {

// The styles of the windows a user meets (WS_OVERLAPPEDWINDOW and dialogs).
constexpr uint32_t kCaption = 0x00C00000;
constexpr uint32_t kOverlapped = kCaption | kStyleSysMenu | kStyleThickFrame | kStyleMinimizeBox | kStyleMaximizeBox;
constexpr uint32_t kFixedWithMinimise = kCaption | kStyleSysMenu | kStyleMinimizeBox;  // winemine
constexpr uint32_t kDialog = kCaption | kStyleSysMenu;                                 // a Find dialog
// Both box bits are set here but the system menu bit is not, so the rows using this style show
// that the boxes alone bring up no button.
constexpr uint32_t kNoMenu = kCaption | kStyleThickFrame | kStyleMinimizeBox | kStyleMaximizeBox;

using Flags = std::array<bool, 3>;  // by button index: close, minimise, maximise

// A std::array compares element by element with ==, so one CHECK against a row covers all three
// buttons.
Flags shownOf(const CaptionButtonSet& s) { return {s.shown[0], s.shown[1], s.shown[2]}; }
Flags enabledOf(const CaptionButtonSet& s) { return {s.enabled[0], s.enabled[1], s.enabled[2]}; }

uint32_t alphaOf(uint32_t p) { return p >> 24; }
// The shift picks the channel: 16 for red, 8 for green, 0 for blue. Of 0xF0D02814, a shift of 8
// gives 0x28.
uint32_t byteAt(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

}  // namespace

// One box bit is enough to show both minimise and maximise, the missing one disabled; with neither
// bit, both are hidden. Close can be disabled from two separate inputs, the class style and the
// grayed menu item, so each has its own row.
TEST_CASE("the caption buttons a window's style shows, and which of them work")
{
    struct Row {
        const char* name;
        uint32_t style, classStyle;
        bool closeGrayed;
        Flags shown, enabled;
    };
    const Row rows[] = {
        {"an ordinary window: all three", kOverlapped, 0, false, {true, true, true}, {true, true, true}},
        {"no system menu: none", kNoMenu, 0, false, {false, false, false}, {false, false, false}},
        {"system menu, no boxes: close only", kDialog, 0, false, {true, false, false}, {true, false, false}},
        {"a minimise box only: both, maximise disabled", kFixedWithMinimise, 0, false, {true, true, true},
         {true, true, false}},
        {"a maximise box only: both, minimise disabled", kDialog | kStyleMaximizeBox, 0, false, {true, true, true},
         {true, false, true}},
        {"close disabled in the window menu", kOverlapped, 0, true, {true, true, true}, {false, true, true}},
        {"close disabled by the class", kDialog, kClassNoClose, false, {true, false, false}, {false, false, false}},
        {"a maximised window keeps its buttons", kOverlapped | kStyleMaximized, 0, false, {true, true, true},
         {true, true, true}},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        // The path under test has two steps: abilitiesOf turns the raw style bits into abilities,
        // and captionButtonsFor turns those into the shown and enabled flags.
        const CaptionButtonSet set = captionButtonsFor(abilitiesOf(r.style, r.classStyle, r.closeGrayed));
        CHECK(shownOf(set) == r.shown);
        CHECK(enabledOf(set) == r.enabled);
    }
}

// The four answers are independent of each other. A window without a system menu loses the three
// button actions but can still be resized by its border, and a maximised one keeps its buttons but
// loses resizing. Only the disabled style refuses all four at once.
TEST_CASE("what the frame may do to a window, by its style")
{
    struct Row {
        const char* name;
        uint32_t style, classStyle;
        bool closeGrayed;
        bool maximise, minimise, close, resize;
    };
    const Row rows[] = {
        {"an ordinary window", kOverlapped, 0, false, true, true, true, true},
        {"fixed size, no maximise box (winemine)", kFixedWithMinimise, 0, false, false, true, true, false},
        {"a dialog", kDialog, 0, false, false, false, true, false},
        {"a sizing dialog", kDialog | kStyleThickFrame, 0, false, false, false, true, true},
        {"close disabled", kOverlapped, kClassNoClose, false, true, true, false, true},
        {"close grayed", kOverlapped, 0, true, true, true, false, true},
        {"a disabled window takes nothing", kOverlapped | kStyleDisabled, 0, false, false, false, false, false},
        {"a maximised window is not resized", kOverlapped | kStyleMaximized, 0, false, true, true, true, false},
        {"no system menu: no buttons to act", kNoMenu, 0, false, false, false, false, true},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        const WindowAbilities a = abilitiesOf(r.style, r.classStyle, r.closeGrayed);
        CHECK(mayMaximise(a) == r.maximise);
        CHECK(mayMinimise(a) == r.minimise);
        CHECK(mayClose(a) == r.close);
        CHECK(mayResize(a) == r.resize);
    }
}

TEST_CASE("the window menu's items as Windows shows them for the window now")
{
    struct Row {
        const char* name;
        uint32_t style, classStyle;
        // The rows fill these six flags by position, so reordering the members of WindowMenuStates
        // would change what each row means without a compile error.
        WindowMenuStates m;
    };
    const Row rows[] = {
        {"restored, ordinary", kOverlapped, 0, {false, true, true, true, true, true}},
        {"maximised", kOverlapped | kStyleMaximized, 0, {true, false, false, true, false, true}},
        {"minimised", kOverlapped | kStyleMinimized, 0, {true, true, false, false, true, true}},
        {"fixed size with a minimise box", kFixedWithMinimise, 0, {false, true, false, true, false, true}},
        {"a dialog", kDialog, 0, {false, true, false, false, false, true}},
        {"close disabled by the class", kDialog, kClassNoClose, {false, true, false, false, false, false}},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        // The grayed flag stays false throughout, so in these rows only the class style can turn
        // the close item off.
        const WindowMenuStates m = windowMenuStates(abilitiesOf(r.style, r.classStyle, false));
        // Compared one member at a time, so that a failure names the menu item that is wrong.
        CHECK(m.restore == r.m.restore);
        CHECK(m.move == r.m.move);
        CHECK(m.size == r.m.size);
        CHECK(m.minimise == r.m.minimise);
        CHECK(m.maximise == r.m.maximise);
        CHECK(m.close == r.m.close);
    }
}

TEST_CASE("the pointer finds no hidden button, and a disabled one never lights up or presses")
{
    constexpr int32_t kW = 835;  // close 776..819, maximise 750..776, minimise 722..750, y 13..29
    // Both halves of the test share these boxes; each calls fill first, which overwrites all of
    // them.
    ButtonBox boxes[kButtonCount];
    const CaptionButtonSet winemine = captionButtonsFor(abilitiesOf(kFixedWithMinimise, 0, false));
    const CaptionButtonSet dialog = captionButtonsFor(abilitiesOf(kDialog, 0, false));
    // Hidden buttons get a box too, at their usual place. The point 760, 20 therefore lies in the
    // maximise box in both halves, and only the shown and enabled flags decide what happens there.
    auto fill = [&](const CaptionButtonSet& set) {
        for (int i = 0; i < kButtonCount; ++i)
            boxes[i] = makeButtonBox(kCaptionButtons[i].shape, kW, 0, set.shown[i], set.enabled[i]);
    };

    // Close alone: where minimise and maximise would be, nothing is hit.
    fill(dialog);
    CHECK(onButton(boxes[ButtonClose], 790, 20));
    CHECK_FALSE(onButton(boxes[ButtonMaximise], 760, 20));
    CHECK_FALSE(onAnyButton(boxes, 730, 20));
    ButtonState states[3] = {ButtonNormal, ButtonNormal, ButtonNormal};
    int composedAt = 0;
    // A false result means the pointer is on no button at all, which is how a hidden one must
    // look.
    CHECK_FALSE(trackHot(states, boxes, 760, 20, composedAt));
    CHECK(pressButton(states, boxes, 760, 20) == -1);
    CHECK(pressButton(states, boxes, 790, 20) == ButtonClose);

    // A disabled maximise: over a button (no drag), yet it stays normal.
    fill(winemine);
    // Fresh states, because the press on close above was never released.
    ButtonState s2[3] = {ButtonNormal, ButtonNormal, ButtonNormal};
    // The result and composedAt say different things: true means the pointer is over a button,
    // while -1 in composedAt means that no button is lit.
    CHECK(trackHot(s2, boxes, 760, 20, composedAt));
    CHECK(composedAt == -1);
    CHECK(s2[ButtonMaximise] == ButtonNormal);
    CHECK(onAnyButton(boxes, 760, 20));
    CHECK(pressButton(s2, boxes, 760, 20) == -1);
    CHECK(s2[ButtonMaximise] == ButtonNormal);
    // The refused press must leave nothing behind that a release at the same point could turn into
    // a click.
    CHECK(releaseButton(s2, boxes, 760, 20) == -1);
    // Its enabled neighbour still works.
    CHECK(trackHot(s2, boxes, 730, 20, composedAt));
    CHECK(composedAt == ButtonMinimise);
    // Slid from it onto the disabled one: the lit button goes out, as if the
    // pointer had left the buttons; the shared column still counts as its own.
    CHECK(trackHot(s2, boxes, 750, 20, composedAt));
    // Column 750 ends the minimise box, 722..750, and starts the maximise box, 750..776. The
    // enabled button stays hot there; ten pixels further on only the disabled box is left.
    CHECK(s2[ButtonMinimise] == ButtonHot);
    CHECK(trackHot(s2, boxes, 760, 20, composedAt));
    CHECK(composedAt == -1);
    CHECK(s2[ButtonMinimise] == ButtonNormal);
    CHECK(trackHot(s2, boxes, 730, 20, composedAt));
    CHECK(pressButton(s2, boxes, 730, 20) == ButtonMinimise);
}

TEST_CASE("a disabled face is grey, fainter than a faded one, and premultiplied")
{
    // A valid premultiplied pixel to start from: alpha is 240 and the colours are 208, 40 and 20,
    // none above it. They differ widely, so equal bytes in the result can't come from the input.
    const uint32_t red = 0xF0D02814;
    const uint32_t off = disabledPixel(red);
    CHECK(byteAt(off, 16) == byteAt(off, 8));
    CHECK(byteAt(off, 8) == byteAt(off, 0));
    CHECK(alphaOf(off) < alphaOf(fadedPixel(red)));
    CHECK(alphaOf(off) > 0);
    // A fully transparent pixel must stay zero, or the empty parts around a face would turn
    // visible.
    CHECK(disabledPixel(0) == 0);
    // Steps of 15 end exactly on 255, so both fully transparent and fully opaque pixels are
    // included.
    for (uint32_t a = 0; a <= 255; a += 15)
        for (uint32_t c = 0; c <= a; c += 17) {
            // Each input is premultiplied itself: for a = 30 and c = 17 the colours are 17, 13 and
            // 8, none above 30.
            const uint32_t p = a << 24 | c << 16 | (a - c) << 8 | c / 2, d = disabledPixel(p);
            CAPTURE(p);
            REQUIRE(byteAt(d, 16) <= alphaOf(d));
        }
    // Over its box only.
    std::vector<uint32_t> store(4 * 3, red);
    // The box is 2 wide and 5 high from 1, 1, but the store has only 3 rows. The face must be
    // clipped to rows 1 and 2, or it would write past the end of the vector.
    disableFace(PixelRows{store.data(), 4, 3}, Placement{1, 1, 2, 5});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            CAPTURE(x);
            CAPTURE(y);
            // Four of the twelve pixels change, columns 1 and 2 in rows 1 and 2; the other eight
            // must keep the original colour.
            CHECK(store[static_cast<size_t>(y) * 4 + x] == (x >= 1 && x < 3 && y >= 1 ? off : red));
        }
}
