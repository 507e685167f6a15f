// What lies behind the title glass, recovered from a screen copy that shows
// the glass itself.
//
// Wherever a screen copy includes layered windows (under Wine, and on Windows
// with desktop composition), the copy of the title area shows the frame's own
// windows over what lies behind them. The title panel is shown with a constant
// opacity a below full, the top edge with its per-pixel picture over it, so a
// copied pixel is
//     S = C + (1 - alpha(C)) * (a * G + (1 - a) * B)
// with C the frame's layers above the glass (premultiplied), G the glass the
// panel shows and B what lies behind it. The frame knows C, G and a, and
// solves each pixel for B. The glass it then shows is pre-compensated, so
// that the screen shows the intended picture and no sharp copy of B through
// it (precompensate).
//
// Plain values: 32-bit pixels 0x??RRGGBB (the top byte of a copy is ignored;
// that of a cover is its alpha), rows one after another.
#pragma once

#include <cstdint>
#include <vector>

namespace tarnwell {

// The share of a screen pixel that B must have for the pixel to tell it:
// below 1/24 the 8-bit rounding of the screen, amplified by the solving, is
// more than 12 levels. A pixel under an opaque part (a caption button, the
// caption drawn on the top edge, the solid glass at the ends) falls below.
constexpr uint32_t kMinBehindShare = 65025 / 24;

// How far a copied channel may lie from the one predicted for the same glass
// over the same background: the two blends of the screen each round to 8 bits.
constexpr int kShownTolerance = 2;

// How many of the pixels compared may lie beyond kShownTolerance while the
// copy still counts as showing the same glass over the same background: one
// in this many. A few pixels where the screen's rounding differs from
// shownPixel (the rounded corners of the top edge, the rim of the glow, where
// a small share of the background amplifies every level) would otherwise keep
// a still glass from settling; a change behind the glass that shows in its
// blur moves more pixels than that.
constexpr int kShownOutlierShare = 512;

// The screen pixel the glass g, shown at opacity glassOpacity under cover,
// makes over behind: rounded to 8 bits per channel.
uint32_t shownPixel(uint32_t behind, uint32_t glass, uint32_t glassOpacity, uint32_t cover);

// Whether a copied pixel under cover, over glass shown at glassOpacity, tells
// what lies behind it (see kMinBehindShare).
bool recoverable(uint32_t glassOpacity, uint32_t cover);

// The background that, with glass at glassOpacity under cover, shows as
// screen: each channel solved, rounded and clamped to 0..255. Meaningful
// only where recoverable(); elsewhere it returns the screen pixel as it is.
uint32_t recoverBehind(uint32_t screen, uint32_t glass, uint32_t glassOpacity, uint32_t cover);

// Whether some background, with glass at glassOpacity under cover, shows
// as screen within kShownTolerance levels in every channel: where none does,
// something the model leaves out lies over the pixel.
bool explained(uint32_t screen, uint32_t glass, uint32_t glassOpacity, uint32_t cover);

// The glass to show at glassOpacity over behind so that the screen shows what
// the intended glass would show at lookOpacity (the look's own opacity: full
// on an active frame, paler on an inactive one):
//     G = (L * T - (L - a) * B) / a, rounded, each channel clamped to 0..255.
// With lookOpacity equal to glassOpacity it is the intended glass itself.
// glassOpacity 0 (nothing shown) gives the intended glass.
uint32_t precompensate(uint32_t intended, uint32_t behind, uint32_t lookOpacity, uint32_t glassOpacity);

// The title panel draws its bitmap one row below its top: panel row r shows
// bitmap row r - 1, and its row 0 the white its paint fills it with.
constexpr int kGlassRowShift = 1;
constexpr uint32_t kGlassTopRow = 0x00FFFFFF;

// One frame's knowledge of its title area: width x rows pixels of the screen
// copy, of which the first glassRows lie under the title panel (the copy
// reaches one row below it). It remembers the glass the panel shows, the one
// it showed before (the screen may still show that one: the compositor draws
// the newest glass a little later) and the backgrounds each was made from.
class GlassRecovery {
public:
    // A new size forgets everything known.
    void resize(int width, int rows, int glassRows);
    int width() const { return width_; }
    int rows() const { return rows_; }

