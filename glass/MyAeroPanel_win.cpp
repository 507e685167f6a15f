#include "glass/MyAeroPanel.h"

using namespace vcl;

MyAeroPanel::MyAeroPanel(TComponent* owner) : TCustomPanel(owner)
{
    DoubleBuffered = true;
    zbmp = nullptr;
    SetVisible(true);
    Canvas().Brush.Style = bsClear;
    SetCaption(L"");
    Color = clWhite;
    ParentBackground = false;
}

MyAeroPanel::~MyAeroPanel() = default;

LRESULT MyAeroPanel::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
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

void MyAeroPanel::PaintWindow(HDC dc)
{
    TCustomPanel::PaintWindow(dc);
}

void MyAeroPanel::Paint()
{
    if (!zbmp) return;
    if (Canvas().Handle()) {
        Canvas().Draw(0, 1, *zbmp);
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
    Canvas().Draw(0, 1, *zbmp);
}
