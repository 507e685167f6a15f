#include "glass/FramePanel.h"

namespace tarnwell {

using namespace vcl;

FramePanel::FramePanel(TComponent* owner) : TCustomPanel(owner)
{
    DoubleBuffered = true;
    shownBitmap = nullptr;
    SetVisible(true);
    Canvas().Brush.Style = bsClear;
    SetCaption(L"");
    Color = clWhite;
    ParentBackground = false;
}

FramePanel::~FramePanel() = default;

LRESULT FramePanel::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && OnTimer) {
        OnTimer(this, static_cast<UINT_PTR>(wParam));
        return 0;
    }
    if (msg == WM_LBUTTONUP) {
        releasing_ = true;
        const LRESULT result = TCustomPanel::WndProc(msg, wParam, lParam);
        releasing_ = false;
        return result;
    }
    // Also when the capture passes to the panel itself: a menu it owns
    // tracks the mouse through its owner.
    if (msg == WM_CAPTURECHANGED && !releasing_ && OnCaptureLost) OnCaptureLost(this);
    return TCustomPanel::WndProc(msg, wParam, lParam);
}

void FramePanel::PaintWindow(HDC dc)
{
    TCustomPanel::PaintWindow(dc);
}

void FramePanel::Paint()
{
    if (!shownBitmap) return;
    if (Canvas().Handle()) {
        Canvas().Draw(0, 1, *shownBitmap);
        return;
    }
    // Called directly, outside a paint message: draw onto the window itself.
    if (!HandleAllocated()) return;
    WindowDC dc(Handle());
    // Unbound on every way out, before the context goes back: a canvas left
    // on a released context would take every later direct call for a paint
    // message and draw nowhere.
    struct Bound {
        TCanvas& canvas;
        Bound(TCanvas& c, HDC h) : canvas(c) { canvas.SetHandle(h); }
        ~Bound() { canvas.SetHandle(nullptr); }
    } bound(Canvas(), dc.get());
    Canvas().Draw(0, 1, *shownBitmap);
}

}  // namespace tarnwell
