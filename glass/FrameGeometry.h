// Every place and size of the frame: where the frame windows of a decorated
// window go, how an edge picture is laid out from its skin slices, and where the
// caption buttons, their glow, the caption and the icon lie. Painting, the mouse
// handlers and the skin generator all take them from here, so a change of the
// frame's look is made once. Plain integer arithmetic in screen pixels.
#pragma once

#include <cstdint>

#include "hook/CaptionCut.h"

namespace tarnwell {

struct IntRect { int32_t left, top, right, bottom; };  // right/bottom exclusive
struct Placement { int32_t x, y, width, height; };

enum Edge { EdgeTop = 0, EdgeLeft = 1, EdgeBottom = 2, EdgeRight = 3 };
enum SliceIndex { SliceStartCap = 0, SliceMiddleTile = 1, SliceEndCap = 2 };

// Source rectangles in the edge skins, [edge][slice]. The skins are 821 x 40
// (top), 821 x 20 (bottom) and 20 x 572 (sides): a 660 px middle tile between a
// 40 px start cap and a 121 px end cap across the top and bottom, a 532 px tile
// between two 20 px caps down the sides. The skin generator cuts its pictures to
// these.
inline constexpr IntRect kSkinSlices[4][3] = {
    {{0, 0, 40, 40}, {40, 0, 700, 40}, {700, 0, 821, 40}},
    {{0, 0, 20, 20}, {0, 20, 20, 552}, {0, 552, 20, 572}},
    {{0, 0, 40, 20}, {40, 0, 700, 20}, {700, 0, 821, 20}},
    {{0, 0, 20, 20}, {0, 20, 20, 552}, {0, 552, 20, 572}},
};

constexpr int32_t rectWidth(const IntRect& r) { return r.right - r.left; }
constexpr int32_t rectHeight(const IntRect& r) { return r.bottom - r.top; }

// A caption button relative to the right end of the top edge picture (offsetX < 0).
struct ButtonShape { int32_t offsetX, offsetY, width, height; };
// The caption buttons' indexes; each has its row in kCaptionButtons
// (glass/CaptionButtonTable.h), and every loop over buttons runs to kButtonCount.
enum ButtonIndex { ButtonClose = 0, ButtonMinimise = 1, ButtonMaximise = 2 };
constexpr int kButtonCount = 3;

// A point on an edge composition or a panel's bitmap.
struct Origin { int32_t x, y; };

// On the top edge composition: the top-left corner of the caption (a second
// copy one column further right thickens its strokes), and the box the window
// icon is drawn into, left of the caption.
inline constexpr Origin kCaptionOrigin{52, 17};
inline constexpr Placement kIconBox{26, 16, 16, 16};

// On the title glass's bitmap: the black caption's top-left corner, and where
// the white copies that make its glow lie relative to it, in the order they are
// written. They are not symmetric (3 up, 2 down, 2 left, 2 right); evening
// them out would change the look of every title.
inline constexpr Origin kGlowTitleOrigin{35, 4};
inline constexpr Origin kGlowTitleHalo[4] = {{0, -3}, {0, 2}, {-2, 0}, {2, 0}};

// SM_CYCAPTION + SM_CXEDGE + 1: the row just above the first one the window
// region that hides the target's own caption leaves showing (CaptionClipRect),
// and the base of every vertical offset below.
int32_t captionHeightFrom(int32_t cyCaption, int32_t cxEdge);

// Screen rectangle of edge window `edge` around `window` (the target's window
// rectangle). Side edges are B - T - captionHeight - 2 high, which is zero or
// negative for a window shorter than captionHeight + 3; the value is returned as
// computed and the caller clamps what it hands to the window system. An edge
// outside 0..3 gives an all-zero placement.
Placement edgePlacement(int edge, const IntRect& window, int32_t captionHeight, const IntRect (&slices)[4][3]);

// The title panel under the top edge, which shows the glass.
Placement titlePanelPlacement(const IntRect& window, int32_t captionHeight, const IntRect (&slices)[4][3]);

// Layout of one edge picture on a surface one column and one row larger than the
// edge window. Tiles are laid from 0, not from the end of the start cap, and the
// last one runs past the end; the start cap goes over the first tile at 0 and the
// end cap at endCapPos over the end. For a zero or negative length the surface
// size is returned raw (possibly 0 or negative), tileCount is 0 and endCapPos is
// negative: drawing then only has clipped caps to do.
struct ComposeLayout {
    int32_t surfaceWidth, surfaceHeight;   // edge window size + 1 each
    int32_t length;                        // n: width for top/bottom, height for left/right
    int32_t tileStep;                      // t: middle tile width (top/bottom) or height (left/right)
    int32_t tileCount;                     // tiles at p = 0, t, 2t, ... while p < n (0 when n <= 0)
    int32_t endCapPos;                     // n - end cap length (may be negative)
};
ComposeLayout composeLayout(int edge, const Placement& edgeWindow, const IntRect (&slices)[4][3]);

// Position of tile i along the edge (x for top/bottom, y for left/right).
inline int32_t tilePosition(const ComposeLayout& c, int32_t i) { return i * c.tileStep; }

// The rectangle a caption button is drawn in and hit-tested against (onButton):
// on the top edge picture, with left = its surface width and top = 0.
Placement buttonDrawRect(const ButtonShape&, int32_t left, int32_t top);

// A glow image reaches this far past its button on each side.
inline constexpr int32_t kGlowMarginX = 10;
inline constexpr int32_t kGlowMarginY = 9;

// Screen rectangle of a button's glow: kGlowMarginX left of and kGlowMarginY
// above the button, the size of the glow image. (edgeX, edgeY) is the top edge
// window's position.
Placement glowPlacement(const ButtonShape&, int32_t edgeX, int32_t edgeY, int32_t surfaceWidth,
                        int32_t overlayWidth, int32_t overlayHeight);


// --- The frame fitted to the window and the desktop as they are --------------

// The geometry above is drawn for a sizing border of kCutBorder
// (hook/CaptionCut.h): a window with a wider one is cut, and framed, as if its
// border were that wide.

// The decorated window as the frame fits it, all measured on the window:
// its rectangle, the row below its top at which its client part begins (the
// top of its menu bar, or of its client area where it has no menu), the width
// of its sizing border, whether it is maximised, and the work area of the
// monitor it is on (screen coordinates; monitors left of or above the primary
// one have negative ones).
struct TargetShape {
    IntRect window;
    int32_t line;
    int32_t border;
    bool maximised;
    IntRect workArea;
};

// The captionHeight of the geometry above for a measured line: the line is the
// first row of the window the frame leaves showing, one below captionHeight.
// Under the default metrics it equals captionHeightFrom(SM_CYCAPTION, SM_CXEDGE).
int32_t captionHeightFromLine(int32_t line);

// The rectangle the edges are laid around: the window, with what its border has
// beyond kCutBorder taken off the left, right and bottom.
IntRect fittedWindow(const TargetShape&);

// A frame window's place, and the point of its picture at which it begins to
// show it (the picture may be larger than the window).
struct ClippedPlacement { Placement place; Origin source; };

// Every frame window's place for a target. A restored target gets the four edges
// and the title panel of the geometry above, laid around fittedWindow with
// captionHeightFromLine. A maximised one gets only its caption row, wholly on
// the work area: the top edge, cut to the rows from the caption buttons down and
// to the work area's width, with the close button's last column on the work
// area's last one, and the title panel under it down to the window's first row;
// no side or bottom edge.
struct FrameLayout {
    bool maximised;
    int32_t captionHeight;
    Placement edges[4];     // the windows' places; an edge not shown has none
    bool edgeShown[4];
    // The top edge's picture is composed as for a top edge window at
    // topPicture, and shown from topSource on; when restored that is the window
    // itself and (0, 0).
    Placement topPicture;
    Origin topSource;
    Placement title;
    // Nothing of the frame (the glow of a hot button included) lies outside
    // this when bounded: the work area of a maximised target.
    bool bounded;
    IntRect bounds;
    // Maximised: the rows of the caption row, from the work area's top to the
    // window's first row (0 when restored).
    int32_t captionRows;
};
FrameLayout frameLayout(const TargetShape&, const IntRect (&slices)[4][3]);

// How many rows higher than kCaptionOrigin, kGlowTitleOrigin and kIconBox put
// them the caption, its glow and the icon are drawn, so that a caption
// textRows high ends above the window's first row. Only a maximised frame
// needs it: its caption row is no taller than the window's own caption, where
// a restored frame has the rows of its top border besides. Never more than the
// rows above the icon, which stays whole on the work area.
int32_t captionLift(const FrameLayout&, int32_t textRows);

// The part of p inside area, and where that part begins in p's own picture.
// An empty result has width or height 0.
ClippedPlacement clipToArea(const Placement& p, const IntRect& area);

}  // namespace tarnwell
