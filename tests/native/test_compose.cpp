/*
 * Checks the arithmetic that blends one 32-bit pixel over another, then the two routines that lay
 * a whole picture on a surface. The single-pixel cases come first: over() blends by a given alpha,
 * while textCoverage() and drawnOpacity() work such a value out of pixels drawn on known
 * backgrounds. The picture cases pass row views of small Pictures to layText() or layDrawing() at
 * an offset that may lie outside the surface. They compare every surface pixel, so one that had to
 * stay untouched is checked as strictly as a written one, and each case starts from a fresh
 * surface.
 */
#include <doctest/doctest.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "glass/Compose.h"

using namespace tarnwell;

namespace {

// A picture held in a block of exactly width x height words, so the address
// sanitizer catches a write past its last row.
struct Picture {
    int32_t width, height;
    std::vector<uint32_t> store;
    // The width is widened to size_t before the multiplication, so the product is not formed in 32
    // bits. Neither size may be negative: it would convert to a huge count.
    Picture(int32_t w, int32_t h, uint32_t fill) : width(w), height(h), store(static_cast<std::size_t>(w) * h, fill) {}
    // The list must hold width x height pixels, row after row from the top; its length is not
    // compared with the sizes here.
    Picture(int32_t w, int32_t h, std::vector<uint32_t> pixels) : width(w), height(h), store(std::move(pixels)) {}
    // The view points into store, so it may be used only while this Picture lives and store keeps
    // its block.
    PixelRows rows() { return PixelRows{store.data(), width, height}; }
};

// The composition the pieces are laid over in the cases below.
constexpr uint32_t kBase = 0xFF204060;
constexpr int32_t kSurfaceW = 4, kSurfaceH = 3;

}  // namespace

