// The glass frame of one decorated window: its six frame windows, the skin
// and the bitmaps they show, the caption buttons, the drag state and a copy of
// the window's caption.
//
// Its work is spread over files by job. A block of state that is a type of its
// own (EdgeLayout, Drag, TitleGlass, the panels) is written by its member functions alone
// and read elsewhere through a const accessor; each other block names the
// file that writes it. The files:
//   GlassFrame_win.cpp      building and destroying the frame, reading its skin, hiding it
//   EdgePainting_win.cpp   showing the frame, following the target, placing and composing the edges
//   TitleGlass_win.cpp     the caption copy and the title glass
//   FrameMouse_win.cpp     mouse input on the edges: the drag and the buttons' states
//   FrameCommands_win.cpp  what a button or the window menu asks of the target
//   FrameStyle_win.cpp     what the target's style allows its frame
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "glass/CaptionButtonTable.h"
#include "glass/CaptionButtons.h"
#include "glass/FrameGeometry.h"
#include "glass/GlassLayer.h"
#include "glass/GlassMemo.h"
#include "glass/GlassRecovery.h"
#include "glass/GlassWatch.h"
#include "glass/FramePanel.h"
#include "glass/RenderMode.h"
#include "glass/TargetCalls.h"
#include "glass/WindowStyle.h"
#include "ui/Graphics.h"

namespace tarnwell {
inline IntRect toIntRect(const RECT& r) { return IntRect{r.left, r.top, r.right, r.bottom}; }

// A skin file's path: the skins lie in LIB under the working folder.
std::wstring skinFile(const wchar_t* name);

class GlassFrame {
public:
    class CaptionButton {
    public:
        std::unique_ptr<vcl::TBitmap> image = std::make_unique<vcl::TBitmap>();  // sprite strip: normal, hot, pressed side by side
        int32_t offsetX = 0;
        int32_t offsetY = 0;
        int32_t width = 0;
        int32_t height = 0;
        // The right end and the top of the top edge picture in the top edge
        // window's coordinates, where the buttons are placed and hit: the
        // picture's width and 0, unless a maximised frame shows it cut.
        int32_t left = 0;
        int32_t top = 0;
        tarnwell::ButtonState state = tarnwell::ButtonNormal;
        // Whether the target's style shows the button, and lets it work
        // (FrameStyle_win.cpp).
        bool shown = true;
        bool enabled = true;

        // The fixed part of the record, as the geometry takes it.
        tarnwell::ButtonShape shape() const { return {offsetX, offsetY, width, height}; }
    };

    // Capacity, in UTF-16 code units, of every copy of the caption into title.
    static constexpr int kTitleCapacity = 257;

    // The target's rectangle as the frame last followed it, the caption height
    // laid out for it, and two counts (EdgePainting_win.cpp; a drag that moves
    // the target follows it too, FrameMouse_win.cpp).
    class EdgeLayout {
    public:
        const RECT& windowRect() const { return windowRect_; }
        int32_t captionHeight() const { return captionHeight_; }
        uint32_t edgesComposed() const { return edgesComposed_; }  // compositions of an edge picture
        // Measurements of the target (line, border, placement, monitor).
        uint32_t targetMeasures() const { return targetMeasures_; }

        // The frame follows the target at now; true when that differs from
        // the rectangle it followed before.
        bool follow(const RECT& now)
        {
            const bool moved = std::memcmp(&now, &windowRect_, sizeof(RECT)) != 0;
            windowRect_ = now;
            return moved;
        }
        void laidOut(int32_t captionHeight) { captionHeight_ = captionHeight; }
        void composed() { ++edgesComposed_; }
        // Counted by the questions that measure the target too, which change
        // nothing of the frame.
        void measured() const { ++targetMeasures_; }

    private:
        RECT windowRect_{0, 0, 0, 0};
        int32_t captionHeight_ = 0;
        uint32_t edgesComposed_ = 0;
        mutable uint32_t targetMeasures_ = 0;
    };

    // A drag under way on an edge window, and where in its edge window the
    // pointer took hold (FrameMouse_win.cpp).
    class Drag {
    public:
        bool dragging() const { return dragging_; }
        int32_t grabX() const { return grabX_; }
        int32_t grabY() const { return grabY_; }

        // A press at (X, Y) of the edge window: where a drag, if one begins,
        // takes hold.
        void grab(int32_t X, int32_t Y)
        {
            grabX_ = X;
            grabY_ = Y;
        }
        void begin() { dragging_ = true; }
        void end() { dragging_ = false; }

    private:
        int32_t grabX_ = 0;
        int32_t grabY_ = 0;
        bool dragging_ = false;
    };

