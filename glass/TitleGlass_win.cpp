// The title-bar glass: the screen behind the title area, blurred, with the
// caption in black over a white glow; and the copy of the caption it carries.
#include "glass/GlassFrame.h"

#include <algorithm>

#include "glass/Blur.h"
#include "glass/FrameLook.h"
#include "glass/ScreenCopyCheck.h"
#include "ui/Handles.h"

namespace tarnwell {

using namespace vcl;
using namespace tarnwell;

GlassLayer glassLayer;

namespace {
void yieldSlice()
{
    Sleep(0);
}
}  // namespace

uint32_t tickCountClock()
{
    return GetTickCount();
}

void GlassFrame::refreshGlass()
{
    if (glassLayer.refreshBusy) return;
    if (!IsWindow(target)) return;
    // Cleared on every way out: a bitmap, context or font that cannot be made
    // raises, and a flag left set would stop every frame's glass for good.
    struct Busy {
        Busy() { glassLayer.refreshBusy = true; }
        ~Busy() { glassLayer.refreshBusy = false; }
    } busy;
    // Whether the copy shows the frame's own windows, decided once for the
    // program (glass/ScreenCopyCheck.h); until then, and where it does not,
    // the copy is taken as it is.
    const bool recovering = screenCopyCheck.step(glassClock()) == ScreenCopies::ShowLayered;
    showGlassOpacity();
    TBitmap& bitmap = titleGlass_.capture();
    GlassMemo& memo = titleGlass_.lastPass();
    GlassRecovery& recovery = titleGlass_.recovery();
    // A glass made under another decision or opacity is made anew.
    if (glassDecision_ != screenCopyCheck.decisions() || glassMadeAt_ != glassOpacity_) {
        memo.forget();
        recovery.forget();
        glassDecision_ = screenCopyCheck.decisions();
        glassMadeAt_ = glassOpacity_;
    }
    const wchar_t* title = titleGlass_.title();
    RECT shownAt{0, 0, 0, 0};
    uint32_t* rows = nullptr;
    bool kept = false;
    {
        WindowDC screen(GetDesktopWindow());

        placeTitlePanel();
        // Where the panel now stands on the screen, read once: each of Left,
        // Top, Width and Height would ask the window manager again.
        GetWindowRect(titlePanel()->Handle(), &shownAt);
        const int w = shownAt.right - shownAt.left, h = shownAt.bottom - shownAt.top;
        if (bitmap.Width() != w) bitmap.SetWidth(w);
        if (bitmap.Height() != h + 2) bitmap.SetHeight(h + 2);
        const RECT lookedBefore = titleGlass_.lookedAt();
        titleGlass_.copied(shownAt);
        // From here on, a report of a change is one this copy may miss.
        glassWatch.looked(glassClock(), glassLayer.renderMode);

        // What lies behind the title area. Without CAPTUREBLT, so that on
        // Windows XP the frame's own layered windows stay out of the copy;
        // where they are in, the glass recovers what lies behind them. Rows 0
        // to h in one copy: the same pixels as h + 1 copies of one row each, at
        // a fraction of the cost where every copy from the screen is a round
        // trip to the display server.
        HDC dc = bitmap.Canvas().Handle();
        BitBlt(dc, 0, 0, w, h + 1, screen.get(), shownAt.left, shownAt.top, SRCCOPY);

        // Rows 0 to h lie one after another in the bitmap (null when it is empty).
        rows = bitmap.ScanLine(0);
        // A panel moved since the last look (a drag) may still show on the
        // screen where it stood: its copy is not solved.
        const bool moved = recovering && !EqualRect(&lookedBefore, &shownAt);
        if (recovering && rows && !moved) recovery.resize(w, h + 1, h);
        if (rows && memo.sameInput(rows, w, h + 1, title, glassLayer.renderMode)) {
            // The glow and the blurs would make the glass the panel shows already.
            memo.restoreGlass(rows);
            titleGlass_.kept();
            kept = true;
        } else if (const GlassRecovery::Seen seen = recovering && rows && !moved && memo.madeFor(w, h + 1, title, glassLayer.renderMode)
                                                        ? recovery.compare(rows)
                                                        : GlassRecovery::Seen::Changed;
                   seen != GlassRecovery::Seen::Changed) {
            // The screen shows a glass already made over the background it was
            // made from (the newest, or the one before while the compositor has
            // not drawn the newest yet): nothing behind it changed beyond what
            // the 8-bit rounding of the screen moves. A copy of the newest
            // stands for it from now on, so that a still screen is kept by the
            // comparison above.
            if (seen == GlassRecovery::Seen::Newest) {
                memo.replaceInput(rows);
                recovery.confirmed();
            }
            memo.restoreGlass(rows);
            titleGlass_.kept();
            kept = true;
        } else if (recovering && rows && !moved && memo.madeFor(w, h + 1, title, glassLayer.renderMode) &&
                   !recovery.readyToSolve(rows)) {
            // The screen may not show the newest glass yet: it is kept, and
            // the next pass looks again.
            memo.restoreGlass(rows);
            titleGlass_.kept();
            kept = true;
            glassWatch.markStale();
        } else if (rows) {
            memo.keepInput(rows, w, h + 1, title, glassLayer.renderMode);
            if (recovering) {
                behind_.resize(static_cast<size_t>(w) * (h + 1));
                // Moved: the background last recovered, carried to the new
                // place (the desktop stays where it is); solved again once the
                // panel holds still.
                const bool carried = moved && recovery.carry(shownAt.left - lookedBefore.left,
                                                             shownAt.top - lookedBefore.top, w, h + 1, h,
                                                             behind_.data());
                if (!carried) recovery.resize(w, h + 1, h);
                readWhatCovers(shownAt);
                if (!carried) recovery.recover(rows, behind_.data());
                std::copy(behind_.begin(), behind_.end(), rows);
            }
            drawGlowTitle(bitmap, kGlowTitleOrigin.x, kGlowTitleOrigin.y - captionLift_, w, h);
            if (recovering) {
                GdiFlush();
                panelGlass_.resize(static_cast<size_t>(w) * h);
                recovery.compensate(bitmap.ScanLine(0), behind_.data(), frameOpacity(active).glass, glassOpacity_,
                                    panelGlass_.data());
                recovery.shown(panelGlass_.data(), glassOpacity_, behind_.data());
            }
        } else {
            memo.forget();
            drawGlowTitle(bitmap, kGlowTitleOrigin.x, kGlowTitleOrigin.y - captionLift_, w, h);
        }
    }

    titlePanel()->shownBitmap = &bitmap;
    if (kept) {
        // A panel moved since its last paint is painted where it now stands.
        if (!EqualRect(&shownAt, &glassShownAt_)) {
            titlePanel()->Paint();
            glassShownAt_ = shownAt;
        }
        return;
    }
    titlePanel()->Paint();
    glassShownAt_ = shownAt;
    if (rows) memo.keepGlass(bitmap.ScanLine(0));
    titleGlass_.made();
}

void GlassFrame::showGlassOpacity(bool always)
{
    const uint8_t opacity = shownGlassOpacity(active, screenCopyCheck.recovering());
    if (opacity == glassOpacity_ && !always) return;
    glassOpacity_ = opacity;
    SetLayeredWindowAttributes(titlePanel()->Handle(), 0, opacity, LWA_ALPHA);
}

void GlassFrame::readWhatCovers(const RECT& area)
{
    GlassRecovery& recovery = titleGlass_.recovery();
    const int w = recovery.width(), rowCount = recovery.rows();
    std::vector<uint32_t>& cover = recovery.cover();
    std::vector<uint8_t>& hidden = recovery.hidden();

    // The top edge over the title area: its picture with its constant opacity.
    const TopCover& top = topCover_;
    const uint32_t scale = top.opacity;
    for (int y = 0, i = 0; y < rowCount; ++y)
        for (int x = 0; x < w; ++x, ++i) {
            const int ex = area.left + x - top.window.x, ey = area.top + y - top.window.y;
            const int px = ex + top.from.x, py = ey + top.from.y;
            uint32_t c = 0;
            if (ex >= 0 && ey >= 0 && ex < top.window.width && ey < top.window.height && px >= 0 && py >= 0 &&
                px < top.width && py < top.height) {
                c = top.pixels[static_cast<size_t>(py) * top.width + px];
                if (scale != 255) {
                    uint32_t scaled = 0;
                    for (int shift = 0; shift < 32; shift += 8)
                        scaled |= ((((c >> shift) & 0xFF) * scale + 127) / 255) << shift;
                    c = scaled;
                }
            }
            cover[i] = c;
        }

    // Every window above the title panel on the screen but the top edge: its
    // target, the glow of a hot button, other programs' windows, other
    // frames' windows. What lies under them cannot be seen; a frame above
    // another takes the one below, glass and all, for its background.
    std::fill(hidden.begin(), hidden.end(), 0);
    const HWND topEdge = edgePanel(EdgeTop)->Handle();
    auto hide = [&](const RECT& r) {
        const int left = std::max<int>(r.left - area.left, 0), right = std::min<int>(r.right - area.left, w);
        const int first = std::max<int>(r.top - area.top, 0), last = std::min<int>(r.bottom - area.top, rowCount);
        for (int y = first; y < last; ++y)
            for (int x = left; x < right; ++x) hidden[static_cast<size_t>(y) * w + x] = 1;
    };
    const RECT copied{area.left, area.top, area.left + w, area.top + rowCount};
    vcl::UniqueRegion shape(CreateRectRgn(0, 0, 0, 0));
    std::vector<char> data;
    // Bounded: a desktop of more windows than this above a frame leaves the
    // rest counted as background.
    int looked = 0;
    for (HWND above = GetWindow(titlePanel()->Handle(), GW_HWNDPREV); above && looked < 512;
         above = GetWindow(above, GW_HWNDPREV), ++looked) {
        if (above == topEdge || !IsWindowVisible(above)) continue;
        RECT r, meet;
        if (!GetWindowRect(above, &r) || !IntersectRect(&meet, &r, &copied)) continue;
        // A window cut to a region (a framed window's caption is cut away)
        // covers only that.
        const int kind = shape ? GetWindowRgn(above, shape.get()) : ERROR;
        if (kind != SIMPLEREGION && kind != COMPLEXREGION) {
            hide(meet);
            continue;
        }
        OffsetRgn(shape.get(), r.left, r.top);
        const DWORD size = GetRegionData(shape.get(), 0, nullptr);
        data.resize(size);
        if (size == 0 || GetRegionData(shape.get(), size, reinterpret_cast<RGNDATA*>(data.data())) == 0) {
            hide(meet);
            continue;
        }
        const RGNDATA* region = reinterpret_cast<const RGNDATA*>(data.data());
        const RECT* parts = reinterpret_cast<const RECT*>(region->Buffer);
        for (DWORD k = 0; k < region->rdh.nCount; ++k) hide(parts[k]);
    }
}

GlassFrame::TitleGlass::TitleGlass() : capture_(std::make_unique<TBitmap>())
{
    capture_->SetPixelFormat(pf32bit);
    lstrcpynW(title_, L"QuorvaneWindowClass", kTitleCapacity);
}

bool GlassFrame::TitleGlass::takeTitle(const wchar_t* now)
{
    // Compared and copied by hand: wcscmp and wcscpy are not on the
    // project's list of imports checked against Windows XP
    // (tests/xp-imports.txt), and a loop needs no addition to it.
    int i = 0;
    while (now[i] && now[i] == title_[i]) ++i;
    if (now[i] == title_[i]) return false;
    // Cut to the capacity: readTitle's copies never need it, a caption
    // given by other means may.
    for (i = 0; now[i] && i < kTitleCapacity - 1; ++i) title_[i] = now[i];
    title_[i] = L'\0';
    return true;
}

void GlassFrame::readTitle()
{
    wchar_t now[kTitleCapacity];
    now[0] = L'\0';
    GetWindowTextW(target, now, kTitleCapacity);
    // The glass carries the caption: a new one is a new picture.
    if (titleGlass_.takeTitle(now)) glassWatch.markStale();
}

void GlassFrame::drawGlowTitle(TBitmap& bitmap, int x, int y, int width, int height)
{
    TCanvas& c = bitmap.Canvas();
    c.Brush.Style = bsClear;
    c.Font.SetSize(11);
    c.Font.Color = clWhite;
    // The glass lies under the caption buttons too, which let it show through:
    // the glow and the text end where the edge's caption does.
    const Placement& top = layout_.topPicture;
    const int right = top.x + captionEnd(top.width) - layout_.title.x;
    HDC dc = c.Handle();
    const SavedDcState unclipOnEveryWayOut(dc);
    IntersectClipRect(dc, 0, 0, std::max(right, 0), height);
    const wchar_t* title = titleGlass_.title();
    for (const Origin& d : kGlowTitleHalo) c.TextOutW(x + d.x, y + d.y, title);
    GdiFlush();
    // A glass made from a fresh copy of the screen takes the mode's blurs;
    // one made while a drag moves the top, a single blur.
    const int blurs = titleGlass_.captureLevel() >= 2 ? glassBlurs(glassLayer.renderMode) : 1;
    for (int i = 0; i < blurs; ++i) blurGlass(bitmap, 0, 0, width, height);
    c.Font.Color = clBlack;
    // UTF-16 like the glow, so that every character of the caption shows.
    c.TextOutW(x, y, title);
}

void GlassFrame::blurGlass(TBitmap& bitmap, int left, int top, int width, int height)
{
    bitmap.SetPixelFormat(pf32bit);
    // The region must lie inside the bitmap and the row table.
    uint32_t** rows = glassLayer.blurRows;
    const int lastRow = std::min({top + height, bitmap.Height(), static_cast<int>(std::size(glassLayer.blurRows))});
    height = lastRow - top;
    width = std::min(width, bitmap.Width() - left);
    if (left < 0 || top < 0 || width < 3 || height < 1) return;
    for (int y = top; y < top + height; ++y) rows[y] = bitmap.ScanLine(y);
    blurRegion(rows, left, top, width, height, yieldSlice);
}

}  // namespace tarnwell
