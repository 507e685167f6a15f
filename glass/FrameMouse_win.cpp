// Mouse input on the edge windows: moving and resizing the target, and the
// caption buttons' states. What a button or the window menu then asks of the
// target is in FrameCommands_win.cpp.
#include "glass/GlassFrame.h"

#include "glass/CaptionButtons.h"
#include "glass/FrameHold.h"
#include "glass/FrameLook.h"
#include "glass/TargetCalls.h"
#include "glass/TargetShape.h"
#include "hook/FrameMessages.h"

namespace tarnwell {

using namespace vcl;
using namespace tarnwell;

namespace {

constexpr UINT kMoveFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
// The edge window's one timer: it fires once the pointer has rested for the
// throttle's spacing after a drag move that was dropped.
constexpr UINT_PTR kRestTimer = 1;

int edgeOf(TObject* sender)
{
    auto* panel = dynamic_cast<TComponent*>(sender);
    return panel ? panel->Tag : -1;
}

void moveWindow(HWND hwnd, int x, int y)
{
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, kMoveFlags);
}

}  // namespace

// The button records as the platform-free hit tests and transitions take them.
struct ButtonStates {
    ButtonState states[kButtonCount];
    ButtonBox boxes[kButtonCount];
    explicit ButtonStates(const GlassFrame::Buttons& b)
    {
        for (int i = 0; i < kButtonCount; ++i) {
            states[i] = b[i].state;
            boxes[i] = makeButtonBox(b[i].shape(), b[i].left, b[i].top, b[i].shown, b[i].enabled);
        }
    }
    void storeInto(GlassFrame::Buttons& b) const
    {
        for (int i = 0; i < kButtonCount; ++i) b[i].state = states[i];
    }
};

