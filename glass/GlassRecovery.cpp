#include "glass/GlassRecovery.h"

#include <algorithm>
#include <cstdlib>

namespace tarnwell {

namespace {

constexpr int64_t kFull = 255;
constexpr int64_t kFullSquared = kFull * kFull;

int64_t channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

// A solved channel can fall outside 0..255; unclamped, its bits would spill into the neighbouring
// channels once shifted.
uint32_t clampChannel(int64_t v) { return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255)); }

// Whether every colour channel of a lies within tolerance of b's.
bool channelsWithin(uint32_t a, uint32_t b, int64_t tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
    return true;
}

// num / den rounded to the nearest integer, halves away from zero; den > 0.
int64_t roundedQuotient(int64_t num, int64_t den)
{
    // Integer division truncates towards zero, so negatives are mirrored: -3 / 2 becomes -((6 + 2)
    // / 4) = -2.
    return num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den));
}

}  // namespace

uint32_t shownPixel(uint32_t behind, uint32_t glass, uint32_t glassOpacity, uint32_t cover)
{
    const int64_t a = glassOpacity, keep = kFull - channel(cover, 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Division waits until the end, so each channel is rounded once. With no cover, opacity
        // 128, glass 200 and background 100, under is 38300 and the result 150.
        const int64_t under = a * channel(glass, shift) + (kFull - a) * channel(behind, shift);
        out |= clampChannel(channel(cover, shift) + roundedQuotient(keep * under, kFullSquared)) << shift;
    }
    return out;
}

bool recoverable(uint32_t glassOpacity, uint32_t cover)
{
    // The cap keeps the unsigned subtraction from wrapping. With no cover, opacity 244 leaves 255
    // * 11 = 2805 and passes the limit of 2709; 245 leaves 2550 and fails.
    const uint32_t share = (255 - (cover >> 24)) * (255 - std::min<uint32_t>(glassOpacity, 255));
    return share >= kMinBehindShare;
}

uint32_t recoverBehind(uint32_t screen, uint32_t glass, uint32_t glassOpacity, uint32_t cover)
{
    // Besides rejecting poor pixels, this keeps share above zero, which roundedQuotient needs as
    // divisor.
    if (!recoverable(glassOpacity, cover)) return screen & 0x00FFFFFF;
    const int64_t a = glassOpacity, keep = kFull - channel(cover, 24);
    const int64_t share = keep * (kFull - a);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // shownPixel turned round: screen 150, no cover, opacity 128 and glass 200 give 3225750 /
        // 32385, which rounds to the background 100.
        const int64_t num = kFullSquared * (channel(screen, shift) - channel(cover, shift)) - keep * a * channel(glass, shift);
        out |= clampChannel(roundedQuotient(num, share)) << shift;
    }
    return out;
}

bool explained(uint32_t screen, uint32_t glass, uint32_t glassOpacity, uint32_t cover)
{
    const uint32_t darkest = shownPixel(0x000000, glass, glassOpacity, cover);
    const uint32_t lightest = shownPixel(0xFFFFFF, glass, glassOpacity, cover);
    for (int shift = 0; shift < 24; shift += 8) {
        const int64_t v = channel(screen, shift);
        if (v < channel(darkest, shift) - kShownTolerance || v > channel(lightest, shift) + kShownTolerance)
            return false;
    }
    return true;
}

uint32_t precompensate(uint32_t intended, uint32_t behind, uint32_t lookOpacity, uint32_t glassOpacity)
{
    if (glassOpacity == 0) return intended & 0x00FFFFFF;
    const int64_t look = lookOpacity, a = glassOpacity;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // At look opacity 255, glass opacity 128, intended 150 and background 100 this is 25550 /
        // 128, so 200; shownPixel blends that back to 150.
        const int64_t num = look * channel(intended, shift) - (look - a) * channel(behind, shift);
        out |= clampChannel(roundedQuotient(num, a)) << shift;
    }
    return out;
}

void GlassRecovery::resize(int width, int rows, int glassRows)
{
    width = std::max(width, 0);
    rows = std::max(rows, 0);
    glassRows = std::clamp(glassRows, 0, rows);
    if (width == width_ && rows == rows_ && glassRows == glassRows_) return;
    width_ = width;
    rows_ = rows;
    glassRows_ = glassRows;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(rows);
    cover_.assign(n, 0);
    hidden_.assign(n, 0);
    held_.assign(n, 0);
    heldCopy_.assign(n, 0);
    forget();
}

