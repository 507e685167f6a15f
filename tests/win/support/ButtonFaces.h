// Which face each caption button of an active frame shows on the screen: its
// own (enabled), the disabled one, or none (the bare skin), read from the
// pixels of the top edge window from outside the program. Header-only.
//
// A pixel on the screen is the composed pixel P (premultiplied, alpha A) laid
// over whatever lies behind, B, with the edge's constant opacity c: shown =
// P c + B (1 - A c). Whatever B is, each channel then lies between P c and
// P c + 255 (1 - A c): a face is consistent with the screen when nearly every
// pixel of the button's box lies in its range. The button sprites' outlines
// and glyphs are nearly opaque, so the ranges of the three faces barely meet.
#pragma once

#include <windows.h>

#include <string>

#include "glass/CaptionButtonTable.h"
#include "glass/FrameGeometry.h"
#include "glass/FrameLook.h"
#include "tests/win/support/LookOnScreen.h"

namespace buttonfaces {

enum Face { Unclear, Hidden, Disabled, Enabled };

inline const char* faceName(Face f)
{
    switch (f) {
    case Hidden: return "none";
    case Disabled: return "disabled";
    case Enabled: return "enabled";
    default: return "unclear";
    }
}

struct Sprites {
    lookonscreen::Skin button[tarnwell::kButtonCount], top;
    bool read = false;
    Sprites()
    {
        read = lookonscreen::readSkin("LIB\\Close.tmg", button[0]) && lookonscreen::readSkin("LIB\\Min.tmg", button[1]) &&
               lookonscreen::readSkin("LIB\\Max.tmg", button[2]) && lookonscreen::readSkin("LIB\\Top.tmg", top);
    }
};

// The share (0 to 1) of the box's pixels that the composed pixels allow,
// with the edge shown at opacity c.
template <class Composed>
double consistentShare(const lookonscreen::ScreenCopy& shown, Composed composed, int c)
{
    using lookonscreen::byteAt;
    constexpr int kTolerance = 6;
    int fit = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const uint32_t p = composed(x, y), s = shown.at(x, y);
            const int a = byteAt(p, 24);
            bool ok = true;
            for (int shift = 0; shift < 24 && ok; shift += 8) {
                const int low = byteAt(p, shift) * c / 255;
                const int high = low + 255 - a * c / 255;
                ok = byteAt(s, shift) >= low - kTolerance && byteAt(s, shift) <= high + kTolerance;
            }
            fit += ok ? 1 : 0;
        }
    const int all = shown.width * shown.height;
    return all > 0 ? static_cast<double>(fit) / all : 0.0;
}

// What lies behind the button, worked out from the screen for a given face
// (B = (shown - P c) / (1 - A c) where the face lets enough through), and how
// rough it then is: the mean step between horizontal neighbours. Behind the
// buttons lies the title glass, a blurred picture; the wrong face leaves its
// own outline and glyph in what it takes for the background.
template <class Composed>
double backgroundRoughness(const lookonscreen::ScreenCopy& shown, Composed composed, int c)
{
    using lookonscreen::byteAt;
    constexpr int kLeastThrough = 64;
    double sum = 0;
    int steps = 0;
    for (int y = 0; y < shown.height; ++y) {
        bool had = false;
        int last[3] = {0, 0, 0};
        for (int x = 0; x < shown.width; ++x) {
            const uint32_t p = composed(x, y), s = shown.at(x, y);
            const int through = 255 - byteAt(p, 24) * c / 255;
            if (through < kLeastThrough) {
                had = false;
                continue;
            }
            int now[3];
            for (int k = 0; k < 3; ++k)
                now[k] = (byteAt(s, 8 * k) - byteAt(p, 8 * k) * c / 255) * 255 / through;
            if (had)
                for (int k = 0; k < 3; ++k) {
                    sum += now[k] > last[k] ? now[k] - last[k] : last[k] - now[k];
                    ++steps;
                }
            for (int k = 0; k < 3; ++k) last[k] = now[k];
            had = true;
        }
    }
    return steps ? sum / steps : 1e9;
}

struct FaceReading {
    double ownShare, disabledRoughness, bareRoughness;
    Face face;
};

// The face button `index` shows on the restored, active frame whose top edge
// window stands at topEdge. Its own face fits the screen tightly (its outline
// and glyph are nearly opaque); of the disabled face and the bare skin, the
// one that leaves the smoother background is the one shown.
inline FaceReading readButton(const RECT& topEdge, int index, const Sprites& sprites)
{
    using namespace tarnwell;
    FaceReading r{0, 0, 0, Unclear};
    if (!sprites.read) return r;
    const int surfaceWidth = topEdge.right - topEdge.left + 1;
    const Placement b = buttonDrawRect(kCaptionButtons[index].shape, surfaceWidth, 0);
    const lookonscreen::ScreenCopy shown =
        lookonscreen::copyScreen(RECT{topEdge.left + b.x, topEdge.top + b.y, topEdge.left + b.x + b.width,
                                      topEdge.top + b.y + b.height});
    if (shown.pixels.empty()) return r;
    // The end cap is laid at the picture's length less its own width.
    const IntRect& endCap = kSkinSlices[EdgeTop][SliceEndCap];
    const int capX = (surfaceWidth - 1) - rectWidth(endCap);
    const lookonscreen::Skin& sprite = sprites.button[index];
    auto own = [&](int x, int y) { return sprite.at(x, y); };
    auto off = [&](int x, int y) { return disabledPixel(sprite.at(x, y)); };
    auto bare = [&](int x, int y) { return sprites.top.at(endCap.left + b.x + x - capX, endCap.top + b.y + y); };
    const int c = frameOpacity(true).edges;
    r.ownShare = consistentShare(shown, own, c);
    r.disabledRoughness = backgroundRoughness(shown, off, c);
    r.bareRoughness = backgroundRoughness(shown, bare, c);
    constexpr double kNearlyAll = 0.97, kClearlySmoother = 0.6;
    if (r.ownShare >= kNearlyAll) r.face = Enabled;
    else if (r.disabledRoughness < r.bareRoughness * kClearlySmoother) r.face = Disabled;
    else if (r.bareRoughness < r.disabledRoughness * kClearlySmoother) r.face = Hidden;
    return r;
}

inline Face buttonFace(const RECT& topEdge, int index, const Sprites& sprites)
{
    return readButton(topEdge, index, sprites).face;
}

// The three faces as text, close first: "enabled enabled disabled".
inline std::string facesText(const RECT& topEdge, const Sprites& sprites)
{
    std::string text;
    for (int i = 0; i < tarnwell::kButtonCount; ++i) text += std::string(i ? " " : "") + faceName(buttonFace(topEdge, i, sprites));
    return text;
}

}  // namespace buttonfaces
