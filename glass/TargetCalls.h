// Calls that reach a decorated window, which belongs to another process. They
// are made here, in one place, so that how the program waits on that window
// is decided once: never for longer than a short bound, and not at all once
// the system counts the window as hung. A Notepad that stops answering must
// not stop the program, and through the hook (every window of the desktop
// waits for the control window while it reports an event) the desktop.
//
// Every wait here still handles the messages sent to the program's thread
// meanwhile: the window events that a request causes arrive during it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/Handles.h"

namespace tarnwell {

// Longest wait for the target's thread to take one request. An idle window
// answers in well under a millisecond; one that has not answered in a second
// is busy or stopped, and the program goes on without it.
constexpr UINT kTargetWaitMs = 1000;
// The target's icon only decorates the title: asked for briefly.
constexpr UINT kIconWaitMs = 200;

// Sends a message and waits until the target's thread has handled it, within
// the bound. False when the target did not take it in time (the system then
// drops it unhandled) or is gone. A target that let one request time out is
// not waited on again until it has answered: until then every call here
// returns at once, as if its bound had run out. *result gets the answer when given.
bool sendToTarget(HWND target, UINT msg, WPARAM wParam, LPARAM lParam, DWORD_PTR* result = nullptr);

// WM_FRAME_CLIP with the given request, wParam the target itself. A window
// must end with the request sent to it last, also when it stops answering for
// a while: a request it does not take in time is queued again without waiting
// and is carried out, after anything sent to it before, once it answers.
void sendClip(HWND target, intptr_t request);
// Once the program has begun to give captions back, CLIP_CAPTION requests are
// dropped: a cut made after a window's caption was given back would stay once
// the hook is gone. Cleared when a frame manager starts.
void stopClipping(bool stopped);

// Whether the target's thread takes a message within the bound.
bool targetAnswers(HWND target);

// SetWindowPos on the target (no z-order, so no window to insert after) when
// it answers, handed over without a wait, then a bounded wait on its thread.
// Whether the request has been carried out when this returns depends on the
// system: GlassFrame::followTarget says how the frame follows the target. False
// when the target does not answer: it is not moved and no request is left queued.
bool placeTarget(HWND target, int x, int y, int width, int height, UINT flags);
// ShowWindow on the target in the same way.
bool showTarget(HWND target, int command);
// A window-menu command, handed over as the target's own window menu hands it
// over: posted. Dropped when the target does not answer.
bool postSystemCommand(HWND target, UINT command);
// The target's icon of the given kind (WM_GETICON), or null. *answered tells
// whether the target answered in time (null then means it has no such icon).
HICON targetIcon(HWND target, WPARAM kind, bool* answered = nullptr);

// What the search for one window's icon has learnt of it, kept by the caller
// from one search to the next.
struct IconHunt {
    vcl::UniqueIcon fileIcon;    // the program file's icon, when the window's own cannot be read
    bool fileIconTried = false;
    bool queryLate = false;      // the window let a request for its icon time out: not asked again
};
// The window's icon, still owned by the window or by hunt: its own (WM_GETICON,
// small first), its class's, or, when what the window says cannot be read,
// its program file's. Null when it has none.
HICON windowIcon(HWND target, IconHunt& hunt);

// Full path of the program file of the process that owns the window; false
// when the process cannot be opened or its path read.
bool windowProgramPath(HWND window, HINSTANCE module, wchar_t* buffer, DWORD capacity);

}  // namespace tarnwell