bool GlassRecovery::carry(int dx, int dy, int width, int rows, int glassRows, uint32_t* behind)
{
    if (!newest_.known || width_ <= 0 || rows_ <= 0) return false;
    const int oldWidth = width_, oldRows = rows_, oldGlassRows = std::max(glassRows_, 1);
    const std::vector<uint32_t> old = newest_.behind;
    for (int y = 0; y < rows; ++y) {
        // The rows below the panel show the window's own top, which moves
        // with it; what lies behind the glass is taken from the old glass
        // rows only, never from the window's top the old area reached down to.
        const int fromY = y >= glassRows ? std::clamp(oldGlassRows + (y - glassRows), 0, oldRows - 1)
                                         : std::clamp(y + dy, 0, oldGlassRows - 1);
        for (int x = 0; x < width; ++x) {
            const int fromX = std::clamp(x + dx, 0, oldWidth - 1);
            behind[static_cast<size_t>(y) * width + x] = old[static_cast<size_t>(fromY) * oldWidth + fromX];
        }
    }
    resize(width, rows, glassRows);
    forget();
    return true;
}

void GlassRecovery::forget()
{
    newest_.known = false;
    before_.known = false;
    fresh_ = false;
    waited_ = 0;
    lastCopy_.clear();
    std::fill(held_.begin(), held_.end(), 0);
    solving_.clear();
    solvedFrom_.clear();
}

bool GlassRecovery::stillHeld(int i, uint32_t copied) const
{
    return channelsWithin(copied, heldCopy_[i], kHeldTolerance);
}

bool GlassRecovery::fellShort(uint32_t from, uint32_t now, uint32_t predicted) const
{
    bool moved = false;
    for (int shift = 0; shift < 24; shift += 8) {
        const int64_t want = channel(predicted, shift) - channel(from, shift);
        const int64_t got = channel(now, shift) - channel(from, shift);
        if (std::abs(want) <= 2 * kShownTolerance) {
            // Where the glass hardly changed the screen may not either.
            if (std::abs(got) > 2 * kShownTolerance) return false;
            continue;
        }
        const int64_t toward = want > 0 ? got : -got;
        if (toward < -kShownTolerance || toward > std::abs(want) - kShownTolerance) return false;
        moved = true;
    }
    return moved;
}

bool GlassRecovery::backBefore(int i, uint32_t copied, uint32_t glass, uint32_t opacity) const
{
    return before_.known &&
           channelsWithin(copied, shownPixel(before_.behind[i], glass, opacity, cover_[i]), kShownTolerance);
}

uint32_t GlassRecovery::behindOf(int i, int y, uint32_t copied, const Shown& s)
{
    const uint32_t glass = glassAt(s, i, y), opacity = opacityAt(s, y);
    if (held_[i]) {
        if (stillHeld(i, copied)) return newest_.behind[i];
        held_[i] = 0;  // the layer went, or something behind changed
    }
    // Only a copy that has not shown the newest glass yet answers it: once
    // one has, a copy that moves was moved by something behind the glass.
    // And a change behind that turns back the way the last one came (a
    // window behind the title closed again) moves every channel part of the
    // way back, as a layer dimming the glass would: a copy that shows the
    // newest glass over the background the glass before was made from is
    // that background back.
    const bool shortOfNewest = fresh_ && &s == &newest_ && solvedFrom_.size() == static_cast<size_t>(width_) * rows_ &&
                               fellShort(solvedFrom_[i], copied,
                                         shownPixel(newest_.behind[i], glass, opacity, cover_[i])) &&
                               !backBefore(i, copied, glass, opacity);
    if (!shortOfNewest && explained(copied, glass, opacity, cover_[i]))
        return recoverBehind(copied, glass, opacity, cover_[i]);
    held_[i] = 1;
    heldCopy_[i] = copied;
    return newest_.behind[i];
}

bool GlassRecovery::readyToSolve(const uint32_t* copy)
{
    const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(rows_);
    const bool held = lastCopy_.size() == n && std::equal(copy, copy + n, lastCopy_.begin());
    lastCopy_.assign(copy, copy + n);
    copyStill_ = held;
    if (!fresh_ || held || ++waited_ > kWaitLooks) {
        waited_ = 0;
        return true;
    }
    return false;
}

bool GlassRecovery::readable(int i, int y, uint32_t opacity) const
{
    (void)y;
    return !hidden_[i] && recoverable(opacity, cover_[i]);
}

bool GlassRecovery::matches(const Shown& s, const uint32_t* copy, int i, int y) const
{
    // A held pixel shows what it showed when it was held, or something changed.
    if (held_[i]) return stillHeld(i, copy[i]);
    return channelsWithin(copy[i], shownPixel(s.behind[i], glassAt(s, i, y), opacityAt(s, y), cover_[i]),
                          kShownTolerance);
}

GlassRecovery::Seen GlassRecovery::compare(const uint32_t* copy) const
{
    if (!newest_.known) return Seen::Changed;
    // Rounded down: 400 x 30 pixels allow 23 outliers, and an area under 512 pixels allows none.
    const int allowed = width_ * rows_ / kShownOutlierShare;
    auto showsAll = [&](const Shown& s) {
        int off = 0;
        for (int y = 0, i = 0; y < rows_; ++y)
            for (int x = 0; x < width_; ++x, ++i)
                if (readable(i, y, opacityAt(s, y)) && !matches(s, copy, i, y) && ++off > allowed)
                    return false;
        return true;
    };
    if (showsAll(newest_)) return Seen::Newest;
    if (before_.known && showsAll(before_)) return Seen::Earlier;
    return Seen::Changed;
}

