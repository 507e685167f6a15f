#include "tools/skingen/AppIcon.h"

#include "tools/skingen/Shapes.h"

namespace tarnwell::skingen {
namespace {

struct IconLayout {
    Box pane;    // the glass frame of the little window
    float radius;
    Box client;  // its white client area
    Box button;  // a red close button in the frame's top right
};

const IconLayout kLayout16{{0, 1, 16, 15}, 2.5f, {2, 5, 14, 13}, {10, 2, 14, 4}};
const IconLayout kLayout32{{1, 2, 31, 30}, 4.0f, {4, 9, 28, 27}, {20, 4, 28, 7}};

const Colour kPaneTop = rgb(0xA4DAFF);
const Colour kPaneBottom = rgb(0x1C56B0);
const Colour kPaneOutline = rgb(0x0C2650);
const Colour kClientTop = rgb(0xFFFFFF);
const Colour kClientBottom = rgb(0xDCEAF8);
const Colour kClientEdge = rgb(0x23487C);
const Colour kButtonRed = rgb(0xD8402A);

} // namespace

Canvas makeAppIcon(int size) {
    const IconLayout& l = size <= 16 ? kLayout16 : kLayout32;
    const CornerRadii round{l.radius, l.radius, l.radius, l.radius};
    Canvas icon(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float cover = roundedBoxCoverage(x, y, l.pane, round);
            if (cover <= 0)
                continue;
            const float inner = roundedBoxCoverage(x, y, l.pane, round, 1);
            const float down = (y + 0.5f - l.pane.top) / (l.pane.bottom - l.pane.top);
            Rgba p = paint(mix(kPaneTop, kPaneBottom, down), 0.95f);
            // Gloss over the upper part of the pane, cut by a gentle diagonal.
            if (y + 0.5f < l.pane.top + (l.pane.bottom - l.pane.top) * 0.42f + (x - size / 2.0f) * 0.15f)
                p = over(paint(kWhite, 0.32f), p);
            const float rim = inner - roundedBoxCoverage(x, y, l.pane, round, 2);
            p = over(paint(kWhite, 0.45f * rim), p);

            const float client = boxCoverage(x, y, l.client);
            if (client > 0) {
                const Box hole{l.client.left + 1, l.client.top + 1, l.client.right - 1, l.client.bottom - 1};
                const float clientDown = (y + 0.5f - l.client.top) / (l.client.bottom - l.client.top);
                p = over(paint(kClientEdge, 0.85f * (client - boxCoverage(x, y, hole))), p);
                p = over(paint(mix(kClientTop, kClientBottom, clientDown), boxCoverage(x, y, hole)), p);
            }
            p = over(paint(kButtonRed, boxCoverage(x, y, l.button)), p);
            p = besideEachOther(faded(p, inner), faded(paint(kPaneOutline, 0.9f), cover - inner));
            icon.at(x, y) = p;
        }
    return icon;
}

} // namespace tarnwell::skingen
