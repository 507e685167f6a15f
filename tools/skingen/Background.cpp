#include "tools/skingen/Background.h"

#include "tools/skingen/Shapes.h"

#include <cmath>
#include <cstdint>

namespace tarnwell::skingen {
namespace {

const Colour kSkyTop = rgb(0xA6D6F6);
const Colour kSkyMiddle = rgb(0x3F88D2);
const Colour kSkyBottom = rgb(0x0B2A66);

// A ribbon of light: a gently waving band across the picture, brightest on its
// centre line.
struct Ribbon {
    float baseY;     // centre line at x = 0
    float slope;     // rise per pixel to the right
    float amplitude; // of the wave
    float period;    // of the wave, in pixels
    float phase;
    float halfWidth; // where the light has fallen to about a third
    float strength;
    Colour colour;
};

const Ribbon kRibbons[] = {
    {360, -0.42f, 22, 520, 0.4f, 34, 0.30f, rgb(0xD8F0FF)},
    {410, -0.38f, 16, 430, 1.9f, 12, 0.38f, rgb(0xFFFFFF)},
    {300, -0.47f, 26, 610, 3.1f, 60, 0.16f, rgb(0x9FE4FF)},
    {455, -0.33f, 12, 380, 5.0f, 7, 0.30f, rgb(0xE6F6FF)},
};

Colour sky(float y) {
    const float t = y / (kBackgroundHeight - 1);
    return t < 0.5f ? mix(kSkyTop, kSkyMiddle, smoothstep(0.0f, 0.5f, t)) : mix(kSkyMiddle, kSkyBottom, smoothstep(0.5f, 1.0f, t));
}

float ribbonLight(const Ribbon& r, float x, float y) {
    const float kTwoPi = 6.2831853f;
    const float centre = r.baseY + r.slope * x + r.amplitude * std::sin(kTwoPi * x / r.period + r.phase);
    const float d = (y - centre) / r.halfWidth;
    return r.strength * std::exp(-d * d);
}

// A fixed pseudo-random value in -0.5 .. 0.5 per pixel: a little noise keeps
// the smooth gradients from showing bands once quantised to 8 bits.
float dither(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return (h & 0xFFFF) / 65535.0f - 0.5f;
}

} // namespace

Canvas makeBackground() {
    Canvas picture(kBackgroundWidth, kBackgroundHeight);
    for (int y = 0; y < kBackgroundHeight; ++y)
        for (int x = 0; x < kBackgroundWidth; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            Rgba p = paint(sky(py), 1.0f);
            // A soft brightness in the upper left, as if the light came from there.
            const float sun = std::exp(-(std::pow((px - 120) / 260, 2.0f) + std::pow((py - 40) / 200, 2.0f)));
            p = over(paint(kWhite, 0.28f * sun), p);
            for (const Ribbon& ribbon : kRibbons) {
                const Rgba light = paint(ribbon.colour, ribbonLight(ribbon, px, py));
                p = over(light, p);
            }
            const float noise = dither(x, y) / 255.0f;
            p.r = clamp01(p.r + noise);
            p.g = clamp01(p.g + noise);
            p.b = clamp01(p.b + noise);
            picture.at(x, y) = p;
        }
    return picture;
}

} // namespace tarnwell::skingen
