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

#include "tools/skingen/Canvas.h"

namespace tarnwell::skingen::frame {

// W = R - L and Hb = B - (T + H + 1) of the model window: large enough that no
// corner reaches the columns and rows the middle tiles are cut from.
constexpr int kModelWidth = 4000;
constexpr int kModelHeight = 4000;

// Skin sizes and their slices (start cap, middle tile, end cap).
constexpr int kTopWidth = 821;
constexpr int kTopHeight = 40;
constexpr int kBottomWidth = 821;
constexpr int kBottomHeight = 20;
constexpr int kLengthwiseTileStart = 40; // top and bottom: start cap 0..39
constexpr int kLengthwiseTileEnd = 700;  // end cap 700..820
constexpr int kSideWidth = 20;
constexpr int kSideHeight = 572;
constexpr int kSideTileStart = 20;       // left and right: start cap rows 0..19
constexpr int kSideTileEnd = 552;        // end cap rows 552..571

// Where each edge window's top-left pixel lies. The right ends of the top and
// bottom edges follow from their width R - L + 34.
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
// edge at x = width + offset, so in end-cap columns offset + 121 + 1.
struct ButtonSlot {
    int offsetX;
    int width;
    int capColumn() const { return offsetX + (kTopWidth - kLengthwiseTileEnd) + 1; }
};
constexpr ButtonSlot kCloseSlot{-59, 43};
constexpr ButtonSlot kMinimiseSlot{-113, 28};
constexpr ButtonSlot kMaximiseSlot{-85, 26};
constexpr int kButtonTop = 13;
constexpr int kButtonHeight = 16;
// A glow image reaches this far past its button on each side.
constexpr int kGlowMarginX = 10;
constexpr int kGlowMarginY = 9;

// The frame's colour at window coordinate (x, y), premultiplied.
Rgba framePixel(int x, int y);

} // namespace tarnwell::skingen::frame
