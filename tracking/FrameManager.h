// The frame manager: decides which windows get a glass frame, keeps the list
// of frames (newest first), routes window events and refresh passes to them
// and removes frames whose windows have gone or been hidden.
#pragma once

#include <windows.h>

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "glass/GlassWatch.h"
#include "hook/EventCodes.h"
#include "tracking/FrameSettings.h"
#include "ui/Controls.h"

namespace tarnwell {

class GlassFrame;

// One frame of the manager's list. A node keeps its place (and a walk's
// iterator to it stays good) until the manager frees it.
struct FrameNode {
    std::unique_ptr<GlassFrame> glass;
    bool doomed = false;  // removal deferred until no walk holds the node
};

class FrameManager {
public:
    // form: the control window; owner of every frame's panels, and its caption
    // carries the status line. settings: which programs' windows are framed
    // (tracking/FrameSettings.h); the defaults frame Notepad's.
    explicit FrameManager(vcl::TWinControl* form, tarnwell::FrameSettings settings = {});
    // Releases only the manager's own record: frames go with destroyAllFrames.
    ~FrameManager();

    // A report as WM_FRAME_EVENT carries it: wire the code's number. A
    // number that is no event code (from a foreign sender) is rejected: it
    // asks for nothing of its own, and is otherwise taken as every report is
    // (one about a window without a full caption, or not visible, prunes; the
    // reports remembered meanwhile and a change of the front are followed).
    void handleWindowEvent(HWND window, int32_t wire);
    void handleWindowEvent(HWND window, tarnwell::EventCode code)
    {
        handleWindowEvent(window, tarnwell::wireCode(code));
    }
    bool addFrame(HWND window);
    // Frames the windows already open that the rule chooses, as if each had
    // just been shown: restored, maximised and minimised ones, from the
    // bottom of the z-order up. Run once the hook is installed.
    void frameOpenWindows();
    GlassFrame* findFrame(HWND window);
    bool hasFrame(HWND window);
    void pruneFrames();
    void updateFrames(HWND window, bool full);
    void refreshAll();
    // Shows the frame of the foreground window active and the one that was
    // before inactive: two frames at most are composed anew, and none when
    // the foreground window is the one already followed.
    void followActive();
    void unclipAll();
    void destroyAllFrames();
#ifdef _WIN64
    // Whether 32-bit programs' windows are served by the 32-bit helper's
    // hooks (without it their captions cannot be cut, and they are not
    // framed).
    void serveOtherBitness(bool served) { otherBitnessServed_ = served; }
    // The helper is gone: the 32-bit windows get their captions back from
    // here, as their hooks went with it, and lose their frames.
    void otherBitnessLost();
#endif
    static bool windowImagePath(HWND window, wchar_t* buffer, DWORD capacity);
    // Whether the settings choose the shown window for a frame; path holds
    // its root owner's program path.
    bool chosen(HWND window, const wchar_t* path) const;
    // Deletes the manager (only its own record, as delete does) at once when no
    // walk holds its list, otherwise when the last hold ends: the shutdown can
    // run inside a walk, from a message box shown there. The caller lets go of
    // the pointer first.
    static void dispose(FrameManager* manager);

    // The frames, newest first. Removed nodes stay listed, doomed, while a
    // walk holds the list; a frame added meanwhile goes in front of every
    // walk's place.
    const std::list<FrameNode>& frames() const { return frames_; }
    // The frames not removed: the number the status line shows.
    int32_t frameCount() const;

    // Every this many refresh passes the newest frame re-reads its title and
    // repaints its top edge.
    static constexpr int32_t kTitlePassEvery = 5;

private:
    // A walk of the list holds the frames (FrameHold): removals meanwhile only
    // mark nodes, and the walk that ends the last hold frees them.
    struct WalkGuard {
        explicit WalkGuard(FrameManager& m);
        ~WalkGuard();
        FrameManager& manager;
    };
    void removeNode(FrameNode& node);
    void sweep();
    bool anyDoomed() const;
    // The status line: asked for whenever the number of frames changes, and
    // by every updateFrames; written when the number differs from the one shown.
    void showCount();
    void decorate(HWND window);
    void handleOne(HWND window, tarnwell::FrameStep step, bool late);
    // Marks the frames whose glass the reported event may have made out of date.
    void noteScreenChange(HWND window, const tarnwell::EventTraits& traits);
    void rememberMissed(HWND window, tarnwell::EventCode code);
    // The pass that ends a run of kTitlePassEvery counts re-reads the title.
    static bool titlePassDue(int32_t passes) { return passes >= kTitlePassEvery; }
    HWND frontWindow();

    // A report that arrived while another was being handled, handled after it.
    struct MissedEvent {
        HWND window;
        tarnwell::EventCode code;
    };
    static constexpr size_t kMissedCapacity = 256;
    std::vector<MissedEvent> missed_;
    std::list<FrameNode> frames_;
    // Where the windows that moved, appeared or went were at their last such
    // report: a move reaches a title area it leaves as well as one it enters.
    tarnwell::WindowPlaces windowPlaces_;

    vcl::TWinControl* form_;
    tarnwell::FrameSettings settings_;
    // The program path of a window shown, read for its test; emptied once the
    // frames are destroyed.
    std::vector<wchar_t> pathBuffer_;
    int32_t shownCount_ = -1;  // the number the status line shows; none yet
    bool switchingOff_ = false;  // set by unclipAll and destroyAllFrames: no new frames
    // The foreground window as last followed: a frame around it shows active.
    HWND front_ = nullptr;
    // An activation was reported, or a frame added, since the front was last
    // followed; it is followed once the event in hand and those that arrived
    // meanwhile are done.
    bool activationOwed_ = false;
    bool disposed_ = false;      // dispose was called while a walk held the list
#ifdef _WIN64
    bool otherBitnessServed_ = false;
#endif
    // Windows whose frame failed to build while they were shown: not tried
    // again until they have been seen hidden (or are gone). One show reports
    // "shown" twice, and the second try would only raise the same error again.
    std::vector<HWND> refused_;
    // Windows whose frame went when they lost what a frame needs (their
    // caption, above all): framed again at their next report with it.
    std::vector<HWND> unframed_;
};

// Program-wide state of the manager, in one object so that a test starts
// from the state the program starts with in one step.
struct ManagerState {
    // A report is being handled: one that arrives meanwhile is remembered,
    // not handled inside it.
    bool eventBusy = false;
    // Refresh passes since the last title pass (FrameManager::kTitlePassEvery).
    int32_t refreshCount = 0;

    void reset() { *this = ManagerState{}; }
};
extern ManagerState managerState;

}  // namespace tarnwell
