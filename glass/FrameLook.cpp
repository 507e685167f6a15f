#include "glass/FrameLook.h"

#include <algorithm>

namespace tarnwell {

namespace {

// What remains of a faded face's saturation, and of its opacity, in 256ths.
constexpr uint32_t kFadedSaturation = 48;
constexpr uint32_t kFadedOpacity = 150;
constexpr uint32_t kDisabledOpacity = 96;

uint32_t byteAt(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

}  // namespace

uint32_t fadedPixel(uint32_t p)
{
    const uint32_t r = byteAt(p, 16), g = byteAt(p, 8), b = byteAt(p, 0), a = byteAt(p, 24);
    // Weights sum to 256: the grey of a premultiplied pixel is premultiplied
    // too, never above the largest of its bytes.
    const uint32_t grey = (r * 77 + g * 151 + b * 28) >> 8;
    // Between the grey and the colour, and scaled alike with the alpha (the
    // rounding is monotone): every colour byte stays at or below the alpha.
    auto toward = [grey](uint32_t c) { return (grey * (256 - kFadedSaturation) + c * kFadedSaturation) >> 8; };
    auto fade = [](uint32_t v) { return (v * kFadedOpacity + 128) >> 8; };
    return fade(a) << 24 | fade(toward(r)) << 16 | fade(toward(g)) << 8 | fade(toward(b));
}

uint32_t disabledPixel(uint32_t p)
{
    const uint32_t r = byteAt(p, 16), g = byteAt(p, 8), b = byteAt(p, 0), a = byteAt(p, 24);
    const uint32_t grey = (r * 77 + g * 151 + b * 28) >> 8;
    auto fade = [](uint32_t v) { return (v * kDisabledOpacity + 128) >> 8; };
    const uint32_t c = fade(grey);
    return fade(a) << 24 | c << 16 | c << 8 | c;
}

namespace {

template <class Pixel>
void overBox(PixelRows surface, const Placement& box, Pixel pixel)
{
    const int32_t left = std::max(box.x, 0), right = std::min(box.x + box.width, surface.width);
    const int32_t top = std::max(box.y, 0), bottom = std::min(box.y + box.height, surface.height);
    for (int32_t y = top; y < bottom; ++y) {
        uint32_t* row = surface.pixels + static_cast<int64_t>(y) * surface.width;
        for (int32_t x = left; x < right; ++x) row[x] = pixel(row[x]);
    }
}

}  // namespace

void disableFace(PixelRows surface, const Placement& box)
{
    overBox(surface, box, disabledPixel);
}

void fadeFace(PixelRows surface, const Placement& box)
{
    const int32_t left = std::max(box.x, 0), right = std::min(box.x + box.width, surface.width);
    const int32_t top = std::max(box.y, 0), bottom = std::min(box.y + box.height, surface.height);
    for (int32_t y = top; y < bottom; ++y) {
        uint32_t* row = surface.pixels + static_cast<int64_t>(y) * surface.width;
        for (int32_t x = left; x < right; ++x) row[x] = fadedPixel(row[x]);
    }
}

}  // namespace tarnwell
