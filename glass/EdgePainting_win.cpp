// The first show of a frame, the placing and composing of its four edges, and
// the caption buttons with the glow of a hot one.
#include "glass/GlassFrame.h"

#include <algorithm>
#include <cstring>

#include "glass/Compose.h"
#include "glass/FrameLook.h"
#include "glass/ScreenCopyCheck.h"
#include "glass/TargetCalls.h"
#include "glass/TargetShape.h"
#include "hook/FrameMessages.h"
#include "ui/Exception.h"

namespace tarnwell {

using namespace vcl;
using namespace tarnwell;

namespace {

// Where an edge is shown, its constant opacity is that of the frame's look
// (glass/FrameLook.h), laid over each pixel's own.
const BLENDFUNCTION kBlend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};

// Columns left free between the caption's end and the first button.
constexpr int kCaptionButtonGap = 4;

void addExStyle(HWND hwnd, LONG bits)
{
    SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | bits);
}

void showLayered(HWND hwnd, const Placement& p, TBitmap& source, Origin from = {0, 0}, uint8_t opacity = 255)
{
    POINT dst{p.x, p.y};
    SIZE size{p.width, p.height};
    POINT src{from.x, from.y};
    BLENDFUNCTION blend = kBlend;
    blend.SourceConstantAlpha = opacity;
    UpdateLayeredWindow(hwnd, nullptr, &dst, &size, source.Canvas().Handle(), &src, 0, &blend, ULW_ALPHA);
}

// Makes a panel a top-level window of the desktop. A top-level window given a
// new parent is activated by the platform (Wine does so, shown or hidden), and
// the new frame would take the foreground from the window it decorates; a
// child window is not. So the panel is detached as a child and loses the
// child style afterwards, as a window given the desktop for parent should.
void detach(HWND panel)
{
    const LONG style = GetWindowLongW(panel, GWL_STYLE);
    SetWindowLongW(panel, GWL_STYLE, style | WS_CHILD);
    ::SetParent(panel, nullptr);
    SetWindowLongW(panel, GWL_STYLE, style & ~WS_CHILD);
}

// A scratch surface of one colour, for GDI to draw on before its result is
// laid over the composition (glass/Compose.h says why).
struct Scratch {
    TBitmap bitmap;
    Scratch(int w, int h, uint32_t fill)
    {
        bitmap.SetSize(w, h);
        for (int y = 0; y < h; ++y) std::fill_n(bitmap.ScanLine(y), w, fill);
    }
};

PixelRows rowsOf(TBitmap& b)
{
    return PixelRows{b.ScanLine(0), b.Width(), b.Height()};
}

// The window stands at p, with the size the frame hands to the window system
// (no size below zero).
bool standsAt(HWND window, const Placement& p)
{
    RECT now;
    return GetWindowRect(window, &now) && now.left == p.x && now.top == p.y &&
           now.right - now.left == std::max(p.width, 0) && now.bottom - now.top == std::max(p.height, 0);
}