void GlassRecovery::recover(const uint32_t* copy, uint32_t* behind)
{
    const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(rows_);
    if (!newest_.known) {
        solving_.clear();
        // The glass the panel shows is not known yet: the copy as it is, once.
        for (size_t i = 0; i < n; ++i) behind[i] = copy[i] & 0x00FFFFFF;
        return;
    }
    // How the screen answers the glass made now tells of a layer over it
    // only if nothing behind moved meanwhile: a copy of a screen that did not
    // hold still says the screen is changing, and the look after it is no
    // measure of the glass.
    if (copyStill_) solving_.assign(copy, copy + n);
    else solving_.clear();
    copyStill_ = true;
    // Which pixels tell what lies behind them; the others are filled below.
    std::vector<uint8_t> told(n, 0);
    std::vector<uint8_t> rowTold(static_cast<size_t>(rows_), 0);
    bool anyTold = false;
    for (int y = 0, i = 0; y < rows_; ++y)
        for (int x = 0; x < width_; ++x, ++i) {
            if (y >= glassRows_) {
                // Below the panel no glass lies over the copy.
                behind[i] = copy[i] & 0x00FFFFFF;
                told[i] = 1;
                rowTold[y] = 1;
                anyTold = true;
                continue;
            }
            // The compositor draws a new glass a little after it is painted:
            // a pixel that still shows the glass before is solved with that one.
            const Shown& s = before_.known && !matches(newest_, copy, i, y) && matches(before_, copy, i, y)
                                 ? before_
                                 : newest_;
            if (!readable(i, y, opacityAt(s, y))) continue;
            behind[i] = behindOf(i, y, copy[i], s);
            told[i] = 1;
            rowTold[y] = 1;
            anyTold = true;
        }
    if (!anyTold) {
        for (size_t i = 0; i < n; ++i) behind[i] = newest_.behind[i];
        return;
    }
    // Along each row: the nearer recovered pixel, left or right.
    for (int y = 0; y < rows_; ++y) {
        if (!rowTold[y]) continue;
        const size_t row = static_cast<size_t>(y) * width_;
        int last = -1;  // the last recovered column to the left
        for (int x = 0; x < width_; ++x) {
            if (told[row + x]) {
                // Fill the run between last and x, each from its nearer end.
                for (int f = last + 1; f < x; ++f)
                    behind[row + f] = (last >= 0 && f - last <= x - f) ? behind[row + last] : behind[row + x];
                last = x;
            }
        }
        for (int f = last + 1; f < width_; ++f) behind[row + f] = behind[row + last];
    }
    // Rows with nothing recovered: the nearest row above that has, else below.
    for (int y = 0; y < rows_; ++y) {
        if (rowTold[y]) continue;
        int from = -1;
        for (int d = 1; d < rows_ && from < 0; ++d) {
            if (y - d >= 0 && rowTold[y - d]) from = y - d;
            else if (y + d < rows_ && rowTold[y + d]) from = y + d;
        }
        std::copy_n(behind + static_cast<size_t>(from) * width_, width_, behind + static_cast<size_t>(y) * width_);
    }
}

void GlassRecovery::shown(const uint32_t* panelGlass, uint32_t glassOpacity, const uint32_t* behind)
{
    std::swap(before_, newest_);
    const size_t glassPixels = static_cast<size_t>(width_) * static_cast<size_t>(glassRows_);
    const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(rows_);
    newest_.glass.assign(panelGlass, panelGlass + glassPixels);
    newest_.behind.assign(behind, behind + n);
    newest_.opacity = glassOpacity;
    newest_.known = true;
    // The copy it was solved from, when recover made its background.
    solvedFrom_.swap(solving_);
    solving_.clear();
    fresh_ = true;
    waited_ = 0;
}

void GlassRecovery::compensate(uint32_t* bitmap, const uint32_t* behind, uint32_t lookOpacity,
                               uint32_t glassOpacity, uint32_t* panelGlass) const
{
    const size_t w = static_cast<size_t>(width_);
    if (glassRows_ > 0) std::fill_n(panelGlass, w, kGlassTopRow);
    for (int r = kGlassRowShift; r < glassRows_; ++r) {
        // Bitmap row r - 1 is seen over background row r, hence the different offsets. Its pixels
        // are overwritten, so a second call would compensate them twice.
        uint32_t* from = bitmap + static_cast<size_t>(r - kGlassRowShift) * w;
        uint32_t* to = panelGlass + static_cast<size_t>(r) * w;
        const uint32_t* under = behind + static_cast<size_t>(r) * w;
        for (size_t x = 0; x < w; ++x) {
            from[x] = precompensate(from[x], under[x], lookOpacity, glassOpacity);
            to[x] = from[x];
        }
    }
}

}  // namespace tarnwell
