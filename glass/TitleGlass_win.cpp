// The title-bar glass: the screen behind the title area, blurred, with the
// caption in black over a white glow; and the copy of the caption it carries.
#include "glass/GlassFrame.h"

#include <algorithm>

#include "glass/Blur.h"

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
    TBitmap& bitmap = titleGlass_.capture();
    GlassMemo& memo = titleGlass_.lastPass();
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
        titleGlass_.copied(shownAt);
        // From here on, a report of a change is one this copy may miss.
        glassWatch.looked(glassClock(), glassLayer.renderMode);

        // What lies behind the title area, without CAPTUREBLT: the frame's own
        // layered windows stay out of the copy. Rows 0 to h in one copy: the same
        // pixels as h + 1 copies of one row each, at a fraction of the cost where
        // every copy from the screen is a round trip to the display server.
        HDC dc = bitmap.Canvas().Handle();
        BitBlt(dc, 0, 0, w, h + 1, screen.get(), shownAt.left, shownAt.top, SRCCOPY);

        // Rows 0 to h lie one after another in the bitmap (null when it is empty).
        rows = bitmap.ScanLine(0);
        if (rows && memo.sameInput(rows, w, h + 1, title, glassLayer.renderMode)) {
            // The glow and the blurs would make the glass the panel shows already.
            memo.restoreGlass(rows);
            titleGlass_.kept();
            kept = true;
        } else {
            if (rows) memo.keepInput(rows, w, h + 1, title, glassLayer.renderMode);
            else memo.forget();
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