    // The title glass and the caption it carries (TitleGlass_win.cpp): its
    // bitmap, what its last pass was made from, the level of its screen copy,
    // and counts. A drag that moves or sizes the top lowers the level
    // (FrameMouse_win.cpp).
    class TitleGlass {
    public:
        TitleGlass();

        // The glass's bitmap: the bitmap is the frame's for its life, its
        // pixels the picture the title panel shows.
        vcl::TBitmap& capture() const { return *capture_; }
        // The target's caption, as readTitle last found it.
        const wchar_t* title() const { return title_; }
        // 2 once a refresh has copied the screen, 0 again when a drag moves
        // or sizes the top: a glass from a fresh copy takes its mode's blurs
        // (glass/RenderMode.h), any other a single blur.
        int32_t captureLevel() const { return captureLevel_; }
        // The last refresh's screen copy, caption, mode and glass: a refresh
        // that copies the same finds its glass already made.
        const tarnwell::GlassMemo& lastPass() const { return lastPass_; }
        tarnwell::GlassMemo& lastPass() { return lastPass_; }
        // Where a screen copy shows the frame's own windows: what the glass
        // knows of its title area, to recover what lies behind it.
        const tarnwell::GlassRecovery& recovery() const { return recovery_; }
        tarnwell::GlassRecovery& recovery() { return recovery_; }
        uint32_t glassMade() const { return glassMade_; }        // refreshes that made the glass
        uint32_t glassKept() const { return glassKept_; }        // refreshes that found it already made
        uint32_t screenCopies() const { return screenCopies_; }  // looks at the screen behind the title area
        const RECT& lookedAt() const { return lookedAt_; }       // the title panel's rectangle at the last look

        // Copies now into the caption; false, and nothing copied, when it is
        // the same.
        bool takeTitle(const wchar_t* now);
        // A refresh copies the screen behind area.
        void copied(const RECT& area)
        {
            captureLevel_ = 2;
            lookedAt_ = area;
            ++screenCopies_;
        }
        void topMoved() { captureLevel_ = 0; }
        void made() { ++glassMade_; }
        void kept() { ++glassKept_; }

    private:
        std::unique_ptr<vcl::TBitmap> capture_;
        wchar_t title_[kTitleCapacity] = {};
        int32_t captureLevel_ = 0;
        tarnwell::GlassMemo lastPass_;
        tarnwell::GlassRecovery recovery_;
        uint32_t glassMade_ = 0;
        uint32_t glassKept_ = 0;
        uint32_t screenCopies_ = 0;
        RECT lookedAt_{0, 0, 0, 0};
    };

    // Builds the frame's panels: windows of owner's (the control window)
    // until showFrame detaches them, objects of the frame's alone (no
    // components of owner). Raises the bitmap reader's error when a button
    // sprite cannot be read; whatever was built by then goes with its members,
    // and no request reaches a target (none is set yet).
    explicit GlassFrame(vcl::TWinControl* owner);
    // Gives the target its caption back before any frame window goes, and
    // asks it to repaint once they all have. A frame goes before its owner.
    ~GlassFrame();
    GlassFrame(const GlassFrame&) = delete;
    GlassFrame& operator=(const GlassFrame&) = delete;

    // While one lives, the edges painted measure the target once for each
    // rectangle they find it at, not once an edge: what is painted edge after
    // edge in one go (the whole frame, or the edges of a resize) takes one
    // measurement. A window reports a change of its lines (a new style, a
    // maximise that keeps its rectangle) by a message of its own, whose
    // paint measures anew.
    class MeasureOnce {
    public:
        explicit MeasureOnce(GlassFrame& glass);
        ~MeasureOnce();
        MeasureOnce(const MeasureOnce&) = delete;
        MeasureOnce& operator=(const MeasureOnce&) = delete;

    private:
        GlassFrame& glass_;
    };

    void loadSkin();
    void showFrame();
    // Takes every frame window off the screen; the frame stays as it is otherwise.
    void hide();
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
    // Copies the target's caption into title when it changed, and marks the
    // glass, which carries it, for a new look.
    void readTitle();
    void drawCaptionButtons(vcl::TBitmap& surface);
    void refreshGlass();
    void drawGlowTitle(vcl::TBitmap& bitmap, int x, int y, int width, int height);
    static void blurGlass(vcl::TBitmap& bitmap, int left, int top, int width, int height);

