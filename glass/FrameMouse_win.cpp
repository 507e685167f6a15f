// Mouse input on the edge windows: moving and resizing the target, the
// caption buttons and the window menu.
#include "glass/FireGlass.h"

#include "glass/CaptionButtons.h"
#include "glass/FrameHold.h"
#include "glass/FrameLook.h"
#include "glass/TargetCalls.h"
#include "glass/TargetShape.h"
#include "hook/FrameMessages.h"

using namespace vcl;
using namespace tarnwell;

uint32_t lastMoveTick = 0;
int32_t lastButtonStates[3] = {0, 0, 0};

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
    int32_t states[3];
    ButtonBox boxes[3];
    explicit ButtonStates(const FireGlass::MyButton (&b)[3])
    {
        for (int i = 0; i < 3; ++i) {
            states[i] = b[i].state;
            boxes[i] = makeButtonBox(b[i].shape(), b[i].left, b[i].top);
        }
    }
    void storeInto(FireGlass::MyButton (&b)[3]) const
    {
        for (int i = 0; i < 3; ++i) b[i].state = states[i];
    }
};

void FireGlass::edgeMouseMove(TObject* sender, TShiftState, int X, int Y)
{
    const int edge = edgeOf(sender);
    if (!moveAdmitted(GetTickCount(), lastMoveTick)) {
        // The throttle bounds how often a drag works, not where it ends: when
        // the hand stops, no further move comes to carry this position, so the
        // step is owed until a handled move, a rest of the pointer or the release.
        if (dragging) holdBackStep(edge, X, Y);
        return;
    }
    FrameHold hold;
    forgetHeldBackStep();
    if (edge != EdgeTop) {
        if (dragging) dragStep(edge, X, Y);
        return;
    }

    ButtonStates s(buttons);
    int composedAt = -1;
    const bool overButton = trackHot(s.states, s.boxes, X, Y, composedAt);
    s.storeInto(buttons);
    if (composedAt >= 0) paintEdge(EdgeTop, true);

    if (!dragging && layout_.maximised) {
        // A maximised window is not resized from its top.
        edgePanel[EdgeTop]->Cursor = crDefault;
    } else if (!dragging) {
        switch (topEdgeCursor(Y)) {
        case CursorSizeNS: edgePanel[EdgeTop]->Cursor = crSizeNS; break;
        case CursorDefault: edgePanel[EdgeTop]->Cursor = crDefault; break;
        case CursorKeep: break;
        }
    }
    if (statesChanged(s.states, lastButtonStates)) {
        SetWindowPos(buttonPanel->Handle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        paintEdge(EdgeTop, true);
    }
    if (overButton || !dragging) return;
    dragStep(EdgeTop, X, Y);
}

// One step of a drag to the pointer at (X, Y) on the edge window that holds it.
void FireGlass::dragStep(int edge, int X, int Y)
{
    if (edge == EdgeTop && grabY >= kTopResizeRows) moveTarget(X, Y);
    else resizeFrom(edge, X, Y);
}

void FireGlass::holdBackStep(int edge, int X, int Y)
{
    if (edge < EdgeTop || edge > EdgeRight) return;
    HWND hwnd = edgePanel[edge]->Handle();
    // Only while the button that began the drag is held: its edge window keeps
    // the capture until the release.
    if (GetCapture() != hwnd) return;
    if (stepHeldBack_ && heldBackEdge_ != edge) forgetHeldBackStep();
    // Kept on the screen: the edge window may move before the step is made
    // (on Windows the window's move, and the frame's with it, is carried out
    // after the last step returned), and a point relative to its old place
    // would overshoot by that move.
    POINT onScreen{X, Y};
    ClientToScreen(hwnd, &onScreen);
    stepHeldBack_ = true;
    heldBackEdge_ = edge;
    heldBack_ = onScreen;
    // Setting it again restarts its count: it fires only after a rest.
    SetTimer(hwnd, kRestTimer, kMoveThrottleMs, nullptr);
}

void FireGlass::forgetHeldBackStep()
{
    if (!stepHeldBack_) return;
    stepHeldBack_ = false;
    MyAeroPanel* panel = edgePanel[heldBackEdge_];
    if (panel && panel->HandleAllocated()) KillTimer(panel->Handle(), kRestTimer);
}

void FireGlass::edgeRestTimer(TObject* sender, UINT_PTR timer)
{
    if (timer != kRestTimer) return;
    FrameHold hold;
    const int edge = edgeOf(sender);
    KillTimer(static_cast<MyAeroPanel*>(sender)->Handle(), kRestTimer);
    if (!stepHeldBack_ || heldBackEdge_ != edge) return;
    POINT at = heldBack_;
    forgetHeldBackStep();
    // A drag that ended, or lost its capture, without a release here owes nothing.
    if (!dragging || GetCapture() != edgePanel[edge]->Handle()) return;
    // Where the pointer stood, seen from where the edge window stands now.
    ScreenToClient(edgePanel[edge]->Handle(), &at);
    dragStep(edge, at.x, at.y);
}

void FireGlass::moveTarget(int X, int Y)
{
    captureLevel = 0;
    RECT r;
    // A target that has gone cannot be moved; the frame stays as it is until
    // the manager removes it.
    if (!GetWindowRect(target, &r)) return;
    const int left = r.left + X - grabX, top = r.top + Y - grabY;
    // A target that does not answer stays where it is, and so does its frame.
    if (!glass::placeTarget(target, left, top, 0, 0, kMoveFlags)) return;
    if (!frameBehindTarget()) return;
    // A move keeps every size and the target's lines: only the places are
    // taken from the geometry.
    const auto moveEdge = [this](int edge, const IntRect& window) {
        TargetShape moved = shape_;
        moved.window = window;
        const Placement p = frameLayout(moved, skinSlices).edges[edge];
        moveWindow(edgePanel[edge]->Handle(), p.x, p.y);
    };
    // The top edge where the target was asked to go, the others where it is
    // once the title glass has been made.
    moveEdge(EdgeTop, IntRect{left, top, left + (r.right - r.left), top + (r.bottom - r.top)});
    Sleep(0);
    refreshGlass(0);
    for (int edge : {EdgeLeft, EdgeBottom, EdgeRight}) {
        GetWindowRect(target, &windowRect);
        moveEdge(edge, toIntRect(windowRect));
    }
}

void FireGlass::resizeFrom(int edge, int X, int Y)
{
    if (edge == EdgeTop) captureLevel = 0;
    RECT r;
    if (!GetWindowRect(target, &r)) return;
    const int w = r.right - r.left, h = r.bottom - r.top;
    constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE;
    bool placed = false;
    switch (edge) {
    case EdgeTop: {
        const int d = Y - grabY;
        placed = glass::placeTarget(target, r.left, r.top + d, w, h - d, kFlags);
        break;
    }
    case EdgeLeft: {
        const int d = X - grabX;
        placed = glass::placeTarget(target, r.left + d, r.top, w - d, h, kFlags);
        break;
    }
    case EdgeBottom:
        placed = glass::placeTarget(target, 0, 0, w, h + Y - grabY, SWP_NOMOVE | kFlags);
        break;
    case EdgeRight:
        placed = glass::placeTarget(target, 0, 0, w + X - grabX, h, SWP_NOMOVE | kFlags);
        break;
    default:
        break;
    }
    if (!placed || !frameBehindTarget()) return;
    glass::sendClip(target, CLIP_CAPTION);
    switch (edge) {
    case EdgeTop:
        paintEdge(EdgeTop, true);
        paintEdge(EdgeLeft, true);
        paintEdge(EdgeRight, true);
        placeTitlePanel();
        refreshGlass(0);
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

// Whether a drag step still has the frame to place after its request to the
// target. The frame follows the rectangle the target has, never the one asked
// for: the request is asynchronous (the target may not answer, and the program
// must not wait on it), and where it stands once placeTarget returns differs.
// Under Wine the request is sent ahead of placeTarget's closing WM_NULL, so it
// has been carried out, and the target's position report, handled inside that
// wait, has already placed and composed the frame at the new rectangle. On
// Windows the request is posted: the sent WM_NULL overtakes it, the target
// still has its old rectangle, around which the frame already stands, and its
// report re-places the frame once the target has moved. Either way, a cut or
// an edge made here would be for the old size, or a second copy of the report's
// work. Only a frame out of place (its report was lost) is placed here.
bool FireGlass::frameBehindTarget()
{
    return !framePlaced();
}

void FireGlass::edgeMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int X, int Y)
{
    FrameHold hold;
    const int edge = edgeOf(sender);
    if (edge != EdgeTop) {
        // A maximised window's edges do not resize it.
        if (button == mbLeft && !layout_.maximised) dragging = true;
        grabX = X;
        grabY = Y;
        return;
    }
    if (button == mbLeft) {
        SetForegroundWindow(target);
        ButtonStates s(buttons);
        const int pressed = pressButton(s.states, s.boxes, X, Y);
        s.storeInto(buttons);
        if (pressed >= 0) {
            paintEdge(EdgeTop, true);
            return;
        }
        if (shift & ssDouble) {
            // A double-click on the title maximises or restores, as the
            // window's own caption does; the second press starts no drag.
            dragging = false;
            buttonAction(ButtonMaximise);
            paintEdge(EdgeTop, true);
            return;
        }
        // Dragging the title of a maximised window does not move it.
        if (layout_.maximised) return;
        dragging = true;
        grabX = X;
        grabY = Y;
        return;
    }
    if (button == mbRight) showWindowMenu(X, Y);
    grabX = X;
    grabY = Y;
}

void FireGlass::edgeMouseUp(TObject* sender, TMouseButton, TShiftState, int X, int Y)
{
    FrameHold hold;
    const int edge = edgeOf(sender);
    // A drag whose last move was dropped ends with that step, taken to where
    // the button went up, so that the target lands under the pointer.
    const bool owesStep = dragging && stepHeldBack_ && heldBackEdge_ == edge;
    forgetHeldBackStep();
    if (edge != EdgeTop) {
        if (owesStep) dragStep(edge, X, Y);
        dragging = false;
        return;
    }
    ButtonStates s(buttons);
    const int released = releaseButton(s.states, s.boxes, X, Y);
    s.storeInto(buttons);
    if (released >= 0) {
        buttonAction(released);
        paintEdge(EdgeTop, true);
        return;
    }
    if (owesStep) dragStep(EdgeTop, X, Y);
    SetLayeredWindowAttributes(titlePanel->Handle(), 0, frameOpacity(active).glass, LWA_ALPHA);
    dragging = false;
}

void FireGlass::buttonAction(int index)
{
    switch (index) {
    case ButtonClose:
        // Posted, as the window menu's commands are: Notepad asks whether to
        // save inside WM_CLOSE, and a sent close would hold every frame's
        // refresh and pointer for as long as the program waits on it. Only to
        // a target that answers: a close carried out long after the click (a
        // stopped Notepad resumed) would surprise more than one not done.
        if (glass::targetAnswers(target)) PostMessageW(target, WM_CLOSE, 0, 0);
        break;
    case ButtonMinimise:
        glass::showTarget(target, SW_SHOWMINIMIZED);
        break;
    case ButtonMaximise: {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(target, &placement);
        // The sprite follows the window's actual placement, however it got
        // there. The placement of another process's window may come without
        // its show state (it does under Wine); its style still tells.
        const bool maximised = placement.showCmd == SW_SHOWMAXIMIZED || IsZoomed(target);
        // A target that does not answer keeps its state, and the button its face.
        if (maximised) {
            if (glass::showTarget(target, SW_RESTORE)) {
                restoreFace_ = false;
                buttons[ButtonMaximise].image->LoadFromFile(L"LIB\\Max.tmg");
            }
        } else {
            if (glass::showTarget(target, SW_SHOWMAXIMIZED)) {
                restoreFace_ = true;
                buttons[ButtonMaximise].image->LoadFromFile(L"LIB\\Restore.tmg");
            }
        }
        break;
    }
    default:
        break;
    }
}

void FireGlass::showWindowMenu(int X, int Y)
{
    HMENU menu = systemMenu;
    if (!menu || ownMenu_) {
        // The target's own window menu cannot always be had from another
        // process; a menu of the standard commands stands in for it, built
        // for the target's present state.
        ownMenu_.reset(CreatePopupMenu());
        systemMenu = menu = ownMenu_.get();
        if (!menu) return;
        const LONG style = GetWindowLongW(target, GWL_STYLE);
        const bool maximised = IsZoomed(target) != FALSE, minimised = IsIconic(target) != FALSE;
        const bool normal = !maximised && !minimised;
        auto item = [&](UINT command, const wchar_t* text, bool enabled) {
            AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), command, text);
        };
        item(SC_RESTORE, L"&Restore", !normal);
        item(SC_MOVE, L"&Move", normal);
        item(SC_SIZE, L"&Size", normal && (style & WS_THICKFRAME));
        item(SC_MINIMIZE, L"Mi&nimize", !minimised && (style & WS_MINIMIZEBOX));
        item(SC_MAXIMIZE, L"Ma&ximize", !maximised && (style & WS_MAXIMIZEBOX));
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        item(SC_CLOSE, L"&Close\tAlt+F4", true);
        SetMenuDefaultItem(menu, SC_CLOSE, FALSE);
    }
    MyAeroPanel* top = edgePanel[EdgeTop];
    // The keyboard reaches a menu only while its owner's thread is in front:
    // the menu's window comes first for as long as the menu is open.
    const HWND hadFront = GetForegroundWindow();
    SetForegroundWindow(top->Handle());
    const UINT cmd = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD, X + top->Left(), Y + top->Top(), 0, top->Handle(), nullptr));
    PostMessageW(top->Handle(), WM_NULL, 0, 0);  // lets the menu close properly on the next click elsewhere
    // The front leaves the menu's window only while that window still holds it:
    // a click that closed the menu on another window gave the front to that
    // window. A chosen command goes to Notepad in front, as its own window
    // menu leaves it: a maximised Notepad, a keyboard move or size, or the
    // question a close may ask, would otherwise come up behind the window
    // that was in front before, and XP lets no background program take the
    // front back. Only a menu closed without a command gives the front back
    // to the window that had it (another program's window when the menu was
    // opened on an inactive Notepad).
    if (GetForegroundWindow() == top->Handle()) {
        const HWND back =
            cmd == 0 && hadFront && hadFront != top->Handle() && IsWindow(hadFront) ? hadFront : target;
        if (IsWindow(back)) SetForegroundWindow(back);
    }
    if (cmd != 0) glass::postSystemCommand(target, cmd);
}
