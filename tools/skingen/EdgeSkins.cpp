#include "tools/skingen/EdgeSkins.h"

#include "tools/skingen/FrameModel.h"

namespace tarnwell::skingen {
namespace {

using namespace frame;

// Along the top and bottom edges: the start cap lands at the edge window's left
// end, the end cap at its right end, and the middle tile is repeated from the
// left, so it is cut from the middle of the model where the frame is uniform.
int lengthwiseX(int column, int originX, int lastX) {
    if (column < kLengthwiseTileStart)
        return originX + column;
    if (column < kLengthwiseTileEnd)
        return kModelWidth / 2;
    const int endCapWidth = kTopWidth - kLengthwiseTileEnd;
    return lastX - (endCapWidth - 1) + (column - kLengthwiseTileEnd);
}

// Down the left and right edges, likewise with rows.
int sidewaysY(int row) {
    if (row < kSideTileStart)
        return kSideOriginY + row;
    if (row < kSideTileEnd)
        return kModelHeight / 2;
    return kSideLastY - (kSideHeight - 1 - row);
}

// Where two edge windows overlap only one of them paints, since two layers of
// glass would show as a brighter seam. The top edge's last row lies under the
// window and the side edges, which paint it beside the window. The side edges'
// last three rows meet the bottom edge (the left one lies under it, the right
// one over it), and the bottom edge paints those.
enum class Edge { Top, Side, Bottom };

bool paintedByAnotherEdge(Edge edge, int x, int y) {
    switch (edge) {
    case Edge::Top:
        return y >= kSideOriginY && x >= kOutlineLeft && x <= kOutlineRight;
    case Edge::Side:
        return y >= kBottomOriginY;
    case Edge::Bottom:
        break;
    }
    return false;
}

Canvas cutLengthwise(Edge edge, int width, int height, int originX, int originY, int lastX) {
    Canvas skin(width, height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const int x = lengthwiseX(column, originX, lastX), y = originY + row;
            if (!paintedByAnotherEdge(edge, x, y))
                skin.at(column, row) = framePixel(x, y);
        }
    return skin;
}

Canvas cutSideways(int originX) {
    Canvas skin(kSideWidth, kSideHeight);
    for (int row = 0; row < kSideHeight; ++row)
        for (int column = 0; column < kSideWidth; ++column) {
            const int x = originX + column, y = sidewaysY(row);
            if (!paintedByAnotherEdge(Edge::Side, x, y))
                skin.at(column, row) = framePixel(x, y);
        }
    return skin;
}

} // namespace

Canvas makeTopSkin() { return cutLengthwise(Edge::Top, kTopWidth, kTopHeight, kTopOriginX, kTopOriginY, kTopLastX); }

Canvas makeBottomSkin() {
    return cutLengthwise(Edge::Bottom, kBottomWidth, kBottomHeight, kBottomOriginX, kBottomOriginY, kBottomLastX);
}

Canvas makeLeftSkin() { return cutSideways(kLeftOriginX); }

Canvas makeRightSkin() { return cutSideways(kRightOriginX); }

} // namespace tarnwell::skingen