    void edgeMouseMove(vcl::TObject* sender, vcl::TShiftState shift, int X, int Y);
    void edgeMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int X, int Y);
    void edgeMouseUp(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int X, int Y);
    // The pointer has rested on a held drag since a move the throttle dropped.
    void edgeRestTimer(vcl::TObject* sender, UINT_PTR timer);
    // A drag whose button went up where the frame did not see it (another
    // window took the capture, and the release with it) ends here: later
    // moves of the pointer move nothing.
    void endDrag();

    // --- Given by the frame manager (tracking/FrameManager_win.cpp) once the
    // frame is built: the window it decorates, that window's own window menu,
    // and the look to show first.
    HWND target = nullptr;
    HMENU systemMenu = nullptr;  // replaced by a menu of the frame's own when null (FrameCommands_win.cpp)
    // The look the frame shows (glass/FrameLook.h): the active one unless its
    // creator, who follows the foreground window, says otherwise (setActive).
    bool active = true;

    // --- Built with the frame (GlassFrame_win.cpp), the skin read by loadSkin:
    // the frame windows and the pictures they are made of.
    vcl::TWinControl* const owner;
    FramePanel* edgePanel(int edge) const { return panels_.edges[edge].get(); }
    FramePanel* titlePanel() const { return panels_.title.get(); }
    FramePanel* buttonPanel() const { return panels_.glow.get(); }  // the glow of a hot caption button
    std::unique_ptr<vcl::TBitmap> skin[4];
    std::unique_ptr<vcl::TBitmap> overlay[kButtonCount];  // the buttons' glows
    std::unique_ptr<vcl::TBitmap> compose;     // an edge's picture (EdgePainting_win.cpp draws it)
    tarnwell::IntRect skinSlices[4][3] = {};
    // Sprites and shapes read with the frame; the maximise sprite follows the
    // window's placement (EdgePainting_win.cpp, FrameCommands_win.cpp). The
    // edge painting writes each button's base, the mouse handling its state,
    // the style's reading whether it is shown and enabled (FrameStyle_win.cpp).
    using Buttons = CaptionButton[kButtonCount];
    const Buttons& buttons() const { return buttons_; }

    // --- The state of the edge painting, the mouse handling and the title
    // glass, to read.
    const EdgeLayout& edgeLayout() const { return edgeLayout_; }
    const Drag& drag() const { return drag_; }
    const TitleGlass& titleGlass() const { return titleGlass_; }

    // Whether the next refresh pass must look at the screen behind the title
    // area; the pass leaves the glass as it is otherwise. The manager marks it
    // for the screen's changes it hears of, and reads where the last look was
    // (titleGlass().lookedAt()).
    tarnwell::GlassWatch glassWatch;

private:
    // The six frame windows, owned here alone. They go in the order the
    // destructor names.
    struct Panels {
        std::unique_ptr<FramePanel> edges[4];
        std::unique_ptr<FramePanel> title;
        std::unique_ptr<FramePanel> glow;
    } panels_;
    // The six frame windows in this order: the four edges by index, the title
    // panel, the glow.
    std::array<FramePanel*, 6> panels() const;

    EdgeLayout edgeLayout_;
    Drag drag_;
    TitleGlass titleGlass_;
    Buttons buttons_;

    // Puts a frame in a state a test needs and the frame's own work does not
    // give it at will (a caption no window has, three buttons pressed at
    // once); tests/win/support/GlassFrameTestApi.h.
    friend struct GlassFrameTestApi;

