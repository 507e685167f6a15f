#include "glass/FrameGeometry.h"

namespace tarnwell {

// The skins are 821 x 40 (top), 821 x 20 (bottom) and 20 x 572 (sides): a
// 660 px middle tile between a 40 px start cap and a 121 px end cap across the
// top and bottom, a 532 px tile between two 20 px caps down the sides.
const IntRect kSkinSlices[4][3] = {
    {{0, 0, 40, 40}, {40, 0, 700, 40}, {700, 0, 821, 40}},
    {{0, 0, 20, 20}, {0, 20, 20, 552}, {0, 552, 20, 572}},
    {{0, 0, 40, 20}, {40, 0, 700, 20}, {700, 0, 821, 20}},
    {{0, 0, 20, 20}, {0, 20, 20, 552}, {0, 552, 20, 572}},
};

// Side by side from the left: minimise, maximise/restore, close. Neighbours touch
// in one column (the hit test includes both ends).
const ButtonSpec kButtonSpecs[3] = {
    {-59, 13, 43, 16},
    {-113, 13, 28, 16},
    {-85, 13, 26, 16},
};

int32_t captionHeightFrom(int32_t cyCaption, int32_t cxEdge) { return cyCaption + cxEdge + 1; }

Placement edgePlacement(int edge, const IntRect& w, int32_t h, const IntRect (&slices)[4][3]) {
    const int32_t sideY = w.top + h + 1;
    const int32_t sideHeight = w.bottom - w.top - h - 2;
    switch (edge) {
    case EdgeTop:
        return {w.left - 17, w.top + h - 38, w.right - w.left + 34, rectHeight(slices[EdgeTop][SliceStartCap])};
    case EdgeLeft:
        return {w.left - 13, sideY, rectWidth(slices[EdgeLeft][SliceStartCap]), sideHeight};
    case EdgeBottom:
        // One pixel further left than the top edge, as the bottom artwork is drawn.
        return {w.left - 18, w.bottom - 4, w.right - w.left + 34, rectHeight(slices[EdgeBottom][SliceStartCap])};
    case EdgeRight:
        return {w.right - 7, sideY, rectWidth(slices[EdgeRight][SliceStartCap]), sideHeight};
    default:
        return {0, 0, 0, 0};
    }
}

Placement titlePanelPlacement(const IntRect& w, int32_t h, const IntRect (&slices)[4][3]) {
    return {w.left, w.top + h - 25, w.right - w.left + 4, rectHeight(slices[EdgeTop][SliceStartCap]) - 11};
}

ComposeLayout composeLayout(int edge, const Placement& e, const IntRect (&slices)[4][3]) {
    ComposeLayout c{};
    c.surfaceWidth = e.width + 1;
    c.surfaceHeight = e.height + 1;
    if (edge < EdgeTop || edge > EdgeRight) return c;
    const bool horizontal = edge == EdgeTop || edge == EdgeBottom;
    const IntRect& tile = slices[edge][SliceMiddleTile];
    const IntRect& endCap = slices[edge][SliceEndCap];
    c.length = horizontal ? e.width : e.height;
    c.tileStep = horizontal ? rectWidth(tile) : rectHeight(tile);
    // An empty tile would never advance; lay none rather than loop forever.
    c.tileCount = (c.length > 0 && c.tileStep > 0) ? (c.length - 1) / c.tileStep + 1 : 0;
    c.endCapPos = c.length - (horizontal ? rectWidth(endCap) : rectHeight(endCap));
    return c;
}

Placement buttonDrawRect(const ButtonSpec& b, int32_t left, int32_t top) {
    return {left + b.offsetX, top + b.offsetY, b.width, b.height};
}

Placement glowPlacement(const ButtonSpec& b, int32_t edgeX, int32_t edgeY, int32_t surfaceWidth,
                        int32_t overlayWidth, int32_t overlayHeight) {
    return {edgeX + surfaceWidth + b.offsetX - 10, edgeY + b.offsetY - 9, overlayWidth, overlayHeight};
}

}  // namespace tarnwell
