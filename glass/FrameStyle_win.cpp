// What the target's style allows its frame: the caption buttons shown and
// working, the edges' cursors, and what a click on a disabled window's frame
// does instead of a command.
#include "glass/GlassFrame.h"

#include "glass/WindowStyle.h"

namespace tarnwell {

using namespace vcl;
using namespace tarnwell;

void GlassFrame::followStyle()
{
    const uint32_t style = static_cast<uint32_t>(GetWindowLongW(target, GWL_STYLE));
    const uint32_t classStyle = static_cast<uint32_t>(GetClassLongW(target, GCL_STYLE));
    // The window's own window menu tells whether it allows closing now (a
    // program grays the item to refuse it); a menu the frame built for itself
    // tells nothing, and neither does one that has no such item.
    bool closeGrayed = false;
    if (systemMenu && systemMenu != ownMenu_.get()) {
        const UINT item = GetMenuState(systemMenu, SC_CLOSE, MF_BYCOMMAND);
        closeGrayed = item != static_cast<UINT>(-1) && (item & (MF_GRAYED | MF_DISABLED)) != 0;
    }
    abilities_ = abilitiesOf(style, classStyle, closeGrayed);
    const CaptionButtonSet set = captionButtonsFor(abilities_);
    for (int i = 0; i < kButtonCount; ++i) {
        buttons_[i].shown = set.shown[i];
        buttons_[i].enabled = set.enabled[i];
        // A button that stopped working lets go of the pointer's state.
        if (!set.enabled[i]) buttons_[i].state = ButtonNormal;
    }
    // Only a sizing border resizes: elsewhere the edges show the plain arrow.
    const bool sizing = mayResize(abilities_);
    edgePanel(EdgeLeft)->Cursor = sizing ? crSizeWE : crDefault;
    edgePanel(EdgeRight)->Cursor = sizing ? crSizeWE : crDefault;
    edgePanel(EdgeBottom)->Cursor = sizing ? crSizeNS : crDefault;
}

bool GlassFrame::deferToPopup()
{
    if (IsWindowEnabled(target)) return false;
    // As under the window's own caption: the dialog that holds it disabled
    // comes to the front.
    const HWND popup = GetLastActivePopup(target);
    if (popup && popup != target && IsWindowVisible(popup) && IsWindowEnabled(popup)) SetForegroundWindow(popup);
    return true;
}

}  // namespace tarnwell
