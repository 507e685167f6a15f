#include "tools/skingen/CaptionButtons.h"

#include "tools/skingen/FrameModel.h"
#include "tools/skingen/Shapes.h"

#include <algorithm>
#include <vector>

namespace tarnwell::skingen {
namespace {

using frame::ButtonSlot;
using frame::kButtonHeight;

constexpr int kStates = 3; // normal, hot, pressed

// How a button body looks in one state: a vertical gradient, a gloss on the
// upper half, and for the hot state a light rising from the bottom.
struct BodyLook {
    Colour top;
    Colour bottom;
    float alpha;
    float glossAlpha;
    Colour bottomGlow;
    float bottomGlowAlpha;
};

// Minimise and maximise/restore: tinted glass.
const BodyLook kGlassLooks[kStates] = {
    {rgb(0x6D89AD), rgb(0x2A4262), 0.62f, 0.40f, rgb(0x000000), 0.0f},
    {rgb(0x78C0F2), rgb(0x1C70C0), 0.86f, 0.48f, rgb(0x9CF2FF), 0.65f},
    {rgb(0x37536F), rgb(0x0E2038), 0.90f, 0.18f, rgb(0x000000), 0.0f},
};

// Close: red.
const BodyLook kCloseLooks[kStates] = {
    {rgb(0xDC8272), rgb(0xAC2616), 0.94f, 0.38f, rgb(0x000000), 0.0f},
    {rgb(0xF6A88E), rgb(0xDC3A1A), 0.97f, 0.48f, rgb(0xFFC078), 0.70f},
    {rgb(0x9C4434), rgb(0x640E06), 0.97f, 0.16f, rgb(0x000000), 0.0f},
};

const Colour kOutline = rgb(0x0C1420);
constexpr float kOutlineAlpha = 0.85f;
constexpr float kRimAlpha = 0.30f;
constexpr float kCornerRadius = 3.0f;
const Colour kGlyphShadow = rgb(0x0A1020);
constexpr float kGlyphShadowAlpha = 0.55f;

// The three buttons read as one group: rounded where the group ends, and the
// outline between two neighbours drawn once, by the left one (the box of the
// maximise and close buttons starts one column left of their sprite).
struct Shape {
    Box box;
    CornerRadii radii;
};

using GlyphMask = std::vector<float>; // coverage per pixel of one frame, row by row

Rgba bodyPixel(const BodyLook& look, int x, int y, const Shape& shape) {
    const float down = (y + 0.5f) / kButtonHeight;
    Rgba p = paint(mix(look.top, look.bottom, down), look.alpha);
    // Gloss: the upper half catches the light, with a crisp line at the middle.
    if (y < kButtonHeight / 2)
        p = over(paint(kWhite, look.glossAlpha * lerp(1.0f, 0.35f, y / (kButtonHeight / 2.0f - 1))), p);
    if (look.bottomGlowAlpha > 0) {
        const float cx = (shape.box.left + shape.box.right) * 0.5f;
        const float halfW = (shape.box.right - shape.box.left) * 0.5f;
        const float dx = (x + 0.5f - cx) / halfW;
        const float dy = (shape.box.bottom - (y + 0.5f)) / (kButtonHeight * 0.55f);
        const float glow = clamp01(1.0f - (dx * dx + dy * dy));
        p = over(paint(look.bottomGlow, look.bottomGlowAlpha * glow * glow), p);
    }
    return p;
}

GlyphMask dilate(const GlyphMask& mask, int width) {
    GlyphMask grown(mask.size(), 0.0f);
    for (int y = 0; y < kButtonHeight; ++y)
        for (int x = 0; x < width; ++x)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < width && ny < kButtonHeight)
                        grown[y * width + x] = std::max(grown[y * width + x], mask[ny * width + nx]);
                }
    return grown;
}

