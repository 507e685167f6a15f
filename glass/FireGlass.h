// The glass frame of one decorated window: its five frame windows, the skin
// and the bitmaps they show, the caption buttons, the drag state and a copy of
// the window's caption.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "glass/FrameGeometry.h"
#include "glass/GlassMemo.h"
#include "glass/GlassWatch.h"
#include "glass/MyAeroPanel.h"
#include "glass/RenderMode.h"
#include "ui/Graphics.h"

namespace tarnwell {
inline IntRect toIntRect(const RECT& r) { return IntRect{r.left, r.top, r.right, r.bottom}; }
}  // namespace tarnwell

class FireGlass {
public:
    class MyButton {
    public:
        MyButton();
        ~MyButton();
        MyButton(const MyButton&) = delete;
        MyButton& operator=(const MyButton&) = delete;

        vcl::TBitmap* image;  // sprite strip: normal, hot, pressed side by side
        int32_t offsetX = 0;
        int32_t offsetY = 0;
        int32_t width = 0;
        int32_t height = 0;
        int32_t left = 0;     // width of the top edge composition
        int32_t top = 0;
        int32_t state;        // 0 normal, 1 hot, 2 pressed

        // The fixed part of the record, as the geometry takes it.
        tarnwell::ButtonShape shape() const { return {offsetX, offsetY, width, height}; }
    };

    // Builds the frame's panels as components of owner (the control window).
    // Raises the bitmap reader's error when a button sprite cannot be read;
    // whatever was built by then is released.
    explicit FireGlass(vcl::TWinControl* owner);
    // Gives the target its caption back before any frame window goes, and
    // asks it to repaint once they all have.
    ~FireGlass();
    FireGlass(const FireGlass&) = delete;
    FireGlass& operator=(const FireGlass&) = delete;

    void loadSkin();
    void showFrame();
    void paintEdge(int edge, bool full);
    // Shows the frame in its active or its inactive look: the title glass's
    // opacity, and the four edges composed anew. Nothing when the look is
    // already that one.
    void setActive(bool nowActive);
    // One of the frame's own windows (its window menu's owner is one; their
    // reports say nothing about what lies behind the glass).
    bool ownsWindow(HWND window) const;
    // Every frame window stands where the target's rectangle, as it is now,
    // puts it.
    bool framePlaced() const;
    // The frame's windows lie directly below the target, the title panel
    // directly below the top edge.
    bool frameStacked() const;
    void drawCaptionButtons(vcl::TBitmap& surface);
    void refreshGlass(int index);
    void drawGlowTitle(vcl::TBitmap& bitmap, int x, int y, int width, int height);
    static void blurGlass(vcl::TBitmap& bitmap, int left, int top, int width, int height);

    void edgeMouseMove(vcl::TObject* sender, vcl::TShiftState shift, int X, int Y);
    void edgeMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int X, int Y);
    void edgeMouseUp(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int X, int Y);
    // The pointer has rested on a held drag since a move the throttle dropped.
    void edgeRestTimer(vcl::TObject* sender, UINT_PTR timer);

    int32_t captureLevel = 0;
    HWND target = nullptr;
    vcl::TWinControl* owner;
    vcl::TBitmap* skin[4] = {};
    vcl::TBitmap* capture[4] = {};
    vcl::TBitmap* overlay[3] = {};
    MyAeroPanel* edgePanel[4] = {};
    MyAeroPanel* titlePanel = nullptr;
    MyAeroPanel* buttonPanel = nullptr;
    vcl::TBitmap* compose = nullptr;
    RECT windowRect{0, 0, 0, 0};
    HMENU systemMenu = nullptr;
    int32_t captionHeight = 0;
    tarnwell::IntRect skinSlices[4][3] = {};
    MyButton buttons[3];
    int32_t grabX = 0;
    int32_t grabY = 0;
    bool dragging = false;
    wchar_t title[257] = {};
    // The look the frame shows (glass/FrameLook.h): the active one unless its
    // creator, who follows the foreground window, says otherwise.
    bool active = true;
    uint32_t edgesComposed = 0;  // compositions of an edge picture
    // Per capture bitmap, the last refresh's screen copy, caption, mode and
    // glass: a refresh that copies the same finds its glass already made.
    tarnwell::GlassMemo lastPass[4];
    uint32_t glassMade = 0;  // refreshes that made the glass
    uint32_t glassKept = 0;  // refreshes that found it already made
    // Whether the next refresh pass must look at the screen behind the title
    // area; the pass leaves the glass as it is otherwise.
    tarnwell::GlassWatch glassWatch;
    uint32_t screenCopies = 0;    // looks at the screen behind the title area
    RECT lookedAt{0, 0, 0, 0};    // the title panel's rectangle at the last look

    // Capacity, in UTF-16 code units, of every copy of the caption into title.
    static constexpr int kTitleCapacity = 257;

private:
    void release();
    void placeTitlePanel();
    void drawCaption(vcl::TBitmap& surface);
    void drawIcon(vcl::TBitmap& surface);
    void resizeFrom(int edge, int X, int Y);
    void moveTarget(int X, int Y);
    void dragStep(int edge, int X, int Y);
    bool frameBehindTarget();
    void holdBackStep(int edge, int X, int Y);
    void forgetHeldBackStep();
    void showWindowMenu(int X, int Y);
    void buttonAction(int index);
    // Measures the target (line, border, maximised, monitor) at windowRect and
    // lays the frame out from it.
    void measure();
    // The target as last measured, and every frame window's place for it.
    tarnwell::TargetShape shape_{};
    tarnwell::FrameLayout layout_{};
    // Rows the caption, its glow and the icon are drawn higher than their
    // places in the geometry (captionLift), and the caption font's height it
    // comes from, measured once.
    int32_t captionLift_ = 0;
    int32_t captionTextRows_ = 0;
    // The maximise button shows the restore face (Restore.tmg read into it).
    bool restoreFace_ = false;
    void followPlacementFace();
    vcl::UniqueMenu ownMenu_;  // the menu the frame built for itself, when the target's could not be had
    // The newest drag move the throttle dropped since the last handled one:
    // the drag still owes the target this step. The pointer's place in screen
    // coordinates.
    bool stepHeldBack_ = false;
    int heldBackEdge_ = -1;
    POINT heldBack_{0, 0};
    vcl::UniqueIcon fileIcon_;   // the target's program-file icon, when its own cannot be read
    bool fileIconTried_ = false;
    bool iconQueryLate_ = false;  // the target let a request for its icon time out: not asked again
    RECT glassShownAt_{0, 0, 0, 0};  // the title panel's rectangle when the glass was last painted
};

// Program-wide state shared by all frames.
// The title glass (TitleGlass_win.cpp): a refresh under way, and the row
// table of the blur.
extern bool refreshBusy;
extern uint32_t* blurRows[2048];
// Milliseconds, as GetTickCount counts them: the time of the glass's looks at
// the screen. A pointer, so that a test can run the passes on a clock of its own.
extern uint32_t (*glassClock)();
// The mouse handling (FrameMouse_win.cpp): the last drag move let through,
// and the caption buttons' states last painted.
extern uint32_t lastMoveTick;
extern int32_t lastButtonStates[3];
