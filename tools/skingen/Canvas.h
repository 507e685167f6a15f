// A floating-point RGBA surface on which the artwork is painted.
//
// Pixels are kept premultiplied by their alpha, as the frame windows finally
// show them: "over" is then one multiply-add per channel, and a colour can never
// drift above its own opacity on the way to the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnwell::skingen {

// Straight (not premultiplied) colour, channels 0..1.
struct Colour {
    float r, g, b;
};

// 0xRRGGBB to a colour.
Colour rgb(uint32_t hex);
Colour mix(Colour from, Colour to, float t);
extern const Colour kWhite;
extern const Colour kBlack;

// Premultiplied colour with alpha, channels 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// A straight colour at the given opacity, premultiplied.
Rgba paint(Colour c, float alpha);
// `top` drawn over `bottom` (Porter-Duff source over).
Rgba over(Rgba top, Rgba bottom);
// The pixel with its opacity multiplied by `factor` (partial coverage).
Rgba faded(Rgba p, float factor);
// Two parts that share a pixel without overlapping (each already faded by the
// fraction of the pixel it covers).
Rgba besideEachOther(Rgba a, Rgba b);
// The straight colour of a premultiplied pixel (black where fully transparent).
Colour unpremultiplied(Rgba p);

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Rgba& at(int x, int y) { return pixels_[index(x, y)]; }
    const Rgba& at(int x, int y) const { return pixels_[index(x, y)]; }

    // Paints `p` over the pixel at (x, y); points outside the canvas are ignored.
    void blend(int x, int y, Rgba p);

    // Top row first, 0xAARRGGBB, premultiplied and rounded so that no colour
    // byte exceeds the alpha byte.
    std::vector<uint32_t> toPremultipliedArgb() const;
    // Top row first, 0xAARRGGBB with straight colour (icons take it that way).
    std::vector<uint32_t> toStraightArgb() const;

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x); }

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

} // namespace tarnwell::skingen