// A frame window shares its target's band of the z-order: the frame of a
// window kept above others (WS_EX_TOPMOST) stands above them too, and goes
// back down with a window that gives that up. Every window kept above others
// stands before every other window in the z-order, so placing a window
// directly below one outside the band takes it out of the band: the placement
// that follows this call (an edge below the target, the title panel below the
// top edge placed so) brings it down. Placing it below a window in the band
// does not lift it into the band (below the band's last window it stays
// outside): that is what this call does.
bool keptAbove(HWND window)
{
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

void shareTopmost(HWND window, HWND target)
{
    if (!keptAbove(target) || keptAbove(window)) return;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

void GlassFrame::measure()
{
    edgeLayout_.measured();
    shape_ = measureTarget(target, edgeLayout_.windowRect());
    layout_ = frameLayout(shape_, skinSlices);
    edgeLayout_.laidOut(layout_.captionHeight);
    if (layout_.maximised && captionTextRows_ == 0) {
        // The caption's font, as drawCaption and the title glass set it.
        TBitmap probe;
        probe.SetSize(1, 1);
        probe.Canvas().Font.SetSize(11);
        captionTextRows_ = probe.Canvas().TextHeight(L"Ag");
    }
    captionLift_ = captionLift(layout_, captionTextRows_);
}

void GlassFrame::placeTitlePanel()
{
    const Placement t = layout_.title;
    HWND panel = titlePanel()->Handle(), above = edgePanel(EdgeTop)->Handle();
    shareTopmost(panel, target);
    // Called at every refresh: where the panel already stands there, directly
    // below the top edge, the call would change nothing, yet it costs a round
    // trip through the window manager each time.
    if (standsAt(panel, t) && GetWindow(above, GW_HWNDNEXT) == panel) return;
    SetWindowPos(panel, above, t.x, t.y, std::max(t.width, 0), std::max(t.height, 0), SWP_NOACTIVATE);
}

GlassFrame::MeasureOnce::MeasureOnce(GlassFrame& glass) : glass_(glass)
{
    ++glass_.measureOnces_;
}

GlassFrame::MeasureOnce::~MeasureOnce()
{
    if (--glass_.measureOnces_ == 0) glass_.measuredOnce_ = false;
}

bool GlassFrame::framePlaced() const
{
    RECT r;
    if (!GetWindowRect(target, &r)) return true;  // nothing left to follow
    edgeLayout_.measured();
    return placedFor(frameLayout(measureTarget(target, r), skinSlices));
}

bool GlassFrame::placedAsFollowed() const
{
    RECT r;
    if (!GetWindowRect(target, &r)) return true;
    // The layout last made was made for the rectangle last measured.
    const IntRect now = toIntRect(r), measured = shape_.window;
    if (now.left == measured.left && now.top == measured.top && now.right == measured.right &&
        now.bottom == measured.bottom)
        return placedFor(layout_);
    edgeLayout_.measured();
    return placedFor(frameLayout(measureTarget(target, r), skinSlices));
}

bool GlassFrame::placedFor(const FrameLayout& now) const
{
    auto at = [](FramePanel* panel, const Placement& p) {
        return panel->HandleAllocated() && standsAt(panel->Handle(), p);
    };
    for (int e = 0; e < 4; ++e) {
        if (now.edgeShown[e] ? !at(edgePanel(e), now.edges[e])
                             : edgePanel(e)->HandleAllocated() && IsWindowVisible(edgePanel(e)->Handle()))
            return false;
    }
    return at(titlePanel(), now.title);
}

bool GlassFrame::frameStacked() const
{
    // The four edges and the title panel; the glow stands apart, topmost.
    const auto frame = panels();
    HWND own[5];
    for (int i = 0; i < 5; ++i) {
        if (!frame[i]->HandleAllocated()) return false;
        own[i] = frame[i]->Handle();
    }
    // Only the windows on the screen: a maximised window's hidden edges keep
    // whatever place they had, and counting them would find its frame never
    // stacked, and re-lay it at every report of the window's position.
    HWND shown[5];
    int count = 0;
    const bool targetTop = keptAbove(target);
    for (int i = 0; i < 5; ++i) {
        if (!IsWindowVisible(own[i])) continue;
        // A window that became topmost takes only itself into that band: a
        // frame left behind may still lie directly below it, yet the next
        // ordinary window brought to the front would cover it.
        if (keptAbove(own[i]) != targetTop) return false;
        shown[count++] = own[i];
    }
    // Each painted edge is put directly below the target, so their order among
    // themselves depends on which was painted last: only the run they form counts.
    HWND w = target;
    for (int i = 0; i < count; ++i) {
        // Hidden windows between them (a thread's input helper windows) show nothing.
        do w = GetWindow(w, GW_HWNDNEXT);
        while (w && !IsWindowVisible(w));
        if (!w || std::find(shown, shown + count, w) == shown + count) return false;
    }
    return GetWindow(own[EdgeTop], GW_HWNDNEXT) == own[4];
}

void GlassFrame::showFrame()
{
    loadSkin();
    for (int e = 0; e < 4; ++e) {
        edgePanel(e)->SetVisible(true);
        detach(edgePanel(e)->Handle());
        addExStyle(edgePanel(e)->Handle(), WS_EX_NOACTIVATE);
    }
    detach(titlePanel()->Handle());
    buttonPanel()->SetVisible(true);
    titlePanel()->SetVisible(true);
    detach(buttonPanel()->Handle());
    addExStyle(titlePanel()->Handle(), WS_EX_LAYERED);
    showGlassOpacity(true);
    {
        MeasureOnce once(*this);
        for (int e = 0; e < 4; ++e) paintEdge(e, true);
    }
    placeTitlePanel();
}

void GlassFrame::setActive(bool nowActive)
{
    if (active == nowActive) return;
    active = nowActive;
    showGlassOpacity();
    // A glass made to show over what lies behind it at one look's opacity is
    // made anew for the other's.
    if (screenCopyCheck.recovering()) glassWatch.markStale();
    MeasureOnce once(*this);
    for (int e = 0; e < 4; ++e) paintEdge(e, true);
}

bool GlassFrame::followTarget(int edge)
{
    if (!IsWindow(target)) return false;
    RECT now = edgeLayout_.windowRect();
    GetWindowRect(target, &now);
    const bool moved = edgeLayout_.follow(now);
    if (moved || !measuredOnce_) measure();
    measuredOnce_ = measureOnces_ > 0;
    // The cut begins at the window's line, which may change while its
    // rectangle does not: a new caption height, border width or theme, or a
    // maximise or restore to the same rectangle. Cut for the old line, the
    // window would show a strip of its own caption under the glass, or lose
    // the top rows of its menu.
    const CutLines lines{shape_.line, shape_.border, shape_.maximised};
    if (moved || !(lines == cutLines_)) {
        cutLines_ = lines;
        tarnwell::sendClip(target, CLIP_CAPTION);
    }

    HWND window = edgePanel(edge)->Handle();
    addExStyle(window, WS_EX_LAYERED);
    if (!layout_.edgeShown[edge]) {
        // A maximised window has no side or bottom edge.
        if (IsWindowVisible(window))
            SetWindowPos(window, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
        return false;
    }
    shareTopmost(window, target);
    const Placement p = layout_.edges[edge];
    // A window shorter than its caption gives side edges of no length: they
    // are placed with size 0 and show nothing. An edge a maximised window hid
    // comes back with its restored place.
    SetWindowPos(window, target, p.x, p.y, std::max(p.width, 0), std::max(p.height, 0),
                 SWP_NOACTIVATE | (IsWindowVisible(window) ? 0 : SWP_SHOWWINDOW));
    if (edge == EdgeTop) placeTitlePanel();
    return true;
}

void GlassFrame::paintEdge(int edge, bool full)
{
    if (!followTarget(edge) || !full) return;

    HWND window = edgePanel(edge)->Handle();
    skin[edge]->SetPixelFormat(pf32bit);
    const Placement p = layout_.edges[edge];
    // The top edge of a maximised window shows part of a larger picture.
    const Placement picture = edge == EdgeTop ? layout_.topPicture : p;
    const Origin shownFrom = edge == EdgeTop ? layout_.topSource : Origin{0, 0};
    const ComposeLayout c = composeLayout(edge, picture, skinSlices);
    compose->SetSize(c.surfaceWidth, c.surfaceHeight);
    if (compose->Width() <= 0 || compose->Height() <= 0) return;

    HDC to = compose->Canvas().Handle();
    HDC from = skin[edge]->Canvas().Handle();
    const bool horizontal = edge == EdgeTop || edge == EdgeBottom;
    auto copySlice = [&](const IntRect& slice, int x, int y) {
        BitBlt(to, x, y, rectWidth(slice), rectHeight(slice), from, slice.left, slice.top, SRCCOPY);
    };
    for (int i = 0; i < c.tileCount; ++i) {
        const int pos = tilePosition(c, i);
        copySlice(skinSlices[edge][SliceMiddleTile], horizontal ? pos : 0, horizontal ? 0 : pos);
    }
    copySlice(skinSlices[edge][SliceStartCap], 0, 0);
    copySlice(skinSlices[edge][SliceEndCap], horizontal ? c.endCapPos : 0, horizontal ? 0 : c.endCapPos);
    GdiFlush();

    if (edge == EdgeTop) {
        followPlacementFace();
        followStyle();
        drawCaptionButtons(*compose);
        drawCaption(*compose);
        drawIcon(*compose);
    }
    if (edge == EdgeTop && screenCopyCheck.result() != ScreenCopies::LeaveLayeredOut) {
        // Where the title glass recovers what lies behind it, it must know
        // what the top edge shows over it.
        GdiFlush();
        topCover_.width = compose->Width();
        topCover_.height = compose->Height();
        const uint32_t* first = compose->ScanLine(0);
        topCover_.pixels.assign(first, first + static_cast<size_t>(topCover_.width) * topCover_.height);
        topCover_.window = p;
        topCover_.from = shownFrom;
        topCover_.opacity = frameOpacity(active).edges;
    }
    showLayered(window, p, *compose, shownFrom, frameOpacity(active).edges);
    edgeLayout_.composed();
}

void GlassFrame::loadPlacementFaces()
{
    for (int i = 0; i < kButtonCount; ++i) {
        const CaptionButtonRow& row = kCaptionButtons[i];
        if (row.face == row.maximisedFace) continue;
        buttons_[i].image->LoadFromFile(skinFile(restoreFace_ ? row.maximisedFace : row.face));
    }
}

// The maximise button shows the face of the window's placement however the
// window got there: its own button, a double-click, the window menu, the
// keyboard or another program. A face that cannot be read stays as it is; the
// button's own read, when it is pressed, reports the file.
void GlassFrame::followPlacementFace()
{
    if (layout_.maximised == restoreFace_) return;
    restoreFace_ = layout_.maximised;
    try {
        loadPlacementFaces();
    } catch (const vcl::Exception&) {
    }
}

void GlassFrame::drawCaptionButtons(TBitmap& surface)
{
    const int w = surface.Width();
    // Where the picture's top-left corner lies on the screen, and the buttons'
    // base in the top edge window's own coordinates, where the mouse is tested.
    const Origin from = layout_.topSource;
    const int ex = edgePanel(EdgeTop)->Left() - from.x, ey = edgePanel(EdgeTop)->Top() - from.y;
    bool glowShown = false;
    for (int i = 0; i < kButtonCount; ++i) {
        CaptionButton& b = buttons_[i];
        b.left = w - from.x;
        b.top = -from.y;
        ClippedPlacement glow{glowPlacement(b.shape(), ex, ey, w, overlay[i]->Width(), overlay[i]->Height()), {0, 0}};
        // The glow of a maximised window's button stays on the work area too.
        if (layout_.bounded) glow = clipToArea(glow.place, layout_.bounds);
        if (!glowShown && b.state == ButtonHot && glow.place.width > 0 && glow.place.height > 0) {
            HWND panel = buttonPanel()->Handle();
            addExStyle(panel, WS_EX_LAYERED);
            SetWindowPos(panel, HWND_TOPMOST, glow.place.x, glow.place.y, glow.place.width, glow.place.height,
                         SWP_SHOWWINDOW | SWP_NOACTIVATE);
            showLayered(panel, glow.place, *overlay[i], glow.source);
            glowShown = true;
        }
        // A button the window's style does not have leaves the glass bare.
        if (!b.shown) continue;
        const Placement at = buttonDrawRect(b.shape(), w, 0);
        BitBlt(surface.Canvas().Handle(), at.x, at.y, at.width, at.height, b.image->Canvas().Handle(),
               b.state * b.width, 0, SRCCOPY);
        if (!b.enabled) {
            GdiFlush();
            disableFace(rowsOf(surface), at);
        } else if (fadedFace(active, b.state)) {
            GdiFlush();
            fadeFace(rowsOf(surface), at);
        }
    }
    if (!glowShown)
        SetWindowPos(buttonPanel()->Handle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

int GlassFrame::captionEnd(int surfaceWidth) const
{
    // The caption ends before the first button the window shows, as on its
    // own title bar: on a narrow window it would run over the buttons' faces.
    int end = surfaceWidth;
    for (const CaptionButton& b : buttons_)
        if (b.shown) end = std::min(end, buttonDrawRect(b.shape(), surfaceWidth, 0).x - kCaptionButtonGap);
    return end;
}

void GlassFrame::drawCaption(TBitmap& surface)
{
    const wchar_t* title = titleGlass_.title();
    if (title[0] == L'\0') return;
    const int top = kCaptionOrigin.y - captionLift_;
    const int w = captionEnd(surface.Width()) - kCaptionOrigin.x, h = surface.Height() - top;
    if (w <= 0 || h <= 0) return;
    // Black text on white: what the text covers reads as darkness.
    Scratch scratch(w, h, 0x00FFFFFF);
    TCanvas& c = scratch.bitmap.Canvas();
    c.Brush.Style = bsClear;
    c.Font.SetSize(11);
    c.Font.Color = clBlack;
    c.TextOutW(0, 0, title);
    c.TextOutW(1, 0, title);  // the second copy, one pixel right, thickens the strokes
    GdiFlush();
    layText(rowsOf(surface), kCaptionOrigin.x, top, rowsOf(scratch.bitmap));
}

void GlassFrame::drawIcon(TBitmap& surface)
{
    HICON icon = tarnwell::windowIcon(target, iconHunt_);
    // A window that has none shows the system's default.
    if (!icon) icon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));  // IDI_APPLICATION

    // Drawn once on black and once on white: the difference is its opacity.
    const Placement box{kIconBox.x, kIconBox.y - captionLift_, kIconBox.width, kIconBox.height};
    Scratch black(box.width, box.height, 0x00000000), white(box.width, box.height, 0x00FFFFFF);
    DrawIconEx(black.bitmap.Canvas().Handle(), 0, 0, icon, box.width, box.height, 0, nullptr, DI_NORMAL | DI_COMPAT);
    DrawIconEx(white.bitmap.Canvas().Handle(), 0, 0, icon, box.width, box.height, 0, nullptr, DI_NORMAL | DI_COMPAT);
    GdiFlush();
    layDrawing(rowsOf(surface), box.x, box.y, rowsOf(black.bitmap), rowsOf(white.bitmap));
}

}  // namespace tarnwell
