// The title-glass blur: a packed-pixel smoothing filter that works in place on
// 32-bit pixels (0x??RRGGBB), all channels of a pixel in one word operation.
#pragma once

#include <cstdint>

namespace tarnwell {

// Each byte halved; the mask keeps a byte's low bit from sliding into the byte below.
inline uint32_t half(uint32_t p) { return (p & 0xFEFEFEFEu) >> 1; }

// Each byte's quarter of a plus its quarter of b. With the two low bits of every
// byte cleared first, a byte's sum can carry only into bits that the shift then
// moves back into the same byte. The top byte's carry leaves the word (modulo 2^32):
// that byte holds no colour.
inline uint32_t quarters(uint32_t a, uint32_t b) {
    return ((a & 0xFCFCFCFCu) + (b & 0xFCFCFCFCu)) >> 2;
}

// p/2 + a/4 + b/4 in each colour byte, rounded down per term; never carries
// between colour bytes (at most 0x7F + 0x3F + 0x3F = 0xFD), so a flat 0xFF turns 0xFD.
inline uint32_t mix(uint32_t p, uint32_t a, uint32_t b) { return half(p) + quarters(a, b); }

// Below this width the edge replication would read left of the region.
constexpr int kMinBlurWidth = 3;

// rows[y] is the address of pixel row y; only rows top .. top + height - 1 are
// read, columns left .. left + width - 1 of them are touched. yield may be null.
//
// The three steps are public so that their intermediate results can be checked;
// they assume width >= kMinBlurWidth. blurRegion checks and runs them in order.

// Horizontal-then-upward smoothing of rows top+1 .. top+height-2, columns
// left+2 .. left+width-2, scanning left to right, top to bottom, in place: the
// left neighbour and the row above already hold their new values, so the blur
// smears right and down. Calls yield after each filtered row.
void blurPass1(uint32_t* const* rows, int left, int top, int width, int height, void (*yield)());

// The two leftmost columns take the value of column left+2 and the two rightmost
// that of column left+width-3, in every row of the region, left side first.
void replicateEdges(uint32_t* const* rows, int left, int top, int width, int height);

// Vertical smoothing of rows top+1 .. top+height-3 (one row fewer than pass 1),
// same columns and order, in place. Calls yield after each filtered row.
void blurPass2(uint32_t* const* rows, int left, int top, int width, int height, void (*yield)());

// One full blur: pass 1, replication, pass 2, replication. No allocation.
// Regions narrower than kMinBlurWidth or with height < 1 are left untouched.
void blurRegion(uint32_t* const* rows, int left, int top, int width, int height, void (*yield)());

}  // namespace tarnwell
