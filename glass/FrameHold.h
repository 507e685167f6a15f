// Frames are destroyed in response to window events, and window events arrive
// nested inside almost any call to another window. Code that is working with
// frames holds them: while any hold exists, a frame that is to go is only
// marked, and the frame manager destroys it once no hold is left.
#pragma once

namespace tarnwell {

// The holds on the frames, program-wide: one object, so that a test starts
// from none in one step.
struct FrameHolds {
    int count = 0;
    bool any() const { return count != 0; }
    void reset() { *this = FrameHolds{}; }
};
extern FrameHolds frameHolds;

struct FrameHold {
    FrameHold() { ++frameHolds.count; }
    ~FrameHold() { --frameHolds.count; }
    FrameHold(const FrameHold&) = delete;
    FrameHold& operator=(const FrameHold&) = delete;
};

}  // namespace tarnwell
