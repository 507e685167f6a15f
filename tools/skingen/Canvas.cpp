#include "tools/skingen/Canvas.h"
#include "tools/skingen/Shapes.h"

#include <algorithm>
#include <cmath>

namespace tarnwell::skingen {
namespace {

uint32_t toByte(float v) { return static_cast<uint32_t>(std::lround(clamp01(v) * 255.0f)); }

uint32_t packArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

} // namespace

const Colour kWhite{1, 1, 1};
const Colour kBlack{0, 0, 0};

Colour rgb(uint32_t hex) {
    return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f};
}

Colour mix(Colour from, Colour to, float t) {
    t = clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t};
}

Rgba paint(Colour c, float alpha) {
    alpha = clamp01(alpha);
    return {c.r * alpha, c.g * alpha, c.b * alpha, alpha};
}

Rgba over(Rgba top, Rgba bottom) {
    const float keep = 1.0f - top.a;
    return {top.r + bottom.r * keep, top.g + bottom.g * keep, top.b + bottom.b * keep, top.a + bottom.a * keep};
}

Rgba faded(Rgba p, float factor) {
    factor = clamp01(factor);
    return {p.r * factor, p.g * factor, p.b * factor, p.a * factor};
}

Rgba besideEachOther(Rgba a, Rgba b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

Colour unpremultiplied(Rgba p) {
    if (p.a <= 0.0f)
        return kBlack;
    return {clamp01(p.r / p.a), clamp01(p.g / p.a), clamp01(p.b / p.a)};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height)) {}

void Canvas::blend(int x, int y, Rgba p) {
    if (contains(x, y))
        at(x, y) = over(p, at(x, y));
}

std::vector<uint32_t> Canvas::toPremultipliedArgb() const {
    std::vector<uint32_t> out;
    out.reserve(pixels_.size());
    for (const Rgba& p : pixels_) {
        const uint32_t a = toByte(p.a);
        // Rounding each channel on its own could lift a colour one step above
        // its alpha; the layered-window blend would then overflow that channel.
        out.push_back(packArgb(a, std::min(toByte(p.r), a), std::min(toByte(p.g), a), std::min(toByte(p.b), a)));
    }
    return out;
}

std::vector<uint32_t> Canvas::toStraightArgb() const {
    std::vector<uint32_t> out;
    out.reserve(pixels_.size());
    for (const Rgba& p : pixels_) {
        const Colour c = unpremultiplied(p);
        out.push_back(packArgb(toByte(p.a), toByte(c.r), toByte(c.g), toByte(c.b)));
    }
    return out;
}

} // namespace tarnwell::skingen