    // Set by the frame before it recovers: the frame's layers above the glass
    // (premultiplied, 0 where none), and the pixels under windows that are
    // not the frame's (non-zero: what lies there cannot be seen).
    std::vector<uint32_t>& cover() { return cover_; }
    std::vector<uint8_t>& hidden() { return hidden_; }
    const std::vector<uint32_t>& cover() const { return cover_; }
    const std::vector<uint8_t>& hidden() const { return hidden_; }

    // How a copy compares with what the screen shows when nothing behind the
    // glass has changed.
    enum class Seen {
        Newest,   // the newest glass over the background it was made from
        Earlier,  // the glass before it, over its own background: the newest is not drawn yet
        Changed,  // something else: recover again
    };
    Seen compare(const uint32_t* copy) const;

    // A copy showed the newest glass: the screen has drawn it.
    void confirmed() { fresh_ = false; }

    // Whether a copy that compare() found Changed may be solved now. Right
    // after a new glass was shown the screen may not show it yet (the
    // compositor draws late, and under load more than one look late), and a
    // copy solved with a glass it does not show is solved wrongly by several
    // times the difference; the glass made from that is wrong again at the
    // next look, and so on until it is clamped black or white. So until a
    // copy confirmed the newest glass, a copy is solved only once the screen
    // held still from one look to the next (two copies alike), or after
    // kWaitLooks looks, so that a background that keeps changing is followed.
    static constexpr int kWaitLooks = 2;
    bool readyToSolve(const uint32_t* copy);

    // What lies behind the glass as copy shows it, into behind (width x rows).
    // A pixel that matches the glass before and not the newest is solved with
    // the glass before. Rows below the panel are the copy as it is: no
    // glass lies over them. Unrecoverable or hidden pixels take the nearest
    // recovered one of their row, or else of their column; where nothing of
    // the area was recovered, the background last recovered, or else the copy.
    // A pixel under a layer the model leaves out (a window the screen draws
    // over the panel though the z-order lists it below, as Wine's X11 driver
    // does, which restacks a window only when it comes to the top; the
    // shadow a compositor draws around a window above) is solved with a
    // share of its own glass in it: the solved background moves against the
    // glass by up to a / (1 - a), 5.7 times at the active opacity, and a
    // glass made from it is wrong the other way by more at the next look,
    // until it is clamped black or white. Such a pixel gives itself away: no
    // background explains its copy (explained), or, while no copy has shown
    // the newest glass yet, its copy moved from the one that glass was solved
    // from towards the screen predicted for it and stopped short of it in
    // every channel the glass changed (fellShort: something dims the glass
    // there; a change behind moves a copy elsewhere). That measure holds only
    // if nothing behind moved in between: it is taken only when the copy the
    // glass was solved from showed a screen that held still from one look to
    // the next (with a window sliding behind the title every copy moves some
    // pixels part of the way back, and they stayed held once it stopped).
    // Once a copy has shown the newest glass, a copy that moves answers no
    // glass of the frame's.
    // A change behind that turns back the way the last one came (a window
    // behind the title closed again) moves every channel part of the way
    // back, as a layer dimming the glass would: a copy that shows the newest
    // glass over the background the glass before was made from is solved
    // (backBefore). A pixel that gave itself away keeps the background its
    // glass was made from, so that its glass stays as it is, as a pane of
    // glass stays under a shadow, and counts as shown while its copy holds
    // (stillHeld); once its copy moves (the layer went, or something behind
    // changed) it is solved afresh. (A copy that did not show the glass it
    // was solved with, the compositor late, is held so as well, and solved
    // again once the screen shows the glass.)
    void recover(const uint32_t* copy, uint32_t* behind);

