#include "tools/skingen/Shapes.h"

#include <algorithm>
#include <cmath>

namespace tarnwell::skingen {

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

float smoothstep(float edge0, float edge1, float v) {
    const float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

float roundedBoxDistance(float x, float y, const Box& box, const CornerRadii& radii) {
    const float cx = (box.left + box.right) * 0.5f;
    const float cy = (box.top + box.bottom) * 0.5f;
    const float halfW = (box.right - box.left) * 0.5f;
    const float halfH = (box.bottom - box.top) * 0.5f;
    float radius = x < cx ? (y < cy ? radii.topLeft : radii.bottomLeft) : (y < cy ? radii.topRight : radii.bottomRight);
    radius = std::min(radius, std::min(halfW, halfH));
    const float qx = std::fabs(x - cx) - halfW + radius;
    const float qy = std::fabs(y - cy) - halfH + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - radius;
}

float segmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float lengthSq = dx * dx + dy * dy;
    const float t = lengthSq > 0 ? clamp01(((x - ax) * dx + (y - ay) * dy) / lengthSq) : 0.0f;
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

float coverageFromDistance(float signedDistance) { return clamp01(0.5f - signedDistance); }

float roundedBoxCoverage(int x, int y, const Box& box, const CornerRadii& radii, float inset) {
    const Box shrunk{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset};
    if (shrunk.right <= shrunk.left || shrunk.bottom <= shrunk.top)
        return 0.0f;
    const CornerRadii r{std::max(0.0f, radii.topLeft - inset), std::max(0.0f, radii.topRight - inset),
                        std::max(0.0f, radii.bottomRight - inset), std::max(0.0f, radii.bottomLeft - inset)};
    return coverageFromDistance(roundedBoxDistance(x + 0.5f, y + 0.5f, shrunk, r));
}

float boxCoverage(int x, int y, const Box& box) {
    const float w = std::min(x + 1.0f, box.right) - std::max(static_cast<float>(x), box.left);
    const float h = std::min(y + 1.0f, box.bottom) - std::max(static_cast<float>(y), box.top);
    return clamp01(w) * clamp01(h);
}

float strokeCoverage(int x, int y, float ax, float ay, float bx, float by, float width) {
    return coverageFromDistance(segmentDistance(x + 0.5f, y + 0.5f, ax, ay, bx, by) - width * 0.5f);
}

} // namespace tarnwell::skingen
