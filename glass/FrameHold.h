// Frames are destroyed in response to window events, and window events arrive
// nested inside almost any call to another window. Code that is working with
// frames holds them: while any hold exists, a frame that is to go is only
// marked, and the frame manager destroys it once no hold is left.
#pragma once

extern int frameHolds;

struct FrameHold {
    FrameHold() { ++frameHolds; }
    ~FrameHold() { --frameHolds; }
    FrameHold(const FrameHold&) = delete;
    FrameHold& operator=(const FrameHold&) = delete;
};
