// The generated artwork, read back the way the program reads it.
#include "glass/CaptionButtonTable.h"
#include "glass/FrameGeometry.h"
#include "tools/skingen/FrameModel.h"
#include "ui/BmpFormat.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef TARNWELL_ART_DIR
#error "TARNWELL_ART_DIR must name the folder the skin generator wrote"
#endif

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t u16(const std::vector<uint8_t>& f, size_t at) { return f[at] | static_cast<uint32_t>(f[at + 1]) << 8; }
uint32_t u32(const std::vector<uint8_t>& f, size_t at) { return u16(f, at) | u16(f, at + 2) << 16; }

struct Skin {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // top row first, 0xAARRGGBB

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    static uint32_t alpha(uint32_t p) { return p >> 24; }
};

Skin loadSkin(const std::string& name) {
    const std::vector<uint8_t> file = readFile(std::string(TARNWELL_ART_DIR) + "/LIB/" + name);
    tarnwell::BmpLayout layout{};
    std::string why;
    Skin skin;
    REQUIRE_MESSAGE(tarnwell::checkBmp32(file.data(), file.size(), layout, why), name, ": ", why);
    // Written bottom-up and uncompressed, as the program's bitmap reader takes them.
    CHECK(static_cast<int32_t>(u32(file, 22)) > 0);
    CHECK(u32(file, 30) == 0u);
    skin.width = layout.width;
    skin.height = layout.height;
    for (int32_t y = 0; y < layout.height; ++y)
        for (int32_t x = 0; x < layout.width; ++x)
            skin.pixels.push_back(u32(file, tarnwell::bmpRowOffset(layout, y) + 4 * static_cast<size_t>(x)));
    return skin;
}

// Luminance 0..255 of a premultiplied pixel seen over mid grey.
double luminance(uint32_t p) {
    const double keep = (255 - Skin::alpha(p)) / 255.0 * 128;
    return 0.2126 * (((p >> 16) & 0xFF) + keep) + 0.7152 * (((p >> 8) & 0xFF) + keep) + 0.0722 * ((p & 0xFF) + keep);
}

double meanLuminance(const Skin& s, int x0, int width) {
    double sum = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = x0; x < x0 + width; ++x)
            sum += luminance(s.at(x, y));
    return sum / (width * s.height);
}

struct Region {
    int left, top, right, bottom; // inclusive
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

using tarnwell::kCaptionButtons;
using tarnwell::kSkinSlices;

// Where each button's sprite lands in the top skin's end cap: the program draws
// it at x = composition width + offset on a composition one column wider than
// the edge, which ends with the end cap.
int buttonSkinX(int offsetX) {
    const tarnwell::IntRect& endCap = kSkinSlices[tarnwell::EdgeTop][tarnwell::SliceEndCap];
    return endCap.left + offsetX + tarnwell::rectWidth(endCap) + 1;
}

} // namespace

TEST_CASE("every skin file is a premultiplied 32-bit bitmap of the size the frame needs") {
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        {"Top.tmg", 821, 40},      {"Left.tmg", 20, 572},        {"Bottom.tmg", 821, 20},
        {"Right.tmg", 20, 572},    {"Close.tmg", 129, 16},       {"Min.tmg", 84, 16},
        {"Max.tmg", 78, 16},       {"Restore.tmg", 78, 16},      {"CloseOverlay.tmg", 63, 34},
        {"MinOverlay.tmg", 48, 34}, {"MaxOverlay.tmg", 46, 34},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const Skin s = loadSkin(c.name);
        CHECK(s.width >= c.width);
        CHECK(s.height >= c.height);
        int overAlpha = 0;
        for (uint32_t p : s.pixels) {
            const uint32_t a = Skin::alpha(p);
            if (((p >> 16) & 0xFF) > a || ((p >> 8) & 0xFF) > a || (p & 0xFF) > a)
                ++overAlpha;
        }
        CHECK(overAlpha == 0);
    }
}

