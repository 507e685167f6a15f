// The frame manager: decides which windows get a glass frame, keeps the list
// of frames (newest first), routes window events and refresh passes to them
// and removes frames whose windows have gone or been hidden.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "glass/GlassWatch.h"
#include "tracking/FrameSettings.h"
#include "ui/Controls.h"

class FireGlass;

struct FrameNode {
    std::unique_ptr<FireGlass> glass;
    FrameNode* next = nullptr;   // towards older frames
    FrameNode* prev = nullptr;   // towards newer frames; null at the head
    bool doomed = false;         // removal deferred until no walk holds the node
};

class QuorvaneWM {
public:
    // form: the control window; owner of every frame's panels, and its caption
    // carries the status line. settings: which programs' windows are framed
    // (tracking/FrameSettings.h); the defaults frame Notepad's.
    explicit QuorvaneWM(vcl::TWinControl* form, tarnwell::FrameSettings settings = {});
    // Releases only the manager's own record: frames go with destroyAllFrames.
    ~QuorvaneWM();

    void handleWindowEvent(HWND window, int32_t code);
    bool addFrame(HWND window);
    FireGlass* findFrame(HWND window);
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
    static bool windowImagePath(HWND window, wchar_t* buffer, DWORD capacity);
    // Whether the settings choose the shown window for a frame; path holds
    // its root owner's program path.
    bool chosen(HWND window, const wchar_t* path) const;
    // Deletes the manager (only its own record, as delete does) at once when no
    // walk holds its list, otherwise when the last hold ends: the shutdown can
    // run inside a walk, from a message box shown there. The caller lets go of
    // the pointer first.
    static void dispose(QuorvaneWM* manager);

    int32_t frameCount = 0;
    FrameNode* frames = nullptr;

private:
    // A walk of the list holds the frames (FrameHold): removals meanwhile only
    // mark nodes, and the walk that ends the last hold frees them.
    struct WalkGuard {
        explicit WalkGuard(QuorvaneWM& m);
        ~WalkGuard();
        QuorvaneWM& manager;
    };
    void removeNode(FrameNode* node);
    void sweep();
    bool anyDoomed() const;
    // The status line: asked for whenever the number of frames changes, and
    // by every updateFrames; written when the number differs from the one shown.
    void showCount();
    void decorate(HWND window);
    void handleOne(HWND window, int32_t code, bool late);
    // Marks the frames whose glass the reported event may have made out of date.
    void noteScreenChange(HWND window, int32_t code);
    void rememberMissed(HWND window, int32_t code);
    HWND frontWindow();

    // A report that arrived while another was being handled, handled after it.
    struct MissedEvent {
        HWND window;
        int32_t code;
    };
    static constexpr size_t kMissedCapacity = 256;
    std::vector<MissedEvent> missed_;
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
    // Windows whose frame failed to build while they were shown: not tried
    // again until they have been seen hidden (or are gone). One show reports
    // "shown" twice, and the second try would only raise the same error again.
    std::vector<HWND> refused_;
};

// Program-wide state of the manager.
extern bool eventBusy;
extern int32_t refreshCount;
