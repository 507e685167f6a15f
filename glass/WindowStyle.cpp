/*
 * Turns raw style bits into a set of abilities once, from which the caption buttons, the permitted
 * actions and the window-menu states are then worked out without asking the window anything.
 */
#include "glass/WindowStyle.h"

#include "glass/CaptionButtonTable.h"

namespace tarnwell {

WindowAbilities abilitiesOf(uint32_t style, uint32_t classStyle, bool closeGrayed)
{
    WindowAbilities a{};
    a.systemMenu = (style & kStyleSysMenu) != 0;
    a.minimiseBox = (style & kStyleMinimizeBox) != 0;
    a.maximiseBox = (style & kStyleMaximizeBox) != 0;
    a.closeEnabled = !(classStyle & kClassNoClose) && !closeGrayed;
    a.resizable = (style & kStyleThickFrame) != 0;
    a.enabled = !(style & kStyleDisabled);
    a.maximised = (style & kStyleMaximized) != 0;
    a.minimised = (style & kStyleMinimized) != 0;
    return a;
}

CaptionButtonSet captionButtonsFor(const WindowAbilities& a)
{
    CaptionButtonSet set{};
    if (!a.systemMenu) return set;
    bool anyBox = false;
    // Box buttons appear together or not at all: if one box row's ability is present, a box row
    // without its own is still shown, but disabled.
    for (const CaptionButtonRow& row : kCaptionButtons)
        if (row.box && a.*row.enabledBy) anyBox = true;
    for (int i = 0; i < kButtonCount; ++i) {
        const CaptionButtonRow& row = kCaptionButtons[i];
        set.shown[i] = !row.box || anyBox;
        set.enabled[i] = a.*row.enabledBy;
    }
    return set;
}

bool mayMaximise(const WindowAbilities& a) { return a.enabled && a.systemMenu && a.maximiseBox; }
bool mayMinimise(const WindowAbilities& a) { return a.enabled && a.systemMenu && a.minimiseBox; }
bool mayClose(const WindowAbilities& a) { return a.enabled && a.systemMenu && a.closeEnabled; }
// Unlike the three above, this needs no system menu; a maximised window is refused even with a
// thick frame.
bool mayResize(const WindowAbilities& a) { return a.enabled && a.resizable && !a.maximised; }

// Ignores enabled and systemMenu, which the may... checks cover. A minimised, resizable window
// gets restore and move but not size; a maximised one gets restore alone of those three.
WindowMenuStates windowMenuStates(const WindowAbilities& a)
{
    WindowMenuStates m{};
    const bool placed = a.maximised || a.minimised;
    m.restore = placed;
    m.move = !a.maximised;
    m.size = a.resizable && !placed;
    m.minimise = a.minimiseBox && !a.minimised;
    m.maximise = a.maximiseBox && !a.maximised;
    m.close = a.closeEnabled;
    return m;
}

}  // namespace tarnwell
