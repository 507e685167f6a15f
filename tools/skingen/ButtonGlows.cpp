#include "tools/skingen/ButtonGlows.h"

#include "tools/skingen/Shapes.h"

#include <algorithm>
#include <cmath>

namespace tarnwell::skingen {
namespace {

constexpr float kPeakAlpha = 0.90f;
// Pixels this close to the image border fade out, reaching 0 on the border.
constexpr float kBorderFade = 3.0f;

} // namespace

const Colour kCloseGlowTint = rgb(0xFF7A3C);
const Colour kGlassGlowTint = rgb(0x6CC8FF);

Canvas makeGlow(const frame::ButtonSlot& slot, Colour tint) {
    using frame::kButtonHeight;
    using frame::kGlowMarginX;
    using frame::kGlowMarginY;
    const int width = slot.width + 2 * kGlowMarginX;
    const int height = kButtonHeight + 2 * kGlowMarginY;
    const Box button{static_cast<float>(kGlowMarginX), static_cast<float>(kGlowMarginY),
                     static_cast<float>(kGlowMarginX + slot.width), static_cast<float>(kGlowMarginY + kButtonHeight)};
    Canvas glow(width, height);
    for (int y = 0; y < height; ++y) {
        if (y >= button.top && y < button.bottom)
            continue; // the button row band stays click-through
        for (int x = 0; x < width; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // Distance outside the button, scaled so that 1 is the image border.
            const float dx = std::max({button.left - px, 0.0f, px - button.right}) / kGlowMarginX;
            const float dy = std::max({button.top - py, 0.0f, py - button.bottom}) / kGlowMarginY;
            const float r = std::min(1.0f, std::hypot(dx, dy));
            const float toBorder = std::min({px, width - px, py, height - py}) - 0.5f;
            const float alpha = kPeakAlpha * std::pow(1.0f - r, 1.6f) * clamp01(toBorder / kBorderFade);
            // White-hot next to the button, the tint further out.
            glow.at(x, y) = paint(mix(kWhite, tint, 0.25f + 0.75f * std::sqrt(r)), alpha);
        }
    }
    return glow;
}

} // namespace tarnwell::skingen
