// One picture of the whole frame around a large model window, from which the
// four edge skins are cut, and the rules that say where each skin lands.
//
// Painting the frame once and cutting the skins from it keeps the outlines of
// the four edges in line with each other wherever their windows meet.
//
// Coordinates are relative to the decorated window: x = 0 is its left column
// (L), y = 0 its first row below the cut-away caption (T + H + 1). The window
// shows over x 1 .. W - 3, y 0 .. Hb - 2 (its leftmost column, two rightmost
// columns and bottom row are cut away) and lies above every edge window.
#pragma once

#include "glass/CaptionButtonTable.h"
#include "glass/FrameGeometry.h"
#include "tools/skingen/Canvas.h"

namespace tarnwell::skingen::frame {

// W = R - L and Hb = B - (T + H + 1) of the model window: large enough that no
// corner reaches the columns and rows the middle tiles are cut from.
constexpr int kModelWidth = 4000;
constexpr int kModelHeight = 4000;

// Skin sizes and their slices (start cap, middle tile, end cap), as the frame
// cuts the skins. The generator paints each skin as start cap, tile and end cap
// next to each other across its whole thickness, the bottom with the top's
// columns and the right side with the left's rows: the checks below stop a
// change of the table that it would not follow.
inline constexpr const IntRect (&kTopSlices)[3] = kSkinSlices[EdgeTop];
inline constexpr const IntRect (&kBottomSlices)[3] = kSkinSlices[EdgeBottom];
inline constexpr const IntRect (&kSideSlices)[3] = kSkinSlices[EdgeLeft];
constexpr int kTopWidth = kTopSlices[SliceEndCap].right;
constexpr int kTopHeight = rectHeight(kTopSlices[SliceStartCap]);
constexpr int kBottomWidth = kBottomSlices[SliceEndCap].right;
constexpr int kBottomHeight = rectHeight(kBottomSlices[SliceStartCap]);
constexpr int kLengthwiseTileStart = kTopSlices[SliceMiddleTile].left;
constexpr int kLengthwiseTileEnd = kTopSlices[SliceMiddleTile].right;
constexpr int kSideWidth = rectWidth(kSideSlices[SliceStartCap]);
constexpr int kSideHeight = kSideSlices[SliceEndCap].bottom;
constexpr int kSideTileStart = kSideSlices[SliceMiddleTile].top;
constexpr int kSideTileEnd = kSideSlices[SliceMiddleTile].bottom;

constexpr bool sameRect(const IntRect& a, const IntRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
constexpr bool cutInOnePiece(const IntRect (&s)[3], bool lengthwise, int thickness) {
    for (const IntRect& r : s)
        if ((lengthwise ? r.top : r.left) != 0 || (lengthwise ? r.bottom : r.right) != thickness)
            return false;
    const int start = lengthwise ? s[0].left : s[0].top;
    const int startEnd = lengthwise ? s[0].right : s[0].bottom, tileStart = lengthwise ? s[1].left : s[1].top;
    const int tileEnd = lengthwise ? s[1].right : s[1].bottom, endStart = lengthwise ? s[2].left : s[2].top;
    return start == 0 && startEnd == tileStart && tileEnd == endStart;
}
static_assert(cutInOnePiece(kTopSlices, true, kTopHeight) && cutInOnePiece(kBottomSlices, true, kBottomHeight) &&
              cutInOnePiece(kSideSlices, false, kSideWidth));
static_assert(kBottomWidth == kTopWidth && kBottomSlices[SliceMiddleTile].left == kLengthwiseTileStart &&
              kBottomSlices[SliceMiddleTile].right == kLengthwiseTileEnd);
static_assert(sameRect(kSkinSlices[EdgeRight][SliceStartCap], kSideSlices[SliceStartCap]) &&
              sameRect(kSkinSlices[EdgeRight][SliceMiddleTile], kSideSlices[SliceMiddleTile]) &&
              sameRect(kSkinSlices[EdgeRight][SliceEndCap], kSideSlices[SliceEndCap]));

// Where each edge window's top-left pixel lies, as edgePlacement puts it (a
// native test holds the two together). The right ends of the top and bottom
// edges follow from their width R - L + 34.
constexpr int kTopOriginX = -17;
constexpr int kTopOriginY = -39;
constexpr int kTopLastX = kModelWidth + 16;
constexpr int kLeftOriginX = -13;
constexpr int kRightOriginX = kModelWidth - 7;
constexpr int kSideOriginY = 0;
constexpr int kSideLastY = kModelHeight - 2;
constexpr int kBottomOriginX = -18;
constexpr int kBottomOriginY = kModelHeight - 4;
constexpr int kBottomLastX = kModelWidth + 15;

// Columns of the outer hairline on the left and right.
constexpr int kOutlineLeft = kLeftOriginX;
constexpr int kOutlineRight = kModelWidth + 12;

// Rows of the top edge under which the title glass (a blurred copy of the
// screen) lies: 13 .. 41 of the edge window.
constexpr int kTitleGlassFirstY = kTopOriginY + 13;

// The caption buttons: drawn on a composition one column wider than the top
// edge at x = width + offset, so in end-cap columns offset + end cap width + 1.
struct ButtonSlot {
    int offsetX;
    int width;
    int capColumn() const { return offsetX + (kTopWidth - kLengthwiseTileEnd) + 1; }
};
constexpr ButtonSlot slotOf(ButtonIndex b) { return {kCaptionButtons[b].shape.offsetX, kCaptionButtons[b].shape.width}; }
constexpr ButtonSlot kCloseSlot = slotOf(ButtonClose);
constexpr ButtonSlot kMinimiseSlot = slotOf(ButtonMinimise);
constexpr ButtonSlot kMaximiseSlot = slotOf(ButtonMaximise);
// One row and one height for all three.
constexpr int kButtonTop = kCaptionButtons[ButtonClose].shape.offsetY;
constexpr int kButtonHeight = kCaptionButtons[ButtonClose].shape.height;
static_assert(kCaptionButtons[ButtonMinimise].shape.offsetY == kButtonTop && kCaptionButtons[ButtonMaximise].shape.offsetY == kButtonTop &&
              kCaptionButtons[ButtonMinimise].shape.height == kButtonHeight &&
              kCaptionButtons[ButtonMaximise].shape.height == kButtonHeight);
// A glow image reaches this far past its button on each side.
constexpr int kGlowMarginX = tarnwell::kGlowMarginX;
constexpr int kGlowMarginY = tarnwell::kGlowMarginY;

// The frame's colour at window coordinate (x, y), premultiplied.
Rgba framePixel(int x, int y);

} // namespace tarnwell::skingen::frame