TEST_CASE("the skins have the sizes the frame's slice and button tables cut them to") {
    using namespace tarnwell;
    struct EdgeCase {
        const char* name;
        Edge edge;
        int width, height; // the table's, written out: 821 x 40, 20 x 572, 821 x 20
    };
    const EdgeCase edges[] = {
        {"Top.tmg", EdgeTop, 821, 40}, {"Left.tmg", EdgeLeft, 20, 572},
        {"Bottom.tmg", EdgeBottom, 821, 20}, {"Right.tmg", EdgeRight, 20, 572},
    };
    for (const EdgeCase& c : edges) {
        CAPTURE(c.name);
        const IntRect (&slices)[3] = kSkinSlices[c.edge];
        int right = 0, bottom = 0;
        for (const IntRect& r : slices) {
            right = r.right > right ? r.right : right;
            bottom = r.bottom > bottom ? r.bottom : bottom;
        }
        CHECK(right == c.width);
        CHECK(bottom == c.height);
        const Skin s = loadSkin(c.name);
        CHECK(s.width == right);
        CHECK(s.height == bottom);
    }
    struct ButtonCase {
        const char* sprite;
        const char* glow; // null: the face shares the glow of the button's other face
        ButtonIndex button;
    };
    const ButtonCase buttons[] = {
        {"Close.tmg", "CloseOverlay.tmg", ButtonClose},
        {"Min.tmg", "MinOverlay.tmg", ButtonMinimise},
        {"Max.tmg", "MaxOverlay.tmg", ButtonMaximise},
        {"Restore.tmg", nullptr, ButtonMaximise},
    };
    for (const ButtonCase& c : buttons) {
        CAPTURE(c.sprite);
        const ButtonShape& b = kCaptionButtons[c.button].shape;
        // Three frames side by side: normal, hot, pressed.
        const Skin sprite = loadSkin(c.sprite);
        CHECK(sprite.width == 3 * b.width);
        CHECK(sprite.height == b.height);
        if (!c.glow)
            continue;
        // Placed kGlowMargin left of and above the button, it reaches as far past it.
        const Skin glow = loadSkin(c.glow);
        CHECK(glow.width == b.width + 2 * kGlowMarginX);
        CHECK(glow.height == b.height + 2 * kGlowMarginY);
    }
}

TEST_CASE("the skin model puts each edge where the frame places its window") {
    using namespace tarnwell;
    namespace model = tarnwell::skingen::frame;
    // The model window, in coordinates whose origin is its left column and its
    // first row below the caption (T + H + 1), for two caption heights.
    for (int32_t h : {21, 29}) {
        CAPTURE(h);
        const IntRect window{0, -(h + 1), model::kModelWidth, model::kModelHeight};
        const Placement top = edgePlacement(EdgeTop, window, h, kSkinSlices);
        CHECK(top.x == model::kTopOriginX);
        CHECK(top.y == model::kTopOriginY);
        CHECK(top.x + top.width - 1 == model::kTopLastX);
        const Placement bottom = edgePlacement(EdgeBottom, window, h, kSkinSlices);
        CHECK(bottom.x == model::kBottomOriginX);
        CHECK(bottom.y == model::kBottomOriginY);
        CHECK(bottom.x + bottom.width - 1 == model::kBottomLastX);
        for (Edge side : {EdgeLeft, EdgeRight}) {
            CAPTURE(side);
            const Placement p = edgePlacement(side, window, h, kSkinSlices);
            CHECK(p.x == (side == EdgeLeft ? model::kLeftOriginX : model::kRightOriginX));
            CHECK(p.y == model::kSideOriginY);
            CHECK(p.y + p.height - 1 == model::kSideLastY);
        }
        CHECK(titlePanelPlacement(window, h, kSkinSlices).y == model::kTitleGlassFirstY);
    }
}

TEST_CASE("each edge takes the mouse across its visible band, except at the rounded corners") {
    struct Case {
        const char* name;
        Region band;        // what shows on the screen around a window
        Region corners[2];  // the only places allowed to be click-through
        int cornerX, cornerY; // a pixel the rounding must cut away
    };
    const Region none{-1, -1, -1, -1};
    const Case cases[] = {
        // Row 39 lies under the side edges and the window.
        {"Top.tmg", {0, 0, 820, 38}, {{0, 0, 10, 6}, {810, 0, 820, 6}}, 0, 0},
        // The window covers columns 14..19; the last three rows lie under the bottom edge.
        {"Left.tmg", {0, 0, 13, 568}, {none, none}, -1, -1},
        // The window covers columns 0..4.
        {"Right.tmg", {5, 0, 19, 568}, {none, none}, -1, -1},
        // The window covers rows 0..2.
        {"Bottom.tmg", {0, 3, 820, 19}, {{0, 13, 11, 19}, {809, 13, 820, 19}}, 0, 19},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const Skin s = loadSkin(c.name);
        int holes = 0;
        for (int y = c.band.top; y <= c.band.bottom; ++y)
            for (int x = c.band.left; x <= c.band.right; ++x)
                if (Skin::alpha(s.at(x, y)) == 0 && !c.corners[0].contains(x, y) && !c.corners[1].contains(x, y))
                    ++holes;
        CHECK(holes == 0);
        if (c.cornerX >= 0) {
            CHECK(Skin::alpha(s.at(c.cornerX, c.cornerY)) == 0u);
            CHECK(Skin::alpha(s.at(s.width - 1 - c.cornerX, c.cornerY)) == 0u);
        }
    }
}

