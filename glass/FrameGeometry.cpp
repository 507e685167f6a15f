#include "glass/FrameGeometry.h"

namespace tarnwell {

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

Placement buttonDrawRect(const ButtonShape& b, int32_t left, int32_t top) {
    return {left + b.offsetX, top + b.offsetY, b.width, b.height};
}

Placement glowPlacement(const ButtonShape& b, int32_t edgeX, int32_t edgeY, int32_t surfaceWidth,
                        int32_t overlayWidth, int32_t overlayHeight) {
    const Placement button = buttonDrawRect(b, edgeX + surfaceWidth, edgeY);
    return {button.x - kGlowMarginX, button.y - kGlowMarginY, overlayWidth, overlayHeight};
}

}  // namespace tarnwell
