#include "glass/CaptionButtonTable.h"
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


int32_t captionHeightFromLine(int32_t line) { return line - 1; }

IntRect fittedWindow(const TargetShape& t) {
    const int32_t extra = t.border > kCutBorder ? t.border - kCutBorder : 0;
    return {t.window.left + extra, t.window.top, t.window.right - extra, t.window.bottom - extra};
}

FrameLayout frameLayout(const TargetShape& t, const IntRect (&slices)[4][3]) {
    FrameLayout f{};
    f.maximised = t.maximised;
    f.captionHeight = captionHeightFromLine(t.line);
    if (!t.maximised) {
        const IntRect w = fittedWindow(t);
        for (int e = 0; e < 4; ++e) {
            f.edges[e] = edgePlacement(e, w, f.captionHeight, slices);
            f.edgeShown[e] = true;
        }
        f.topPicture = f.edges[EdgeTop];
        f.topSource = {0, 0};
        f.title = titlePanelPlacement(w, f.captionHeight, slices);
        f.bounded = false;
        f.bounds = {0, 0, 0, 0};
        f.captionRows = 0;
        return f;
    }
    const IntRect& a = t.workArea;
    const int32_t areaWidth = rectWidth(a);
    // The picture of a top edge whose caption buttons begin on the work area's
    // first row and whose close button ends on its last column: as the restored
    // frame lays it out, 17 columns left of the window it stands for, so that
    // the icon, the caption and the title glass keep their places to each other.
    const IntRect restoredLike{a.left, a.top, a.right, a.bottom};
    const Placement asRestored = edgePlacement(EdgeTop, restoredLike, 0, slices);
    const ButtonShape& close = kCaptionButtons[ButtonClose].shape;
    const int32_t pictureX = asRestored.x;
    const int32_t pictureY = a.top - close.offsetY;
    // The close button's last column lies at (width + 1) + offsetX + width - 1
    // of the picture (buttonDrawRect, from a surface one column wider).
    const int32_t pictureWidth = (a.right - 1) - pictureX - close.offsetX - close.width;
    const int32_t pictureHeight = rectHeight(slices[EdgeTop][SliceStartCap]);
    f.topPicture = {pictureX, pictureY, pictureWidth, pictureHeight};
    f.topSource = {a.left - pictureX, a.top - pictureY};
    f.edges[EdgeTop] = {a.left, a.top, areaWidth, pictureHeight - f.topSource.y};
    f.edgeShown[EdgeTop] = true;
    for (int e = EdgeLeft; e <= EdgeRight; ++e) {
        f.edges[e] = {0, 0, 0, 0};
        f.edgeShown[e] = false;
    }
    // The glass reaches down to the window's first row and, as when restored,
    // 3 rows under it; at least as far as the restored title panel's height.
    const Placement restoredTitle = titlePanelPlacement(restoredLike, 0, slices);
    const int32_t firstRow = t.window.top + t.line;
    int32_t titleHeight = firstRow + 3 - a.top;
    if (titleHeight < restoredTitle.height) titleHeight = restoredTitle.height;
    if (titleHeight > rectHeight(a)) titleHeight = rectHeight(a);
    f.title = {a.left, a.top, areaWidth, titleHeight};
    f.bounded = true;
    f.bounds = a;
    f.captionRows = firstRow > a.top ? firstRow - a.top : 0;
    return f;
}

int32_t captionLift(const FrameLayout& f, int32_t textRows) {
    if (!f.maximised) return 0;
    const int32_t captionTop = kCaptionOrigin.y - f.topSource.y;  // on the caption row
    const int32_t iconTop = kIconBox.y - f.topSource.y;
    int32_t lift = captionTop + textRows - f.captionRows;
    if (lift > iconTop) lift = iconTop;
    return lift > 0 ? lift : 0;
}

ClippedPlacement clipToArea(const Placement& p, const IntRect& area) {
    const int32_t left = p.x > area.left ? p.x : area.left;
    const int32_t top = p.y > area.top ? p.y : area.top;
    const int32_t right = p.x + p.width < area.right ? p.x + p.width : area.right;
    const int32_t bottom = p.y + p.height < area.bottom ? p.y + p.height : area.bottom;
    ClippedPlacement c{{left, top, right > left ? right - left : 0, bottom > top ? bottom - top : 0},
                       {left - p.x, top - p.y}};
    return c;
}

}  // namespace tarnwell