    // --- Edge painting (EdgePainting_win.cpp).
    // Follows the target with the frame window of one edge: reads the target's
    // rectangle into windowRect, cuts its caption again when that differs from
    // the one last followed, measures the target there and places the edge
    // window (hidden where the layout has no such edge), with the top edge the
    // title panel directly below it. False when the edge is left with nothing
    // to compose: the target is gone, or the layout has no such edge.
    //
    // The frame follows the rectangle the target has, never one asked of it:
    // a request to move or size the target is asynchronous (the target may
    // not answer, and the program must not wait on it; tarnwell::placeTarget),
    // and where the target stands once the request returns differs. Under
    // Wine the request has been carried out, and the target's position
    // report, handled inside the request's closing wait, has already followed
    // it with the frame. On Windows the request is still queued: the target
    // has its old rectangle, around which the frame already stands, and its
    // report follows it once it has moved. Either way a drag step that placed,
    // cut or composed after its request would work for the old size, or do the
    // report's work a second time; so a drag step follows the target only when
    // the frame is out of place (!framePlaced(): its report was lost).
    bool followTarget(int edge);
    void placeTitlePanel();
    void drawCaption(vcl::TBitmap& surface);
    // Where the caption ends on a top edge picture surfaceWidth wide.
    int captionEnd(int surfaceWidth) const;
    void drawIcon(vcl::TBitmap& surface);
    // Measures the target (line, border, maximised, monitor) at windowRect and
    // lays the frame out from it.
    void measure();
    // Whether every frame window stands where the target's rectangle puts it,
    // measured anew only when the rectangle is not the one last measured: a
    // drag step asks it after every request.
    bool placedAsFollowed() const;
    bool placedFor(const tarnwell::FrameLayout& layout) const;
    // MeasureOnce: how many are alive, and whether the target has been
    // measured at windowRect since the first of them began.
    int measureOnces_ = 0;
    bool measuredOnce_ = false;
    // The lines the target's caption was last cut at (with the rectangle in
    // windowRect): a change of either cuts it again.
    struct CutLines {
        int32_t line = -1, border = -1;
        bool maximised = false;
        bool operator==(const CutLines& o) const
        {
            return line == o.line && border == o.border && maximised == o.maximised;
        }
    } cutLines_;
    void followPlacementFace();
    // Reads the faces of the buttons whose face follows the window's
    // placement (the maximise button's restore face) as restoreFace_ says.
    void loadPlacementFaces();
    // The target as last measured, and every frame window's place for it.
    tarnwell::TargetShape shape_{};
    tarnwell::FrameLayout layout_{};
    // Rows the caption, its glow and the icon are drawn higher than their
    // places in the geometry (captionLift), and the caption font's height it
    // comes from, measured once.
    int32_t captionLift_ = 0;
    int32_t captionTextRows_ = 0;
    // The buttons show their maximised faces (the maximise button's
    // Restore.tmg read into it);
    // also set by the maximise button's action (FrameCommands_win.cpp).
    bool restoreFace_ = false;
    // What the search for the target's icon has learnt of it (glass/TargetCalls.h).
    tarnwell::IconHunt iconHunt_;

    // --- Mouse handling (FrameMouse_win.cpp).
    void resizeFrom(int edge, int X, int Y);
    void moveTarget(int X, int Y);
    void dragStep(int edge, int X, int Y);
    void holdBackStep(int edge, int X, int Y);
    void forgetHeldBackStep();
    // The newest drag move the throttle dropped since the last handled one:
    // the drag still owes the target this step.
    struct HeldBackStep {
        bool held = false;
        int edge = -1;
        POINT at{0, 0};  // the pointer's place in screen coordinates
    } heldBack_;

    // --- What the target's style allows (FrameStyle_win.cpp): read again
    // at every composition of the top edge and before every command.
    void followStyle();
    // A click on the frame of a target that a modal dialog of its own has
    // disabled: the dialog comes to the front, and the click does nothing
    // else. False when the target takes input.
    bool deferToPopup();
    tarnwell::WindowAbilities abilities_ = tarnwell::abilitiesOf(0x00CF0000, 0, false);

    // --- Commands to the target (FrameCommands_win.cpp).
    void showWindowMenu(int X, int Y);
    void buttonAction(int index);
    // The menu the frame built for itself, when the target's could not be
    // had; the target's own window menu stays with the target.
    vcl::UniqueMenu ownMenu_;

    // --- Title glass (TitleGlass_win.cpp).
    RECT glassShownAt_{0, 0, 0, 0};  // the title panel's rectangle when the glass was last painted
    // Sets the title panel's layered opacity for the look and the way the
    // glass is made (shownGlassOpacity), when it differs from the one set,
    // or always.
    void showGlassOpacity(bool always = false);
    uint8_t glassOpacity_ = 0;  // the title panel's layered opacity as last set (0: not yet)
    // The screen-copy decision (glass/ScreenCopyCheck.h) and the opacity the
    // glass was last made under: a glass made under others is made anew.
    uint32_t glassDecision_ = 0;
    uint8_t glassMadeAt_ = 0;
    // What the glass recovers from a copy: the frame's layers over the title
    // area and the windows above it, read when the glass is made anew.
    void readWhatCovers(const RECT& area);
    std::vector<uint32_t> behind_;      // what lies behind the title area, as last recovered
    std::vector<uint32_t> panelGlass_;  // the panel's pixels as the glass shows them
    // The top edge's picture as last shown (EdgePainting_win.cpp), where the
    // glass recovers: its pixels, the edge window's place, the point of the
    // picture it begins to show, and its constant opacity.
    struct TopCover {
        std::vector<uint32_t> pixels;
        int32_t width = 0, height = 0;
        tarnwell::Placement window{0, 0, 0, 0};
        tarnwell::Origin from{0, 0};
        uint8_t opacity = 255;
    } topCover_;
};

}  // namespace tarnwell
