#include <doctest/doctest.h>

#include <cstdint>
#include <vector>

#include "glass/Blur.h"

using namespace tarnwell;

namespace {

// A region whose rows are separate heap blocks of exactly `stride` words, so the
// address sanitizer catches a read or write past either end of a row.
struct Surface {
    std::vector<std::vector<uint32_t>> store;
    std::vector<uint32_t*> rows;
    Surface(int stride, int height, uint32_t fill = 0) : store(height, std::vector<uint32_t>(stride, fill)) {
        for (auto& r : store) rows.push_back(r.data());
    }
    uint32_t* const* data() const { return rows.data(); }
};

uint32_t grey(uint32_t byte) { return byte * 0x010101u; }

// The worked example: 8 x 5, all zero but one full-bright pixel at row 2, column 4.
Surface exampleSurface() {
    Surface s(8, 5);
    s.store[2][4] = grey(0xFF);
    return s;
}

void checkGreyTable(const Surface& s, const uint8_t (&expected)[5][8]) {
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) {
            CAPTURE(y);
            CAPTURE(x);
            CHECK(s.store[y][x] == grey(expected[y][x]));
        }
}

uint32_t lcg(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed;
}

int yieldCalls = 0;
void countYield() { ++yieldCalls; }

}  // namespace

TEST_CASE("mix: half of the pixel plus a quarter of each neighbour, per byte, without carries") {
    CHECK(half(0x00FFFFFFu) == 0x007F7F7Fu);
    CHECK(quarters(0x00000000u, 0x00808080u) == 0x00202020u);
    CHECK(mix(0x00FFFFFFu, 0x00000000u, 0x00808080u) == 0x009F9F9Fu);
    CHECK(mix(0x009F9F9Fu, 0x00000000u, 0x00404040u) == 0x005F5F5Fu);
    // A bright flat area darkens slightly: the masks drop the low bits.
    CHECK(mix(0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu) == 0x00FDFDFDu);
    // Channels do not bleed into each other.
    CHECK(mix(0x0000FF00u, 0x00FF00FFu, 0x00FF00FFu) == 0x007E7F7Eu);
    // The top byte's quarter-sum overflows out of the word: modulo 2^32.
    CHECK(mix(0xFF000000u, 0xFF000000u, 0xFF000000u) == 0xBD000000u);
}

TEST_CASE("blur steps reproduce the worked 8 x 5 example") {
    Surface s = exampleSurface();

    blurPass1(s.data(), 0, 0, 8, 5, nullptr);
    const uint8_t afterPass1[5][8] = {
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x1F, 0x4A, 0x1B, 0x09, 0x00},
        {0x00, 0x00, 0x00, 0x07, 0x13, 0x0C, 0x06, 0x00},
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    };
    checkGreyTable(s, afterPass1);

    replicateEdges(s.data(), 0, 0, 8, 5);
    const uint8_t afterStep4[5][8] = {
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x1F, 0x4A, 0x1B, 0x1B, 0x1B},
        {0x00, 0x00, 0x00, 0x07, 0x13, 0x0C, 0x0C, 0x0C},
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    };
    checkGreyTable(s, afterStep4);

    blurPass2(s.data(), 0, 0, 8, 5, nullptr);
    replicateEdges(s.data(), 0, 0, 8, 5);
    const uint8_t afterStep6[5][8] = {
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x07, 0x12, 0x06, 0x06, 0x06},
        {0x00, 0x00, 0x00, 0x11, 0x2D, 0x11, 0x11, 0x11},
        {0x00, 0x00, 0x00, 0x07, 0x13, 0x0C, 0x0C, 0x0C},
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    };
    checkGreyTable(s, afterStep6);

    // blurRegion is exactly those four steps.
    Surface whole = exampleSurface();
    blurRegion(whole.data(), 0, 0, 8, 5, nullptr);
    CHECK(whole.store == s.store);
}

