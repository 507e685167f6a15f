// The inactive look: its opacities, which button faces fade, and the faded
// face itself, also of the generated close button.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "glass/CaptionButtonTable.h"
#include "glass/FrameLook.h"
#include "glass/GlassRecovery.h"
#include "ui/BmpFormat.h"

#ifndef TARNWELL_ART_DIR
#error "TARNWELL_ART_DIR must name the folder the skin generator wrote"
#endif

using namespace tarnwell;

namespace {

// A pixel is one 0xAARRGGBB word, so shifts 16, 8 and 0 pick red, green and blue:
// byteAt(0xF0D02814, 16) is 0xD0.
uint32_t byteAt(uint32_t p, int shift) { return (p >> shift) & 0xFF; }
uint32_t alphaOf(uint32_t p) { return p >> 24; }
// How far apart the colour bytes of a pixel lie.
uint32_t spread(uint32_t p)
{
    // A grey has three equal bytes and so a spread of 0, whatever its alpha. For 0xF0D02814 the
    // bytes are 208, 40 and 20, which gives 188.
    const uint32_t r = byteAt(p, 16), g = byteAt(p, 8), b = byteAt(p, 0);
    const uint32_t hi = std::max({r, g, b}), lo = std::min({r, g, b});
    return hi - lo;
}
// Premultiplied colour bytes are already scaled by alpha, so none may exceed it. At alpha 0 this
// leaves only 0x00000000.
bool premultiplied(uint32_t p)
{
    return byteAt(p, 16) <= alphaOf(p) && byteAt(p, 8) <= alphaOf(p) && byteAt(p, 0) <= alphaOf(p);
}

// How much redder than its green and blue a run of pixels is, on average:
// premultiplied, so a see-through red counts for less.
int redness(const std::vector<uint32_t>& pixels)
{
    // The sum is signed, since a pixel with more green and blue than red counts against the
    // others. 0xFFE02010 adds 224 - (32 + 16) / 2 = 200, and a grey adds 0.
    long sum = 0;
    for (uint32_t p : pixels)
        sum += static_cast<long>(byteAt(p, 16)) - (static_cast<long>(byteAt(p, 8)) + byteAt(p, 0)) / 2;
    // An empty run gives 0 instead of a division by zero. The size is cast so that the division
    // stays signed.
    return pixels.empty() ? 0 : static_cast<int>(sum / static_cast<long>(pixels.size()));
}

}  // namespace

// The inactive opacities are held to a range, not to a value: 97 to 223 passes for both edges and
// glass, while the active look must be exactly 255.
TEST_CASE("the inactive look is paler than the active one, which is the skins' own")
{
    CHECK(frameOpacity(true).edges == 255);
    CHECK(frameOpacity(true).glass == 255);
    // Clearly paler, and still a frame to take hold of.
    CHECK(frameOpacity(false).edges < 224);
    CHECK(frameOpacity(false).glass < 224);
    CHECK(frameOpacity(false).edges > 96);
    CHECK(frameOpacity(false).glass > 96);
}

TEST_CASE("the title panel's opacity: the look's own, below full where the glass recovers what lies behind it")
{
    struct Case {
        bool active, recovering;
        uint8_t shown;
    };
    // Inactive rows take their expected value from frameOpacity, so they follow a change of that
    // look. Recovery lowers only the active glass; an inactive one gets the same opacity with or
    // without it.
    const Case cases[] = {
        {true, false, 255},
        {false, false, frameOpacity(false).glass},
        {true, true, kRecoveringGlassOpacity},
        // Already see-through enough.
        {false, true, frameOpacity(false).glass},
    };
    for (const Case& c : cases) {
        // doctest prints captured values only when a check in their scope fails, which then names
        // the failing row.
        CAPTURE(c.active);
        CAPTURE(c.recovering);
        CHECK(shownGlassOpacity(c.active, c.recovering) == c.shown);
    }
    // Enough of what lies behind shows through to be solved for.
    CHECK(recoverable(kRecoveringGlassOpacity, 0));
}

TEST_CASE("a button shows its faded face only on an inactive frame, in its normal state")
{
    struct Row {
        bool active;
        ButtonState state;
        bool faded;
    };
    // Both activity values with all three states. Only inactive and normal together fade, so a
    // button under the mouse or held down keeps its full face on an inactive frame too.
    const Row rows[] = {
        {true, ButtonNormal, false}, {false, ButtonNormal, true},
        {true, ButtonHot, false},    {false, ButtonHot, false},
        {true, ButtonPressed, false}, {false, ButtonPressed, false},
    };
    for (const Row& r : rows) {
        CAPTURE(r.active);
        CAPTURE(r.state);
        CHECK(fadedFace(r.active, r.state) == r.faded);
    }
}

