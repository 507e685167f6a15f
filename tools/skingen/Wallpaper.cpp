#include "tools/skingen/Wallpaper.h"

#include "tools/skingen/Shapes.h"

#include <cmath>

namespace tarnwell::skingen {
namespace {

const Colour kSweepFrom = rgb(0xF6B35A); // upper left
const Colour kSweepMiddle = rgb(0xD9487A);
const Colour kSweepTo = rgb(0x2F3C9E);   // lower right

struct Disc {
    float x, y, radius, softness, strength;
    Colour colour;
};

const Disc kDiscs[] = {
    {210, 230, 170, 40, 0.75f, rgb(0x3FD0A0)},
    {980, 180, 220, 60, 0.60f, rgb(0xFFE45C)},
    {640, 610, 260, 80, 0.45f, rgb(0x7A4DFF)},
    {1110, 820, 150, 30, 0.70f, rgb(0x35B7F0)},
    {330, 860, 190, 50, 0.55f, rgb(0xFF7040)},
};

// Thin straight stripes across the picture: hard edges that the title glass
// visibly softens.
struct Stripe {
    float ax, ay, bx, by, width;
    Colour colour;
    float alpha;
};

const Stripe kStripes[] = {
    {-40, 120, 1320, 420, 6, kWhite, 0.55f},
    {-40, 170, 1320, 470, 2, kWhite, 0.70f},
    {-40, 520, 1320, 80, 4, rgb(0x10163A), 0.45f},
    {-40, 980, 1320, 640, 8, kWhite, 0.35f},
};

Colour sweep(float x, float y) {
    const float t = clamp01((x / kWallpaperWidth + y / kWallpaperHeight) / 2);
    return t < 0.5f ? mix(kSweepFrom, kSweepMiddle, smoothstep(0.0f, 0.5f, t))
                    : mix(kSweepMiddle, kSweepTo, smoothstep(0.5f, 1.0f, t));
}

} // namespace

Canvas makeWallpaper() {
    Canvas picture(kWallpaperWidth, kWallpaperHeight);
    for (int y = 0; y < kWallpaperHeight; ++y)
        for (int x = 0; x < kWallpaperWidth; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            Rgba p = paint(sweep(px, py), 1.0f);
            for (const Disc& d : kDiscs) {
                const float r = std::hypot(px - d.x, py - d.y);
                const float inside = 1.0f - smoothstep(d.radius - d.softness, d.radius, r);
                if (inside > 0) p = over(paint(d.colour, d.strength * inside), p);
            }
            for (const Stripe& s : kStripes) {
                const float cover = strokeCoverage(x, y, s.ax, s.ay, s.bx, s.by, s.width);
                if (cover > 0) p = over(paint(s.colour, s.alpha * cover), p);
            }
            picture.at(x, y) = p;
        }
    return picture;
}

} // namespace tarnwell::skingen
