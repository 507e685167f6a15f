// A frame's look as it shows on the screen, read from outside the program:
// the constant opacity its left edge window is shown with, and how red its
// close button is. Header-only, for the test programs and the probe of the
// pointer tests alike. Under Wine a screen copy includes layered windows.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "glass/CaptionButtonTable.h"
#include "glass/FrameGeometry.h"
#include "glass/FrameLook.h"
#include "ui/BmpFormat.h"

namespace lookonscreen {

// 32-bit pixels of a screen rectangle, top row first, 0x00RRGGBB.
struct ScreenCopy {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline ScreenCopy copyScreen(const RECT& r)
{
    ScreenCopy c;
    c.width = r.right - r.left;
    c.height = r.bottom - r.top;
    if (c.width <= 0 || c.height <= 0) return c;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = c.width;
    bi.bmiHeader.biHeight = -c.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (mem && dib) {
        HGDIOBJ old = SelectObject(mem, dib);
        BitBlt(mem, 0, 0, c.width, c.height, screen, r.left, r.top, SRCCOPY);
        GdiFlush();
        const auto* p = static_cast<const uint32_t*>(bits);
        c.pixels.assign(p, p + static_cast<size_t>(c.width) * c.height);
        SelectObject(mem, old);
    }
    if (dib) DeleteObject(dib);
    if (mem) DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    if (c.pixels.empty()) c.width = c.height = 0;
    return c;
}

// The pixels alone.
inline std::vector<uint32_t> screenPixels(const RECT& r)
{
    return copyScreen(r).pixels;
}

// A skin file's pixels, top row first, premultiplied 0xAARRGGBB.
struct Skin {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline bool readSkin(const char* path, Skin& skin)
{
    std::vector<uint8_t> file;
    if (FILE* f = std::fopen(path, "rb")) {
        uint8_t buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) file.insert(file.end(), buf, buf + n);
        std::fclose(f);
    }
    tarnwell::BmpLayout layout{};
    std::string why;
    if (!tarnwell::checkBmp32(file.data(), file.size(), layout, why)) return false;
    skin.width = layout.width;
    skin.height = layout.height;
    skin.pixels.clear();
    for (int32_t y = 0; y < layout.height; ++y) {
        const uint8_t* row = file.data() + tarnwell::bmpRowOffset(layout, y);
        for (int32_t x = 0; x < layout.width; ++x)
            skin.pixels.push_back(row[4 * x] | row[4 * x + 1] << 8 | row[4 * x + 2] << 16 |
                                  static_cast<uint32_t>(row[4 * x + 3]) << 24);
    }
    return true;
}

inline int byteAt(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// The constant opacity (0 to 255) the left edge window standing at `edge` is
// shown with, or -1 when it cannot be told. Each pixel on the screen is the
// edge's skin pixel S (alpha A, premultiplied) laid over the background B with
// that opacity c: shown = S c + B (1 - A c), all in 255ths. The background is
// read a few columns left of the edge, in the same row, so the edge must stand
// over a background that is even across those columns (the desktop); only its
// columns left of the decorated window are looked at. Where S and A B differ
// clearly the two tell c; the median of all such readings is the answer.
inline int leftEdgeOpacity(const RECT& edge, const Skin& leftSkin)
{
    using namespace tarnwell;
    const IntRect& tile = kSkinSlices[EdgeLeft][SliceMiddleTile];
    const IntRect& cap = kSkinSlices[EdgeLeft][SliceStartCap];
    const int height = edge.bottom - edge.top, step = rectHeight(tile);
    constexpr int kBesideColumns = 4, kColumns = 12;  // columns 0 to 11 lie left of the window
    if (height <= 2 * rectHeight(cap) || leftSkin.width < rectWidth(tile) || leftSkin.height < tile.bottom) return -1;
    const ScreenCopy shown = copyScreen(RECT{edge.left - kBesideColumns, edge.top, edge.left + kColumns, edge.bottom});
    if (shown.height != height) return -1;
    std::vector<int> readings;
    for (int y = rectHeight(cap); y < height - rectHeight(cap); ++y) {
        const uint32_t background = shown.at(0, y);
        for (int x = 0; x < kColumns; ++x) {
            // Tiles are laid from the edge's first row on.
            const uint32_t s = leftSkin.at(tile.left + x, tile.top + y % step), p = shown.at(kBesideColumns + x, y);
            const int a = byteAt(s, 24);
            for (int shift = 0; shift < 24; shift += 8) {
                const int b = byteAt(background, shift);
                const int spread = byteAt(s, shift) - a * b / 255;
                if (spread > -48 && spread < 48) continue;
                readings.push_back((byteAt(p, shift) - b) * 255 / spread);
            }
        }
    }
    if (readings.size() < 20) return -1;
    std::nth_element(readings.begin(), readings.begin() + readings.size() / 2, readings.end());
    return readings[readings.size() / 2];
}

// How much redder than green and blue the close button on the top edge window
// standing at `topEdge` shows, on average over the button.
inline int closeButtonRedness(const RECT& topEdge)
{
    using namespace tarnwell;
    const int surfaceWidth = topEdge.right - topEdge.left + 1;  // the composition is one column wider
    const Placement b = buttonDrawRect(kCaptionButtons[ButtonClose].shape, surfaceWidth, 0);
    const ScreenCopy shown =
        copyScreen(RECT{topEdge.left + b.x, topEdge.top + b.y, topEdge.left + b.x + b.width, topEdge.top + b.y + b.height});
    if (shown.pixels.empty()) return 0;
    long sum = 0;
    for (uint32_t p : shown.pixels) sum += byteAt(p, 16) - (byteAt(p, 8) + byteAt(p, 0)) / 2;
    return static_cast<int>(sum / static_cast<long>(shown.pixels.size()));
}

// Which of the two looks the three readings show: "active", "inactive", or
// "unclear" when they agree with neither. The edge's opacity is read to a
// few 255ths; the close button is red only in its own face. The glass's
// opacity is the look's own, or where the glass recovers what lies behind it
// (as it does under Wine) the one it is shown at then.
constexpr int kOpacityTolerance = 10, kRedFace = 40, kGreyFace = 15;
inline const char* lookName(int edge, int glass, int red)
{
    using tarnwell::frameOpacity;
    using tarnwell::shownGlassOpacity;
    auto within = [](int seen, int want) { return seen >= want - kOpacityTolerance && seen <= want + kOpacityTolerance; };
    auto glassOf = [glass](bool active) {
        return glass == shownGlassOpacity(active, false) || glass == shownGlassOpacity(active, true);
    };
    if (within(edge, frameOpacity(true).edges) && glassOf(true) && red >= kRedFace) return "active";
    if (within(edge, frameOpacity(false).edges) && glassOf(false) && red < kGreyFace) return "inactive";
    return "unclear";
}

}  // namespace lookonscreen
