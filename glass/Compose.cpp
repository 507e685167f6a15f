#include "glass/Compose.h"

#include <algorithm>

namespace tarnwell {

namespace {

// Calls lay(dst, x, y) for every pixel (x, y) of a width x height piece at
// (x0, y0) that falls on the surface.
template <typename Lay>
void forCovered(PixelRows surface, int32_t x0, int32_t y0, int32_t width, int32_t height, Lay lay) {
    const int32_t firstX = std::max(0, -x0), lastX = std::min(width, surface.width - x0);
    const int32_t firstY = std::max(0, -y0), lastY = std::min(height, surface.height - y0);
    for (int32_t y = firstY; y < lastY; ++y) {
        uint32_t* row = surface.pixels + static_cast<int64_t>(y0 + y) * surface.width;
        for (int32_t x = firstX; x < lastX; ++x) lay(row[x0 + x], x, y);
    }
}

uint32_t pixelAt(const PixelRows& p, int32_t x, int32_t y) {
    return p.pixels[static_cast<int64_t>(y) * p.width + x];
}

}  // namespace

uint32_t over(uint32_t dst, uint32_t srcPremultiplied, uint32_t alpha) {
    const uint32_t keep = 255 - alpha;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = (srcPremultiplied >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        const uint32_t v = s + (d * keep + 127) / 255;
        out |= std::min<uint32_t>(v, 255) << shift;
    }
    return out;
}

void layText(PixelRows surface, int32_t x0, int32_t y0, PixelRows textOnWhite) {
    forCovered(surface, x0, y0, textOnWhite.width, textOnWhite.height, [&](uint32_t& d, int32_t x, int32_t y) {
        const uint32_t cover = textCoverage(pixelAt(textOnWhite, x, y));
        if (cover) d = over(d, cover << 24, cover);
    });
}

void layDrawing(PixelRows surface, int32_t x0, int32_t y0, PixelRows onBlack, PixelRows onWhite) {
    forCovered(surface, x0, y0, onBlack.width, onBlack.height, [&](uint32_t& d, int32_t x, int32_t y) {
        const uint32_t b = pixelAt(onBlack, x, y);
        const uint32_t alpha = drawnOpacity(b, pixelAt(onWhite, x, y));
        if (alpha) d = over(d, (b & 0x00FFFFFF) | (alpha << 24), alpha);
    });
}

}  // namespace tarnwell