TEST_CASE("a faded pixel is greyer and more see-through, and stays premultiplied")
{
    // A wholly transparent pixel must stay zero, or fading would make the empty parts of a face
    // visible.
    CHECK(fadedPixel(0x00000000) == 0x00000000);
    // Opaque grey stays grey, only less opaque.
    const uint32_t grey = fadedPixel(0xFF808080);
    CHECK(spread(grey) == 0);
    CHECK(alphaOf(grey) < 0xFF);
    CHECK(alphaOf(grey) > 0x40);

    // Every premultiplied pixel of a coarse sweep: colour bytes at or below
    // the new alpha, the alpha lower (or zero), the colour no more spread.
    int sampled = 0;
    // Each colour loop ends at a, so p is always premultiplied, as fadedPixel's input has to be
    // here. The unequal steps make the channels differ from one another.
    for (uint32_t a = 0; a <= 255; a += 15)
        for (uint32_t r = 0; r <= a; r += 17)
            for (uint32_t g = 0; g <= a; g += 23)
                for (uint32_t b = 0; b <= a; b += 29) {
                    const uint32_t p = a << 24 | r << 16 | g << 8 | b, f = fadedPixel(p);
                    CAPTURE(p);
                    CAPTURE(f);
                    REQUIRE(premultiplied(f));
                    REQUIRE(alphaOf(f) <= alphaOf(p));
                    // At alpha 0 nothing can be taken away, and at 15 and 30 an unchanged alpha is
                    // let pass; from 45 up it must really fall.
                    if (a >= 32) REQUIRE(alphaOf(f) < alphaOf(p));
                    REQUIRE(spread(f) <= spread(p));
                    ++sampled;
                }
    // Guards against loops that run empty and so pass without checking. Alpha 255 alone gives 16 *
    // 12 * 9 = 1728 samples.
    CHECK(sampled > 1000);

    // A strong red keeps little of its red.
    const uint32_t red = 0xF0D02814, fadedRed = fadedPixel(red);
    // The red's spread is 208 - 20 = 188, so the faded one may reach 37 at most: 37 * 5 = 185, but
    // 38 * 5 = 190.
    CHECK(spread(fadedRed) * 5 < spread(red));
}

TEST_CASE("fading a face changes its box and nothing else, clipped to the surface")
{
    constexpr uint32_t kRed = 0xFFE02010;
    // If fading left this colour as it is, inside and outside would look alike and the comparisons
    // below would prove nothing.
    REQUIRE(fadedPixel(kRed) != kRed);
    const int32_t w = 6, h = 4;
    struct Row {
        const char* name;
        Placement box;
    };
    // On the 6 by 4 surface the top left box keeps only columns 0 to 1 of rows 0 to 1, the bottom
    // right one columns 4 to 5 of rows 2 to 3. The last two must change no pixel.
    const Row rows[] = {
        {"inside", {1, 1, 3, 2}},
        {"over the top left corner", {-2, -1, 4, 3}},
        {"over the bottom right corner", {4, 2, 5, 5}},
        {"wholly outside", {7, 0, 3, 3}},
        {"empty", {2, 2, 0, 0}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        // A fresh surface for each box. Poor clipping at the right edge shows up as a changed
        // pixel in the next row: column 6 of row 2 is index 18, which is column 0 of row 3.
        std::vector<uint32_t> store(static_cast<size_t>(w) * h, kRed);
        fadeFace(PixelRows{store.data(), w, h}, row.box);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                CAPTURE(x);
                CAPTURE(y);
                // The box's right and bottom ends are exclusive, so a width or height of 0 holds
                // no pixel. x and y run over the surface alone, which does the clipping on this
                // side.
                const bool inside = x >= row.box.x && x < row.box.x + row.box.width && y >= row.box.y &&
                                    y < row.box.y + row.box.height;
                CHECK(store[static_cast<size_t>(y) * w + x] == (inside ? fadedPixel(kRed) : kRed));
            }
    }
}

TEST_CASE("the generated close button: red in its normal face, not red faded, red again hot")
{
    // Opened as binary, since text mode on Windows would alter some of the pixel bytes.
    std::ifstream in(std::string(TARNWELL_ART_DIR) + "/LIB/Close.tmg", std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    BmpLayout layout{};
    std::string why;
    // Stops the test on failure, as the layout filled in here is what every read below relies on.
    REQUIRE_MESSAGE(checkBmp32(file.data(), file.size(), layout, why), why);
    const ButtonShape& close = kCaptionButtons[ButtonClose].shape;
    // The faces lie side by side, each close.width wide. Without this check the columns read for a
    // later face could run past the row.
    REQUIRE(layout.width >= 3 * close.width);
    // Copies one face out of the strip: face 1 starts at column close.width. The rows come out top
    // to bottom without gaps, which is the form fadeFace gets below.
    auto face = [&](int state) {
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < close.height; ++y)
            for (int32_t x = 0; x < close.width; ++x) {
                const size_t at = bmpRowOffset(layout, y) + 4 * static_cast<size_t>(state * close.width + x);
                // The file holds blue, green, red, alpha in that order. Alpha is cast before its
                // shift because a byte of 128 or more, promoted to int, would run into the sign
                // bit.
                pixels.push_back(file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
                                 static_cast<uint32_t>(file[at + 3]) << 24);
            }
        return pixels;
    };
    const std::vector<uint32_t> normal = face(0), hot = face(1);
    std::vector<uint32_t> faded = normal;
    // The box covers the whole copy, so every pixel fades; normal itself stays as it was for the
    // comparison.
    fadeFace(PixelRows{faded.data(), close.width, close.height}, Placement{0, 0, close.width, close.height});
    CAPTURE(redness(normal));
    CAPTURE(redness(faded));
    CAPTURE(redness(hot));
    CHECK(redness(normal) > 40);
    CHECK(redness(hot) > 40);
    CHECK(redness(faded) < 12);
}