void GlassFrame::edgeMouseMove(TObject* sender, TShiftState shift, int X, int Y)
{
    const int edge = edgeOf(sender);
    // The button that began the drag is no longer held: its release went
    // elsewhere (a window that took the capture, a menu). A plain move of the
    // pointer must not go on moving the window.
    if (drag_.dragging() && !(shift & ssLeft)) endDrag();
    if (!moveAdmitted(GetTickCount(), glassLayer.lastMoveTick)) {
        // The throttle bounds how often a drag works, not where it ends: when
        // the hand stops, no further move comes to carry this position, so the
        // step is owed until a handled move, a rest of the pointer or the release.
        if (drag_.dragging()) holdBackStep(edge, X, Y);
        return;
    }
    FrameHold hold;
    forgetHeldBackStep();
    if (edge != EdgeTop) {
        if (drag_.dragging()) dragStep(edge, X, Y);
        return;
    }

    ButtonStates s(buttons_);
    int composedAt = -1;
    const bool overButton = trackHot(s.states, s.boxes, X, Y, composedAt);
    s.storeInto(buttons_);
    if (composedAt >= 0) paintEdge(EdgeTop, true);

    if (!drag_.dragging() && (layout_.maximised || !mayResize(abilities_))) {
        // A maximised window, or one without a sizing border, is not resized from its top.
        edgePanel(EdgeTop)->Cursor = crDefault;
    } else if (!drag_.dragging()) {
        switch (topEdgeCursor(Y)) {
        case CursorSizeNS: edgePanel(EdgeTop)->Cursor = crSizeNS; break;
        case CursorDefault: edgePanel(EdgeTop)->Cursor = crDefault; break;
        case CursorKeep: break;
        }
    }
    if (statesChanged(s.states, glassLayer.lastButtonStates)) {
        SetWindowPos(buttonPanel()->Handle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        paintEdge(EdgeTop, true);
    }
    if (overButton || !drag_.dragging()) return;
    dragStep(EdgeTop, X, Y);
}

void GlassFrame::endDrag()
{
    forgetHeldBackStep();
    drag_.end();
}

// One step of a drag to the pointer at (X, Y) on the edge window that holds it.
void GlassFrame::dragStep(int edge, int X, int Y)
{
    // A maximised window is neither moved nor resized, whichever way the drag
    // began (it may have begun before the window was maximised).
    if (layout_.maximised || IsZoomed(target)) {
        endDrag();
        return;
    }
    // The top rows of a window without a sizing border move it, as the rest of the title does.
    if (edge == EdgeTop && (drag_.grabY() >= kTopResizeRows || !mayResize(abilities_))) moveTarget(X, Y);
    else if (mayResize(abilities_)) resizeFrom(edge, X, Y);
}

void GlassFrame::holdBackStep(int edge, int X, int Y)
{
    if (edge < EdgeTop || edge > EdgeRight) return;
    HWND hwnd = edgePanel(edge)->Handle();
    // Only while the button that began the drag is held: its edge window keeps
    // the capture until the release.
    if (GetCapture() != hwnd) return;
    if (heldBack_.held && heldBack_.edge != edge) forgetHeldBackStep();
    // Kept on the screen: the edge window may move before the step is made
    // (on Windows the window's move, and the frame's with it, is carried out
    // after the last step returned), and a point relative to its old place
    // would overshoot by that move.
    POINT onScreen{X, Y};
    ClientToScreen(hwnd, &onScreen);
    heldBack_ = HeldBackStep{true, edge, onScreen};
    // Setting it again restarts its count: it fires only after a rest.
    SetTimer(hwnd, kRestTimer, kMoveThrottleMs, nullptr);
}

void GlassFrame::forgetHeldBackStep()
{
    if (!heldBack_.held) return;
    heldBack_.held = false;
    FramePanel* panel = edgePanel(heldBack_.edge);
    if (panel && panel->HandleAllocated()) KillTimer(panel->Handle(), kRestTimer);
}

void GlassFrame::edgeRestTimer(TObject* sender, UINT_PTR timer)
{
    if (timer != kRestTimer) return;
    FrameHold hold;
    const int edge = edgeOf(sender);
    KillTimer(static_cast<FramePanel*>(sender)->Handle(), kRestTimer);
    if (!heldBack_.held || heldBack_.edge != edge) return;
    POINT at = heldBack_.at;
    forgetHeldBackStep();
    // A drag that ended, or lost its capture, without a release here owes nothing.
    if (!drag_.dragging() || GetCapture() != edgePanel(edge)->Handle()) return;
    // Where the pointer stood, seen from where the edge window stands now.
    ScreenToClient(edgePanel(edge)->Handle(), &at);
    dragStep(edge, at.x, at.y);
}

void GlassFrame::moveTarget(int X, int Y)
{
    titleGlass_.topMoved();
    RECT r;
    // A target that has gone cannot be moved; the frame stays as it is until
    // the manager removes it.
    if (!GetWindowRect(target, &r)) return;
    const int left = r.left + X - drag_.grabX(), top = r.top + Y - drag_.grabY();
    // A target that does not answer stays where it is, and so does its frame.
    if (!tarnwell::placeTarget(target, left, top, 0, 0, kMoveFlags)) return;
    // The target's report has followed it with the frame (followTarget says when).
    if (placedAsFollowed()) return;
    // A move keeps every size and the target's lines: only the places are
    // taken from the geometry.
    const auto moveEdge = [this](int edge, const IntRect& window) {
        TargetShape moved = shape_;
        moved.window = window;
        const Placement p = frameLayout(moved, skinSlices).edges[edge];
        moveWindow(edgePanel(edge)->Handle(), p.x, p.y);
    };
    // The top edge where the target was asked to go, the others where it is
    // once the title glass has been made.
    moveEdge(EdgeTop, IntRect{left, top, left + (r.right - r.left), top + (r.bottom - r.top)});
    Sleep(0);
    refreshGlass();
    for (int edge : {EdgeLeft, EdgeBottom, EdgeRight}) {
        RECT now = edgeLayout_.windowRect();
        GetWindowRect(target, &now);
        edgeLayout_.follow(now);
        moveEdge(edge, toIntRect(now));
    }
}

void GlassFrame::resizeFrom(int edge, int X, int Y)
{
    if (edge == EdgeTop) titleGlass_.topMoved();
    RECT r;
    if (!GetWindowRect(target, &r)) return;
    const int w = r.right - r.left, h = r.bottom - r.top;
    constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE;
    bool placed = false;
    switch (edge) {
    case EdgeTop: {
        const int d = Y - drag_.grabY();
        placed = tarnwell::placeTarget(target, r.left, r.top + d, w, h - d, kFlags);
        break;
    }
    case EdgeLeft: {
        const int d = X - drag_.grabX();
        placed = tarnwell::placeTarget(target, r.left + d, r.top, w - d, h, kFlags);
        break;
    }
    case EdgeBottom:
        placed = tarnwell::placeTarget(target, 0, 0, w, h + Y - drag_.grabY(), SWP_NOMOVE | kFlags);
        break;
    case EdgeRight:
        placed = tarnwell::placeTarget(target, 0, 0, w + X - drag_.grabX(), h, SWP_NOMOVE | kFlags);
        break;
    default:
        break;
    }
    // The target's report has followed it with the frame (followTarget says when).
    if (!placed || placedAsFollowed()) return;
    tarnwell::sendClip(target, CLIP_CAPTION);
    MeasureOnce once(*this);
    switch (edge) {
    case EdgeTop:
        paintEdge(EdgeTop, true);
        paintEdge(EdgeLeft, true);
        paintEdge(EdgeRight, true);
        placeTitlePanel();
        refreshGlass();
        break;
    case EdgeLeft:
        paintEdge(EdgeLeft, true);
        paintEdge(EdgeTop, true);
        paintEdge(EdgeBottom, true);
        paintEdge(EdgeRight, true);
        break;
    case EdgeBottom:
        paintEdge(EdgeBottom, true);
        paintEdge(EdgeLeft, true);
        paintEdge(EdgeRight, true);
        break;
    case EdgeRight:
        paintEdge(EdgeBottom, true);
        paintEdge(EdgeLeft, true);
        paintEdge(EdgeTop, true);
        paintEdge(EdgeRight, false);
        break;
    default:
        break;
    }
}

void GlassFrame::edgeMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int X, int Y)
{
    FrameHold hold;
    const int edge = edgeOf(sender);
    followStyle();
    // A window held by its own modal dialog takes no command from its frame.
    if (deferToPopup()) return;
    if (edge != EdgeTop) {
        // Only a sizing border resizes; a maximised window's edges do not.
        if (button == mbLeft && !layout_.maximised && mayResize(abilities_)) drag_.begin();
        drag_.grab(X, Y);
        return;
    }
    if (button == mbLeft) {
        SetForegroundWindow(target);
        ButtonStates s(buttons_);
        // The second press of a double-click on a caption button belongs to
        // the click whose release has already acted, as on the window's own
        // caption: it neither presses the button again nor counts as a
        // double-click on the title.
        if ((shift & ssDouble) && onAnyButton(s.boxes, X, Y)) return;
        const int pressed = pressButton(s.states, s.boxes, X, Y);
        s.storeInto(buttons_);
        if (pressed >= 0) {
            paintEdge(EdgeTop, true);
            return;
        }
        // A disabled button takes the press and does nothing.
        if (onAnyButton(s.boxes, X, Y)) return;
        if (shift & ssDouble) {
            // A double-click on the title maximises or restores, as the
            // window's own caption does when it has a maximise box; the
            // second press starts no drag.
            drag_.end();
            if (mayMaximise(abilities_)) buttonAction(ButtonMaximise);
            paintEdge(EdgeTop, true);
            return;
        }
        // Dragging the title of a maximised window does not move it.
        if (layout_.maximised) return;
        drag_.begin();
        drag_.grab(X, Y);
        return;
    }
    if (button == mbRight) showWindowMenu(X, Y);
    drag_.grab(X, Y);
}

void GlassFrame::edgeMouseUp(TObject* sender, TMouseButton, TShiftState, int X, int Y)
{
    FrameHold hold;
    const int edge = edgeOf(sender);
    // A drag whose last move was dropped ends with that step, taken to where
    // the button went up, so that the target lands under the pointer.
    const bool owesStep = drag_.dragging() && heldBack_.held && heldBack_.edge == edge;
    forgetHeldBackStep();
    if (edge != EdgeTop) {
        if (owesStep) dragStep(edge, X, Y);
        drag_.end();
        return;
    }
    ButtonStates s(buttons_);
    const int released = releaseButton(s.states, s.boxes, X, Y);
    s.storeInto(buttons_);
    if (released >= 0) {
        buttonAction(released);
        paintEdge(EdgeTop, true);
        return;
    }
    if (owesStep) dragStep(EdgeTop, X, Y);
    showGlassOpacity(true);
    drag_.end();
}

}  // namespace tarnwell
