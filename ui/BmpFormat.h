// Checking and writing the 32-bit Windows bitmaps that hold the frame skins.
//
// Skin files are read at run time from a folder anyone can write to, so every
// file is treated as untrusted: checkBmp32 validates the whole header set and
// the extent of the pixel rows before a single pixel is touched, and hands the
// caller a layout from which it can copy rows without further checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnwell {

struct BmpLayout {
    int32_t width;        // pixels, > 0
    int32_t height;       // pixels, > 0 (absolute value of the stored height)
    bool topDown;         // stored height was negative
    uint32_t pixelOffset; // file offset of the first stored row
    uint32_t stride;      // bytes per stored row (width * 4)
};

// Largest side and largest pixel buffer a skin may have.
constexpr int32_t kBmpMaxSide = 16384;
constexpr uint64_t kBmpMaxPixelBytes = 64u * 1024u * 1024u;

// Offset in the file of the row that is y-th from the top (0 = top row).
// y must lie in 0 .. height - 1 of a layout that checkBmp32 accepted.
size_t bmpRowOffset(const BmpLayout& layout, int32_t y);

// Accepts 32 bits per pixel only, uncompressed or with bit fields that are the
// plain byte order (R 0x00FF0000, G 0x0000FF00, B 0x000000FF); info header sizes
// 40, 52, 56, 108 or 124; one plane; sides 1..16384 and at most 64 MiB of
// pixels; every stored row inside the file. On failure returns false, leaves
// `out` unspecified and puts a short English reason into `why`.
bool checkBmp32(const uint8_t* data, size_t size, BmpLayout& out, std::string& why);

// A 32-bit BI_RGB file of width x height pixels given top row first as
// 0xAARRGGBB words; rows are stored bottom-up unless topDown. The fourth byte
// is written unchanged. Returns an empty vector for a non-positive size.
std::vector<uint8_t> encodeBmp32(int32_t width, int32_t height, const uint32_t* pixelsTopDown,
                                 bool topDown = false);

} // namespace tarnwell