TEST_CASE("where two edge windows overlap, the lower one leaves the glass to the upper one") {
    // Two layers of translucent glass would show as a brighter seam.
    const Skin top = loadSkin("Top.tmg");
    for (int x = 4; x <= 820 - 4; ++x)
        CHECK(Skin::alpha(top.at(x, 39)) == 0u);
    for (const char* name : {"Left.tmg", "Right.tmg"}) {
        CAPTURE(name);
        const Skin side = loadSkin(name);
        for (int y = 569; y < 572; ++y)
            for (int x = 0; x < 20; ++x)
                CHECK(Skin::alpha(side.at(x, y)) == 0u);
    }
}

TEST_CASE("middle tiles repeat without a seam and join their caps") {
    // Where the frame's table cuts them: the tile's columns (rows), plus the
    // last column of the start cap and the first of the end cap, which meet
    // tile columns on the screen.
    using namespace tarnwell;
    for (Edge edge : {EdgeTop, EdgeBottom}) {
        CAPTURE(edge);
        const Skin s = loadSkin(edge == EdgeTop ? "Top.tmg" : "Bottom.tmg");
        const IntRect& tile = kSkinSlices[edge][SliceMiddleTile];
        REQUIRE(kSkinSlices[edge][SliceStartCap].right == tile.left);
        REQUIRE(kSkinSlices[edge][SliceEndCap].left == tile.right);
        int differences = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x : {tile.left - 1, tile.left + 1, (tile.left + tile.right) / 2, tile.right - 1, tile.right})
                if (s.at(x, y) != s.at(tile.left, y))
                    ++differences;
        CHECK(differences == 0);
    }
    for (Edge edge : {EdgeLeft, EdgeRight}) {
        CAPTURE(edge);
        const Skin s = loadSkin(edge == EdgeLeft ? "Left.tmg" : "Right.tmg");
        const IntRect& tile = kSkinSlices[edge][SliceMiddleTile];
        REQUIRE(kSkinSlices[edge][SliceStartCap].bottom == tile.top);
        REQUIRE(kSkinSlices[edge][SliceEndCap].top == tile.bottom);
        int differences = 0;
        for (int x = 0; x < s.width; ++x)
            for (int y : {tile.top - 1, tile.top + 1, (tile.top + tile.bottom) / 2, tile.bottom - 1, tile.bottom})
                if (s.at(x, y) != s.at(x, tile.top))
                    ++differences;
        CHECK(differences == 0);
    }
}

TEST_CASE("button sprites: hot is brighter than normal, pressed darker, and the corners match the top edge") {
    struct Case {
        const char* name;
        tarnwell::ButtonIndex button;
    };
    const Case cases[] = {{"Close.tmg", tarnwell::ButtonClose},
                          {"Min.tmg", tarnwell::ButtonMinimise},
                          {"Max.tmg", tarnwell::ButtonMaximise},
                          {"Restore.tmg", tarnwell::ButtonMaximise}};
    const Skin top = loadSkin("Top.tmg");
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const Skin s = loadSkin(c.name);
        const tarnwell::ButtonShape& b = kCaptionButtons[c.button].shape;
        const int frameWidth = b.width;
        const int buttonTop = b.offsetY, lastRow = b.height - 1;
        const double normal = meanLuminance(s, 0, frameWidth);
        const double hot = meanLuminance(s, frameWidth, frameWidth);
        const double pressed = meanLuminance(s, 2 * frameWidth, frameWidth);
        CHECK(hot > normal + 5);
        CHECK(pressed < normal - 5);

        // The program copies a frame over the top edge without blending: where
        // the button's rounding leaves the edge showing, the pixel must be the
        // edge's own. Each group end has one rounded corner pixel to check.
        const int skinX = buttonSkinX(b.offsetX);
        for (int frame = 0; frame < 3; ++frame) {
            if (c.button == tarnwell::ButtonMinimise) {
                CHECK(s.at(frame * frameWidth, 0) == top.at(skinX, buttonTop));
                CHECK(s.at(frame * frameWidth, lastRow) == top.at(skinX, buttonTop + lastRow));
            }
            if (c.button == tarnwell::ButtonClose) {
                const int last = frameWidth - 1;
                CHECK(s.at(frame * frameWidth + last, 0) == top.at(skinX + last, buttonTop));
                CHECK(s.at(frame * frameWidth + last, lastRow) == top.at(skinX + last, buttonTop + lastRow));
            }
        }
    }
    // The two faces of the third button show different glyphs.
    CHECK(loadSkin("Max.tmg").pixels != loadSkin("Restore.tmg").pixels);
}