TEST_CASE("over: the source plus the destination weighted by what the source leaves, per byte") {
    struct Case {
        const char* name;
        uint32_t dst, src, alpha, expected;
    };
    // Half-covering black, traced: alpha 128 keeps 127 of 255, so 0x80 becomes 63.7, rounded to
    // 0x40, and the top byte keeps 127 and gains 128, which is 255 again. The source is added as
    // it stands, already scaled by its own alpha.
    const Case cases[] = {
        {"alpha 0 leaves the destination", 0x80402010, 0x00000000, 0, 0x80402010},
        {"alpha 255 gives the source", 0xFFFFFFFF, 0xFF102030, 255, 0xFF102030},
        {"half-covering black", 0xFF8040C8, 0x80000000, 128, 0xFF402064},
        // 3 x 128 / 255 = 1.51 and 1 x 128 / 255 = 0.50 round up, 255 x 128 / 255 = 128.
        {"rounding of the kept part", 0xFF0301FF, 0x7F000000, 127, 0xFF020180},
        {"each byte saturates, the top one too", 0xC0F01008, 0x60200010, 0x20, 0xFFF20E17},
        {"a byte's overflow stays out of its neighbour", 0x00F0F0F0, 0x00808080, 0, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(over(c.dst, c.src, c.alpha) == c.expected);
    }
}

TEST_CASE("text coverage and drawn opacity read from the green byte") {
    struct Coverage {
        uint32_t onWhite, expected;
    };
    const Coverage coverage[] = {
        {0x00FFFFFF, 0}, {0x00000000, 255}, {0x00808080, 127}, {0xFFFFFFFF, 0}, {0x00FF40FF, 191},
    };
    for (const Coverage& c : coverage) {
        CAPTURE(c.onWhite);
        CHECK(textCoverage(c.onWhite) == c.expected);
    }

    struct Opacity {
        const char* name;
        uint32_t onBlack, onWhite, expected;
    };
    // The result is 255 less the green on white plus the green on black: 0xC0 - 0x40 = 128 leaves
    // 127. A negative difference counts as 0, which gives 255 and not a wrapped value.
    const Opacity opacity[] = {
        {"the same colour on both is opaque", 0x00123456, 0x00123456, 255},
        {"each background showing through is transparent", 0x00000000, 0x00FFFFFF, 0},
        {"half the difference", 0x00404040, 0x00C0C0C0, 127},
        {"lighter on black than on white counts as opaque", 0x00808080, 0x00404040, 255},
        {"red and blue differences are not read", 0x00000000, 0x00FF80FF, 127},
    };
    for (const Opacity& c : opacity) {
        CAPTURE(c.name);
        CHECK(drawnOpacity(c.onBlack, c.onWhite) == c.expected);
    }
}

TEST_CASE("text on white laid over the composition, clipped at its borders") {
    // Grey and black on the first row, white and black on the second.
    constexpr uint32_t G = 0x00808080, K = 0x00000000, W = 0x00FFFFFF;
    // On the composition: grey covers 127 of 255, black all of it.
    constexpr uint32_t B = kBase, M = 0xFF102030, D = 0xFF000000;
    struct Case {
        const char* name;
        int32_t x0, y0;
        uint32_t expected[kSurfaceH][kSurfaceW];
    };
    // A negative offset drops the text's first rows and columns: at (-1, -1) only its second row's
    // two black pixels remain, and they land at (0, 0) and (1, 0).
    const Case cases[] = {
        {"inside", 1, 1, {{B, B, B, B}, {B, M, D, D}, {B, B, D, D}}},
        {"past the right and bottom", 2, 2, {{B, B, B, B}, {B, B, B, B}, {B, B, M, D}}},
        {"past the left and top", -1, -1, {{D, D, B, B}, {B, B, B, B}, {B, B, B, B}}},
        {"wholly beside it", 4, 0, {{B, B, B, B}, {B, B, B, B}, {B, B, B, B}}},
        {"wholly below it", 0, 3, {{B, B, B, B}, {B, B, B, B}, {B, B, B, B}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Picture text(3, 2, {G, K, K, W, K, K});
        Picture surface(kSurfaceW, kSurfaceH, kBase);
        layText(surface.rows(), c.x0, c.y0, text.rows());
        for (int y = 0; y < kSurfaceH; ++y)
            for (int x = 0; x < kSurfaceW; ++x) {
                CAPTURE(x);
                CAPTURE(y);
                CHECK(surface.store[y * kSurfaceW + x] == c.expected[y][x]);
            }
    }
}

TEST_CASE("a drawing's opacity from black and white backgrounds, laid over the composition") {
    // Opaque red, transparent (whatever its red and blue on black) / half-opaque
    // grey, opaque grey lighter on black.
    Picture onBlack(2, 2, {0x00C00000, 0x00800080, 0x00404040, 0x00808080});
    // The colour comes from the black background and is added unscaled: the grey pair has opacity
    // 127, so the base's red 0x20 keeps 0x10 and gains 0x40, giving 0x50. At opacity 0 nothing is
    // added, or the second pixel's red and blue would show.
    Picture onWhite(2, 2, {0x00C00000, 0x00FFFFFF, 0x00C0C0C0, 0x00404040});
    constexpr uint32_t B = kBase, R = 0xFFC00000, H = 0xFF506070, L = 0xFF808080;
    struct Case {
        const char* name;
        int32_t x0, y0;
        uint32_t expected[kSurfaceH][kSurfaceW];
    };
    const Case cases[] = {
        {"inside", 1, 0, {{B, R, B, B}, {B, H, L, B}, {B, B, B, B}}},
        {"past the right and bottom", 3, 2, {{B, B, B, B}, {B, B, B, B}, {B, B, B, R}}},
        {"past the left and top", -1, -1, {{L, B, B, B}, {B, B, B, B}, {B, B, B, B}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Picture surface(kSurfaceW, kSurfaceH, kBase);
        layDrawing(surface.rows(), c.x0, c.y0, onBlack.rows(), onWhite.rows());
        for (int y = 0; y < kSurfaceH; ++y)
            for (int x = 0; x < kSurfaceW; ++x) {
                CAPTURE(x);
                CAPTURE(y);
                CHECK(surface.store[y * kSurfaceW + x] == c.expected[y][x]);
            }
    }
}
