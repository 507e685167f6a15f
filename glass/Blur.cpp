#include "glass/Blur.h"

namespace tarnwell {

void blurPass1(uint32_t* const* rows, int left, int top, int width, int height, void (*yield)()) {
    const int first = left + 2;
    const int end = left + width - 1;  // exclusive: the rightmost column is only read
    for (int y = top + 1; y < top + height - 1; ++y) {
        uint32_t* const row = rows[y];
        const uint32_t* const above = rows[y - 1];
        // The left neighbour is always the value just written, so it stays in a
        // register; the right neighbour is still the old one.
        uint32_t prev = row[first - 1];
        for (int x = first; x < end; ++x) {
            const uint32_t v = mix(row[x], prev, row[x + 1]);
            prev = mix(v, prev, above[x]);
            row[x] = prev;
        }
        if (yield) yield();
    }
}

void replicateEdges(uint32_t* const* rows, int left, int top, int width, int height) {
    const int innerLeft = left + 2;
    const int innerRight = left + width - 3;
    for (int y = top; y < top + height; ++y) {
        uint32_t* const row = rows[y];
        row[left + 1] = row[innerLeft];
        row[left] = row[innerLeft];
        // Read after the left side is written: in a 3 or 4 pixel wide region the
        // two sides overlap, and the left copy must come first.
        const uint32_t r = row[innerRight];
        row[left + width - 1] = r;
        row[left + width - 2] = r;
    }
}

void blurPass2(uint32_t* const* rows, int left, int top, int width, int height, void (*yield)()) {
    const int first = left + 2;
    const int end = left + width - 1;
    for (int y = top + 1; y < top + height - 2; ++y) {
        uint32_t* const row = rows[y];
        const uint32_t* const above = rows[y - 1];
        const uint32_t* const below = rows[y + 1];
        for (int x = first; x < end; ++x)
            row[x] = mix(row[x], above[x], below[x]);
        if (yield) yield();
    }
}

void blurRegion(uint32_t* const* rows, int left, int top, int width, int height, void (*yield)()) {
    if (width < kMinBlurWidth || height < 1) return;
    blurPass1(rows, left, top, width, height, yield);
    replicateEdges(rows, left, top, width, height);
    blurPass2(rows, left, top, width, height, yield);
    replicateEdges(rows, left, top, width, height);
}

}  // namespace tarnwell
