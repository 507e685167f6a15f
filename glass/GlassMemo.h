// What the last title-glass pass of a frame was made from and what it made: a
// pass over the very same screen copy, caption and mode would make the same
// glass again, so it can be given back instead of being made anew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "glass/RenderMode.h"

namespace tarnwell {

// Whether count pixels at a and at b are all equal: an exact comparison with
// the last copy, which costs less than hashing the new one (docs/PERFORMANCE.md).
bool samePixels(const uint32_t* a, const uint32_t* b, size_t count);

class GlassMemo {
public:
    // copy holds width * rows pixels, row after row: the screen copy of a pass
    // before the caption and the blur touch it. True only when a glass is kept
    // for exactly this copy, size, caption and mode.
    bool sameInput(const uint32_t* copy, int width, int rows, const wchar_t* title, RenderMode mode) const;

    // Remembers what a pass starts from; the glass it makes follows with
    // keepGlass. Until then sameInput answers false.
    void keepInput(const uint32_t* copy, int width, int rows, const wchar_t* title, RenderMode mode);
    // The finished glass of the pass last given to keepInput, width * rows pixels.
    void keepGlass(const uint32_t* glass);
    // Writes the kept glass over width * rows pixels at into; false (and
    // nothing written) when no glass is kept.
    bool restoreGlass(uint32_t* into) const;

    // Whether a glass is kept for this size, caption and mode, whatever copy
    // it was made from.
    bool madeFor(int width, int rows, const wchar_t* title, RenderMode mode) const;
    // The copy that now stands for the kept glass (width * rows pixels of the
    // size kept): where the screen shows the glass itself, the copy of a
    // screen that shows the kept glass over the background it was made from.
    void replaceInput(const uint32_t* copy);

    // Nothing kept: the next pass is made in full.
    void forget();

private:
    std::vector<uint32_t> input_;
    std::vector<uint32_t> glass_;
    int width_ = 0;
    int rows_ = 0;
    RenderMode mode_ = RenderMode::Slow;  // read only once complete_
    std::wstring title_;
    bool complete_ = false;  // input_ and glass_ belong to one pass
};

}  // namespace tarnwell