    // The glass now shown at glassOpacity, made for the background behind
    // (width x rows, as recover gave it); glassRows rows of panel pixels.
    // The glass shown until now becomes the one before.
    void shown(const uint32_t* panelGlass, uint32_t glassOpacity, const uint32_t* behind);

    // Turns a bitmap of intended glass (bitmap row k shown at panel row
    // k + kGlassRowShift) into the glass to show over behind, in place, and
    // writes the panel's pixels as they will be shown into panelGlass
    // (glassRows rows).
    void compensate(uint32_t* bitmap, const uint32_t* behind, uint32_t lookOpacity, uint32_t glassOpacity,
                    uint32_t* panelGlass) const;

    // The title area moved or changed size on the screen (a drag), by
    // (dx, dy) for its top-left corner: the screen may still show the glass
    // where it stood, and a copy at the new place tells nothing reliable yet.
    // Writes the background last recovered, at the same screen points, into
    // behind (width x rows of the new size; points outside the old area's
    // glass rows take the nearest point inside them, and the rows below the
    // panel, the window's own top, the old ones), takes the new size, and
    // forgets the glass before. False, and nothing written, when nothing was
    // recovered yet.
    bool carry(int dx, int dy, int width, int rows, int glassRows, uint32_t* behind);

    // Nothing known: the next pass recovers without a glass before.
    void forget();

private:
    struct Shown {
        std::vector<uint32_t> glass;   // panel pixels, glassRows rows
        std::vector<uint32_t> behind;  // what it was made from, rows rows
        uint32_t opacity = 0;
        bool known = false;
    };
    // The glass of pixel (x, y) of the copy in s, and its opacity there (0
    // below the panel).
    uint32_t glassAt(const Shown& s, int i, int y) const { return y < glassRows_ ? s.glass[i] : 0; }
    uint32_t opacityAt(const Shown& s, int y) const { return y < glassRows_ ? s.opacity : 0; }
    bool matches(const Shown& s, const uint32_t* copy, int i, int y) const;
    bool readable(int i, int y, uint32_t opacity) const;
    // Pixel i (row y) of the copy: its background solved with the glass of
    // s, unless the pixel gave itself away (see recover).
    uint32_t behindOf(int i, int y, uint32_t copied, const Shown& s);
    bool fellShort(uint32_t from, uint32_t now, uint32_t predicted) const;
    // Whether pixel i's copy shows glass over the background the glass
    // before was made from.
    bool backBefore(int i, uint32_t copied, uint32_t glass, uint32_t opacity) const;
    // Whether a held pixel's copy lies within kHeldTolerance of the one it
    // was held at: wider than kShownTolerance, as its glass still moves by a
    // level or two with its neighbours' through the blur, and the layer over
    // it shows that; a change behind or the layer gone moves it further.
    static constexpr int kHeldTolerance = 3 * kShownTolerance;
    bool stillHeld(int i, uint32_t copied) const;

    int width_ = 0, rows_ = 0, glassRows_ = 0;
    std::vector<uint32_t> cover_;
    std::vector<uint8_t> hidden_;
    std::vector<uint32_t> lastCopy_;  // the copy of the last look that waited
    std::vector<uint8_t> held_;       // per pixel: keeps its background while its copy holds
    std::vector<uint32_t> heldCopy_;  // per pixel: the copy it was held at
    std::vector<uint32_t> solving_;   // the copy recover solved last, for the glass shown next
    std::vector<uint32_t> solvedFrom_;  // the copy the newest glass was solved from (empty: none, or the screen was changing)
    bool copyStill_ = true;           // the copy readyToSolve saw last equalled the one before it
    bool fresh_ = false;              // the newest glass shown, not yet seen on the screen
    int waited_ = 0;                  // looks waited since it was shown
    Shown newest_, before_;
};

}  // namespace tarnwell
