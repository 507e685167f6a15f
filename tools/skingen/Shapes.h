// Anti-aliased coverage of the few shapes the artwork is made of.
//
// Shapes are described in continuous coordinates where pixel (x, y) covers the
// square x..x+1, y..y+1; coverage is estimated from the signed distance at the
// pixel's centre, which is exact for edges on whole-pixel boundaries (so
// straight borders come out crisp) and smooth along curves.
#pragma once

namespace tarnwell::skingen {

struct Box {
    float left, top, right, bottom;
};

struct CornerRadii {
    float topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
};

float clamp01(float v);
float smoothstep(float edge0, float edge1, float v);
float lerp(float a, float b, float t);

// Signed distance from (x, y) to the outline of a box with rounded corners;
// negative inside.
float roundedBoxDistance(float x, float y, const Box& box, const CornerRadii& radii);

// Distance from (x, y) to the segment a-b.
float segmentDistance(float x, float y, float ax, float ay, float bx, float by);

// Fraction of a pixel covered, given the signed distance at its centre.
float coverageFromDistance(float signedDistance);

// Coverage of pixel (x, y) by a rounded box; `inset` shrinks the box first
// (so coverage(inset 1) - coverage(inset 2) is the second ring inside the outline).
float roundedBoxCoverage(int x, int y, const Box& box, const CornerRadii& radii, float inset = 0);

// Coverage of pixel (x, y) by a plain box with whole-pixel edges.
float boxCoverage(int x, int y, const Box& box);

// Coverage of pixel (x, y) by a stroke of the given width along a-b.
float strokeCoverage(int x, int y, float ax, float ay, float bx, float by, float width);

} // namespace tarnwell::skingen