TEST_CASE("glow images fade out at their border and leave the button row click-through") {
    struct Case {
        const char* name;
        tarnwell::ButtonIndex button;
    };
    const Case cases[] = {{"CloseOverlay.tmg", tarnwell::ButtonClose},
                          {"MinOverlay.tmg", tarnwell::ButtonMinimise},
                          {"MaxOverlay.tmg", tarnwell::ButtonMaximise}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const Skin s = loadSkin(c.name);
        const tarnwell::ButtonShape& b = kCaptionButtons[c.button].shape;
        REQUIRE(s.width == b.width + 2 * tarnwell::kGlowMarginX);
        REQUIRE(s.height == b.height + 2 * tarnwell::kGlowMarginY);
        uint32_t strongest = 0;
        int borderLit = 0, bandLit = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const uint32_t a = Skin::alpha(s.at(x, y));
                strongest = a > strongest ? a : strongest;
                if ((x == 0 || y == 0 || x == s.width - 1 || y == s.height - 1) && a != 0)
                    ++borderLit;
                // The glow window lies over the buttons; its opaque pixels
                // would take the clicks meant for them.
                if (y >= tarnwell::kGlowMarginY && y < tarnwell::kGlowMarginY + b.height && a != 0)
                    ++bandLit;
            }
        CHECK(borderLit == 0);
        CHECK(bandLit == 0);
        CHECK(strongest >= 0x80u);
    }
}

TEST_CASE("background picture is 640 x 480 at 24 bits per pixel") {
    const std::vector<uint8_t> f = readFile(std::string(TARNWELL_ART_DIR) + "/background.bmp");
    REQUIRE(f.size() >= 54);
    CHECK(f[0] == 'B');
    CHECK(f[1] == 'M');
    CHECK(u32(f, 18) == 640u);
    CHECK(u32(f, 22) == 480u); // positive: bottom-up
    CHECK(u16(f, 28) == 24u);
    CHECK(u32(f, 30) == 0u);
    const uint32_t offset = u32(f, 10);
    REQUIRE(f.size() >= offset + 640u * 3u * 480u);
    // Not a flat fill: the first stored row (the bottom) differs from the last (the top).
    const size_t lastRow = offset + 640u * 3u * 479u;
    CHECK(std::vector<uint8_t>(f.begin() + offset, f.begin() + offset + 3) !=
          std::vector<uint8_t>(f.begin() + lastRow, f.begin() + lastRow + 3));
}

TEST_CASE("program icon holds 16 x 16 and 32 x 32 images with alpha") {
    const std::vector<uint8_t> f = readFile(std::string(TARNWELL_ART_DIR) + "/Tarnwell.ico");
    REQUIRE(f.size() >= 6 + 2 * 16);
    CHECK(u16(f, 0) == 0u);
    CHECK(u16(f, 2) == 1u);
    REQUIRE(u16(f, 4) == 2u);
    const uint32_t sizes[] = {16, 32};
    for (int i = 0; i < 2; ++i) {
        CAPTURE(i);
        const size_t entry = 6 + 16 * static_cast<size_t>(i);
        const uint32_t side = sizes[i];
        CHECK(f[entry] == side);
        CHECK(f[entry + 1] == side);
        CHECK(u16(f, entry + 6) == 32u);
        const uint32_t bytes = u32(f, entry + 8);
        const uint32_t offset = u32(f, entry + 12);
        const uint32_t maskStride = (side + 31) / 32 * 4;
        CHECK(bytes == 40 + side * side * 4 + maskStride * side);
        REQUIRE(static_cast<uint64_t>(offset) + bytes <= f.size());
        CHECK(u32(f, offset) == 40u);
        CHECK(u32(f, offset + 4) == side);
        CHECK(u32(f, offset + 8) == 2 * side); // colour image and AND mask
        CHECK(u16(f, offset + 14) == 32u);
        // Bottom-up rows: the centre is opaque, the top-left corner is not.
        const size_t pixels = offset + 40;
        const size_t centre = pixels + 4 * ((side / 2) * side + side / 2);
        CHECK(f[centre + 3] == 0xFF);
        const size_t topLeft = pixels + 4 * ((side - 1) * side);
        CHECK(f[topLeft + 3] < 0x80);
    }
}
