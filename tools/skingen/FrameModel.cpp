#include "tools/skingen/FrameModel.h"

#include "tools/skingen/Shapes.h"

#include <algorithm>

namespace tarnwell::skingen::frame {
namespace {

constexpr int W = kModelWidth;
constexpr int Hb = kModelHeight;

// The outer outline: hairline at x -13 and W + 12, y -39 and Hb + 15.
constexpr Box kOuter{kOutlineLeft, kTopOriginY, kOutlineRight + 1, Hb + 16};
constexpr CornerRadii kOuterRadii{6, 6, 5, 5};
// The dark line right around the window's visible area, and the light one outside it.
constexpr Box kInnerDark{0, -1, W - 1, Hb};
constexpr Box kInnerLight{-1, -2, W, Hb + 1};
// The thin pane of the title bar, over the title glass. The title glass reaches
// four columns further right, into the right border; the pane stops at the inner
// line there as on the left, and the border's solid glass covers the rest.
constexpr Box kCaptionBand{0, kTitleGlassFirstY, W - 1, 0};

// Glass of the frame where nothing is blurred below it: opaque enough to read as
// a tinted pane over whatever the desktop shows.
const Colour kGlass = rgb(0x88A8CC);
const Colour kGlassSheen = rgb(0xD4E3F2);
constexpr float kGlassAlpha = 0.81f;
// Over the title glass the pane is thin, so that the blur shows through it.
const Colour kBandTint = rgb(0xE6EFF9);
constexpr float kBandAlphaTop = 0.46f;
constexpr float kBandAlphaBottom = 0.30f;

const Colour kHairline = rgb(0x0E1624);
constexpr float kHairlineAlpha = 0.80f;
constexpr float kOuterHighlightAlpha = 0.42f;
constexpr float kInnerHighlightAlpha = 0.38f;
const Colour kInnerShade = rgb(0x1C2636);
constexpr float kInnerShadeAlpha = 0.55f;

// Outside the outline beside the straight parts of the top and bottom edges,
// whose windows reach a few columns past the side edges: barely visible, but
// not click-through, so the frame still takes a drag there.
const Colour kShadow = rgb(0x101820);
constexpr float kShadowAlphaNear = 0.035f;
constexpr float kShadowAlphaFar = 0.015f;
constexpr float kShadowReach = 5.0f;

bool inside(int x, int y, const Box& b) { return x >= b.left && x < b.right && y >= b.top && y < b.bottom; }

bool onRing(int x, int y, const Box& b) {
    const bool onColumn = (x == b.left || x == b.right - 1) && y >= b.top && y < b.bottom;
    const bool onRow = (y == b.top || y == b.bottom - 1) && x >= b.left && x < b.right;
    return onColumn || onRow;
}

Rgba shadowPixel(int y, float outerDistance) {
    const bool besideStraightPart = y >= kOuter.top + kOuterRadii.topLeft && y < kOuter.bottom - kOuterRadii.bottomLeft;
    if (!besideStraightPart || outerDistance <= 0)
        return {};
    const float t = clamp01((outerDistance - 0.5f) / kShadowReach);
    return paint(kShadow, lerp(kShadowAlphaNear, kShadowAlphaFar, t));
}

// Glass outside the title band: a sheen that is brightest at the top outline
// and settles into the plain tint by the height of the buttons, and all round
// a little light caught just inside the outline, which gives the pane depth.
Rgba plainGlass(int y, float outerDistance) {
    const float sheen = 1.0f - smoothstep(kOuter.top + 1, kTitleGlassFirstY + 2, static_cast<float>(y));
    const float rimLight = 1.0f - smoothstep(1.0f, 6.0f, -outerDistance);
    return paint(mix(kGlass, kGlassSheen, std::max(0.75f * sheen, 0.30f * rimLight)), kGlassAlpha);
}

// The title band fades in from the plain glass over its first rows and columns,
// so that its border is a soft change of depth rather than a seam.
Rgba captionBand(int x, int y, float outerDistance) {
    const float down = clamp01((y - kCaptionBand.top) / (kCaptionBand.bottom - kCaptionBand.top - 1));
    Rgba band = paint(kBandTint, lerp(kBandAlphaTop, kBandAlphaBottom, down));
    const float fromEdge = std::min({x - kCaptionBand.left, kCaptionBand.right - 1 - x, y - kCaptionBand.top});
    const float solid = 1.0f - smoothstep(-0.5f, 3.5f, fromEdge);
    return over(faded(plainGlass(y, outerDistance), solid), faded(band, 1.0f - solid));
}

Rgba glassBody(int x, int y, float outerDistance) {
    if (inside(x, y, kCaptionBand))
        return captionBand(x, y, outerDistance);
    return plainGlass(y, outerDistance);
}

} // namespace

Rgba framePixel(int x, int y) {
    const float outerDistance = roundedBoxDistance(x + 0.5f, y + 0.5f, kOuter, kOuterRadii);
    const float cover = coverageFromDistance(outerDistance);
    const Rgba outside = shadowPixel(y, outerDistance);
    if (cover <= 0.0f)
        return outside;

    Rgba p = glassBody(x, y, outerDistance);
    const float highlightRing = roundedBoxCoverage(x, y, kOuter, kOuterRadii, 1) - roundedBoxCoverage(x, y, kOuter, kOuterRadii, 2);
    p = over(paint(kWhite, kOuterHighlightAlpha * highlightRing), p);
    const float hairlineRing = cover - roundedBoxCoverage(x, y, kOuter, kOuterRadii, 1);
    p = over(paint(kHairline, kHairlineAlpha * hairlineRing), p);

    if (onRing(x, y, kInnerLight))
        p = over(paint(kWhite, kInnerHighlightAlpha), p);
    if (onRing(x, y, kInnerDark))
        p = over(paint(kInnerShade, kInnerShadeAlpha), p);

    // Partly covered pixels along the rounded corners keep the shadow beneath.
    return over(faded(p, cover), outside);
}

} // namespace tarnwell::skingen::frame
