/*
 * One flag, complete_, ties a pass's pixels and settings to the glass made from them: keepInput
 * stores the input and clears it, keepGlass sets it, and lookups and restoreGlass refuse while it
 * is clear.
 */
#include "glass/GlassMemo.h"

#include <algorithm>
#include <cstring>

namespace tarnwell {

bool samePixels(const uint32_t* a, const uint32_t* b, size_t count)
{
    // An empty vector's data() may be null, which memcmp must not be given even for zero bytes.
    return count == 0 || std::memcmp(a, b, count * sizeof(uint32_t)) == 0;
}

namespace {
size_t pixelCount(int width, int rows)
{
    return (width > 0 && rows > 0) ? static_cast<size_t>(width) * static_cast<size_t>(rows) : 0;
}
}  // namespace

bool GlassMemo::madeFor(int width, int rows, const wchar_t* title, RenderMode mode) const
{
    if (!complete_ || width != width_ || rows != rows_ || mode != mode_) return false;
    return title_.compare(title ? title : L"") == 0;
}

bool GlassMemo::sameInput(const uint32_t* copy, int width, int rows, const wchar_t* title, RenderMode mode) const
{
    // madeFor goes first: with equal dimensions input_ holds exactly the pixels compared, so the
    // comparison stays inside it.
    return madeFor(width, rows, title, mode) && samePixels(copy, input_.data(), pixelCount(width, rows));
}

void GlassMemo::replaceInput(const uint32_t* copy)
{
    std::copy(copy, copy + input_.size(), input_.begin());
}

void GlassMemo::keepInput(const uint32_t* copy, int width, int rows, const wchar_t* title, RenderMode mode)
{
    const size_t n = pixelCount(width, rows);
    // assign reuses the storage once it is large enough: no allocation per pass.
    input_.assign(copy, copy + n);
    width_ = width;
    rows_ = rows;
    mode_ = mode;
    title_.assign(title ? title : L"");
    complete_ = false;
}

void GlassMemo::keepGlass(const uint32_t* glass)
{
    // The length comes from the last keepInput: after 200 by 30, glass must hold 6000 pixels.
    glass_.assign(glass, glass + input_.size());
    complete_ = true;
}

bool GlassMemo::restoreGlass(uint32_t* into) const
{
    if (!complete_) return false;
    std::copy(glass_.begin(), glass_.end(), into);
    return true;
}

void GlassMemo::forget()
{
    // The buffers keep their storage for the next pass.
    complete_ = false;
}

}  // namespace tarnwell
