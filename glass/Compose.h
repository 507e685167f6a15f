// Laying drawn pieces over a premultiplied edge composition: 32-bit pixels
// 0xAARRGGBB, colour already multiplied by alpha.
//
// GDI drawing on a 32-bit surface leaves the fourth byte undefined, and a
// layered window would show such pixels transparent. The frame therefore draws
// text and icons onto scratch surfaces of known background, reads off how much
// of each pixel was covered, and lays the result over the composition with these.
#pragma once

#include <cstdint>

namespace tarnwell {

// width x height pixels, row y at pixels + y * width (top row first).
struct PixelRows {
    uint32_t* pixels;
    int32_t width, height;
};

// srcPremultiplied over dst, dst weighted by 255 - alpha and rounded to nearest;
// each byte, the top one included, saturates at 255.
uint32_t over(uint32_t dst, uint32_t srcPremultiplied, uint32_t alpha);

// How much of a pixel black text covered on a white scratch surface, read from
// the green byte (text antialiasing may tint red and blue differently).
inline uint32_t textCoverage(uint32_t onWhite) { return 255 - ((onWhite >> 8) & 0xFF); }

// Opacity of a pixel drawn once on black and once on white: a transparent pixel
// shows each background through, an opaque one the same colour on both. Read
// from the green byte; a pixel lighter on black than on white counts as opaque.
inline uint32_t drawnOpacity(uint32_t onBlack, uint32_t onWhite) {
    const uint32_t gw = (onWhite >> 8) & 0xFF, gb = (onBlack >> 8) & 0xFF;
    return 255 - (gw > gb ? gw - gb : 0);
}

// Black text drawn on white (`textOnWhite`) laid over `surface` with its
// top-left pixel at (x0, y0), its coverage as black of that opacity. Only what
// falls on the surface is touched; uncovered pixels keep their value.
void layText(PixelRows surface, int32_t x0, int32_t y0, PixelRows textOnWhite);

// A picture drawn on black and, at the same size, on white laid over `surface`
// at (x0, y0): its colour on black is already its premultiplied colour.
// Clipped to the surface like layText; fully transparent pixels change nothing.
void layDrawing(PixelRows surface, int32_t x0, int32_t y0, PixelRows onBlack, PixelRows onWhite);

}  // namespace tarnwell
