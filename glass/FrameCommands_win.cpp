// The caption buttons' actions and the window menu: what the frame asks of
// its target when a button is released or a menu command chosen.
#include "glass/GlassFrame.h"

#include "glass/TargetCalls.h"

namespace tarnwell {

using namespace vcl;
using namespace tarnwell;

void GlassFrame::buttonAction(int index)
{
    // What the window's style allows now, whichever way the command came.
    followStyle();
    if (index < 0 || index >= kButtonCount) return;
    // The window's own command, as its own caption button and its window menu
    // send it: a program that keeps itself in the tray on a minimise, or asks
    // before it closes, decides here too. Posted: Notepad asks whether to
    // save inside the close, and a sent command would hold every frame's
    // refresh and pointer for as long as the program waits on it. Only to a
    // target that answers: a command carried out long after the click (a
    // stopped program resumed) would surprise more than one not done.
    const CaptionButtonRow& row = kCaptionButtons[index];
    switch (row.command) {
    case kCommandClose:
        if (mayClose(abilities_)) tarnwell::postSystemCommand(target, kCommandClose);
        break;
    case kCommandMinimise:
        if (mayMinimise(abilities_)) tarnwell::postSystemCommand(target, kCommandMinimise);
        break;
    case kCommandMaximise: {
        if (!mayMaximise(abilities_)) break;
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(target, &placement);
        // The face follows the window's actual placement, however it got
        // there. The placement of another process's window may come without
        // its show state (it does under Wine); its style still tells.
        const bool maximised = placement.showCmd == SW_SHOWMAXIMIZED || IsZoomed(target);
        // A target that does not answer keeps its state, and the button its face.
        if (!tarnwell::postSystemCommand(target, maximised ? row.maximisedCommand : row.command)) break;
        restoreFace_ = !maximised;
        loadPlacementFaces();
        break;
    }
    default:
        break;
    }
}

void GlassFrame::showWindowMenu(int X, int Y)
{
    // A window without a window menu has none on its frame either, as its
    // own caption has none (and no buttons).
    followStyle();
    if (!abilities_.systemMenu) return;
    HMENU menu = systemMenu;
    if (!menu || ownMenu_) {
        // The target's own window menu cannot always be had from another
        // process; a menu of the standard commands stands in for it, built
        // for the target's present state.
        ownMenu_.reset(CreatePopupMenu());
        systemMenu = menu = ownMenu_.get();
        if (!menu) return;
        auto item = [&](UINT command, const wchar_t* text) { AppendMenuW(menu, MF_STRING, command, text); };
        item(SC_RESTORE, L"&Restore");
        item(SC_MOVE, L"&Move");
        item(SC_SIZE, L"&Size");
        item(SC_MINIMIZE, L"Mi&nimize");
        item(SC_MAXIMIZE, L"Ma&ximize");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        item(SC_CLOSE, L"&Close\tAlt+F4");
        SetMenuDefaultItem(menu, SC_CLOSE, FALSE);
    }
    // The items' states as Windows shows them for the window now: in a menu
    // of the frame's own, and in the window's own, whose states only its own
    // window procedure keeps up to date. A close the window itself disabled
    // stays disabled in its own menu.
    const WindowMenuStates states = windowMenuStates(abilities_);
    auto enable = [menu](UINT command, bool enabled) {
        EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    };
    enable(SC_RESTORE, states.restore);
    enable(SC_MOVE, states.move);
    enable(SC_SIZE, states.size);
    enable(SC_MINIMIZE, states.minimise);
    enable(SC_MAXIMIZE, states.maximise);
    if (menu == ownMenu_.get()) enable(SC_CLOSE, states.close);
    FramePanel* top = edgePanel(EdgeTop);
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
    if (cmd != 0) tarnwell::postSystemCommand(target, cmd);
}

}  // namespace tarnwell