Canvas makeSprite(const Canvas& topSkin, const ButtonSlot& slot, const Shape& shape, const BodyLook (&looks)[kStates],
                  const GlyphMask& glyph) {
    const GlyphMask glyphShadow = dilate(glyph, slot.width);
    const int skinX = frame::kLengthwiseTileEnd + slot.capColumn();
    Canvas sprite(slot.width * kStates, kButtonHeight);
    for (int state = 0; state < kStates; ++state) {
        const BodyLook& look = looks[state];
        for (int y = 0; y < kButtonHeight; ++y)
            for (int x = 0; x < slot.width; ++x) {
                const float cover = roundedBoxCoverage(x, y, shape.box, shape.radii);
                const float inner = roundedBoxCoverage(x, y, shape.box, shape.radii, 1);
                const float rim = inner - roundedBoxCoverage(x, y, shape.box, shape.radii, 2);
                Rgba body = bodyPixel(look, x, y, shape);
                body = over(paint(kWhite, kRimAlpha * rim), body);
                Rgba p = besideEachOther(faded(body, inner), faded(paint(kOutline, kOutlineAlpha), cover - inner));
                const size_t i = static_cast<size_t>(y * slot.width + x);
                p = over(paint(kGlyphShadow, kGlyphShadowAlpha * glyphShadow[i]), p);
                p = over(paint(kWhite, glyph[i]), p);
                sprite.at(state * slot.width + x, y) = over(p, topSkin.at(skinX + x, frame::kButtonTop + y));
            }
    }
    return sprite;
}

template <typename Coverage>
GlyphMask drawGlyph(int width, Coverage coverage) {
    GlyphMask mask(static_cast<size_t>(width) * kButtonHeight);
    for (int y = 0; y < kButtonHeight; ++y)
        for (int x = 0; x < width; ++x)
            mask[y * width + x] = clamp01(coverage(x, y));
    return mask;
}

float frameOutline(int x, int y, const Box& outer, float topThickness) {
    const Box hole{outer.left + 1, outer.top + topThickness, outer.right - 1, outer.bottom - 1};
    return boxCoverage(x, y, outer) - boxCoverage(x, y, hole);
}

const Shape kMinimiseShape{{0, 0, 28, 16}, {kCornerRadius, 0, 0, kCornerRadius}};
const Shape kMaximiseShape{{-1, 0, 26, 16}, {}};
const Shape kCloseShape{{-1, 0, 43, 16}, {0, kCornerRadius, kCornerRadius, 0}};

} // namespace

Canvas makeCloseSprite(const Canvas& topSkin) {
    const float cx = (kCloseShape.box.left + kCloseShape.box.right) * 0.5f;
    const GlyphMask cross = drawGlyph(frame::kCloseSlot.width, [cx](int x, int y) {
        const float a = strokeCoverage(x, y, cx - 4.0f, 4.6f, cx + 4.0f, 11.4f, 2.1f);
        const float b = strokeCoverage(x, y, cx + 4.0f, 4.6f, cx - 4.0f, 11.4f, 2.1f);
        return std::max(a, b);
    });
    return makeSprite(topSkin, frame::kCloseSlot, kCloseShape, kCloseLooks, cross);
}

Canvas makeMinimiseSprite(const Canvas& topSkin) {
    const GlyphMask bar = drawGlyph(frame::kMinimiseSlot.width, [](int x, int y) {
        return boxCoverage(x, y, {9, 10, 19, 12});
    });
    return makeSprite(topSkin, frame::kMinimiseSlot, kMinimiseShape, kGlassLooks, bar);
}

Canvas makeMaximiseSprite(const Canvas& topSkin) {
    const GlyphMask window = drawGlyph(frame::kMaximiseSlot.width, [](int x, int y) {
        return frameOutline(x, y, {8, 4, 17, 12}, 2);
    });
    return makeSprite(topSkin, frame::kMaximiseSlot, kMaximiseShape, kGlassLooks, window);
}

Canvas makeRestoreSprite(const Canvas& topSkin) {
    const Box back{10, 3, 17, 9};
    const Box front{8, 6, 15, 12};
    const GlyphMask windows = drawGlyph(frame::kMaximiseSlot.width, [&](int x, int y) {
        const float backOutline = frameOutline(x, y, back, 2) * (1.0f - boxCoverage(x, y, front));
        return std::max(backOutline, frameOutline(x, y, front, 2));
    });
    return makeSprite(topSkin, frame::kMaximiseSlot, kMaximiseShape, kGlassLooks, windows);
}

} // namespace tarnwell::skingen