TEST_CASE("a 29-row title region: which rows each pass filters, nothing outside touched, one yield per row") {
    // Region at (3, 2), 40 x 29, inside a 46 x 33 bitmap: guard columns and rows
    // on every side. Rows outside the region get no address at all.
    const int left = 3, top = 2, width = 40, height = 29, stride = 46, bitmapRows = 33;
    Surface s(stride, bitmapRows);
    uint32_t seed = 12345;
    for (auto& row : s.store)
        for (auto& p : row) p = lcg(seed);
    const auto original = s.store;
    std::vector<uint32_t*> regionRows(bitmapRows, nullptr);
    for (int y = top; y < top + height; ++y) regionRows[y] = s.rows[y];

    yieldCalls = 0;
    blurPass1(regionRows.data(), left, top, width, height, countYield);
    CHECK(yieldCalls == 27);
    replicateEdges(regionRows.data(), left, top, width, height);
    const auto afterStep4 = s.store;
    blurPass2(regionRows.data(), left, top, width, height, countYield);
    CHECK(yieldCalls == 27 + 26);
    replicateEdges(regionRows.data(), left, top, width, height);

    // Columns that neither replication writes.
    auto inner = [&](const std::vector<uint32_t>& row) {
        return std::vector<uint32_t>(row.begin() + left + 2, row.begin() + left + width - 2);
    };
    // First and last region rows: never filtered, only their edge columns replicated.
    CHECK(inner(s.store[top]) == inner(original[top]));
    CHECK(inner(s.store[top + 28]) == inner(original[top + 28]));
    // Row 27: pass 1 changed it, pass 2 did not.
    CHECK(inner(afterStep4[top + 27]) != inner(original[top + 27]));
    CHECK(s.store[top + 27] == afterStep4[top + 27]);
    // Row 26 is still pass 2's.
    CHECK(s.store[top + 26] != afterStep4[top + 26]);

    for (int y = 0; y < bitmapRows; ++y) {
        CAPTURE(y);
        const bool inRegion = y >= top && y < top + height;
        if (!inRegion) {
            CHECK(s.store[y] == original[y]);
            continue;
        }
        for (int x = 0; x < stride; ++x)
            if (x < left || x >= left + width) CHECK(s.store[y][x] == original[y][x]);
        // Replicated edges of the region.
        CHECK(s.store[y][left] == s.store[y][left + 2]);
        CHECK(s.store[y][left + 1] == s.store[y][left + 2]);
        CHECK(s.store[y][left + width - 1] == s.store[y][left + width - 3]);
        CHECK(s.store[y][left + width - 2] == s.store[y][left + width - 3]);
    }

    // blurRegion: the same result and the same 27 + 26 yields.
    Surface again(stride, bitmapRows);
    again.store = original;
    for (int y = 0; y < bitmapRows; ++y) again.rows[y] = again.store[y].data();
    for (int y = top; y < top + height; ++y) regionRows[y] = again.rows[y];
    yieldCalls = 0;
    blurRegion(regionRows.data(), left, top, width, height, countYield);
    CHECK(yieldCalls == 53);
    CHECK(again.store == s.store);
}

TEST_CASE("narrow and short regions stay inside their rows") {
    // Rows of exactly `width` words: any access beyond them trips the sanitizer.
    SUBCASE("narrower than 3 or no rows: untouched") {
        const int cases[][2] = {{0, 4}, {1, 4}, {2, 4}, {2, 29}, {5, 0}, {5, -1}};
        for (const auto& c : cases) {
            const int width = c[0], height = c[1];
            CAPTURE(width);
            CAPTURE(height);
            Surface s(width > 0 ? width : 1, 4, 0x00123456u);
            const auto before = s.store;
            yieldCalls = 0;
            blurRegion(s.data(), 0, 0, width, height, countYield);
            CHECK(s.store == before);
            CHECK(yieldCalls == 0);
        }
    }
    SUBCASE("3 wide: every column becomes the old middle one, rows below 3 only replicated") {
        for (int height = 1; height <= 3; ++height) {
            CAPTURE(height);
            Surface s(3, height);
            for (int y = 0; y < height; ++y) s.store[y] = {grey(0x10), grey(0x20), grey(0x30 + y)};
            yieldCalls = 0;
            blurRegion(s.data(), 0, 0, 3, height, countYield);
            for (int y = 0; y < height; ++y)
                CHECK(s.store[y] == std::vector<uint32_t>(3, grey(0x30 + y)));
            CHECK(yieldCalls == (height == 3 ? 1 : 0));
        }
    }
    SUBCASE("4 wide: the right side copies the already replicated column") {
        Surface s(4, 1);
        s.store[0] = {1, 2, 3, 4};
        blurRegion(s.data(), 0, 0, 4, 1, nullptr);
        CHECK(s.store[0] == std::vector<uint32_t>{3, 3, 3, 3});
    }
    SUBCASE("3 and 4 wide over a full title height") {
        for (int width = 3; width <= 4; ++width) {
            Surface s(width, 29);
            uint32_t seed = 7;
            for (auto& row : s.store)
                for (auto& p : row) p = lcg(seed);
            yieldCalls = 0;
            blurRegion(s.data(), 0, 0, width, 29, countYield);
            CHECK(yieldCalls == 53);
        }
    }
}
