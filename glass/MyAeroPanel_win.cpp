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
    Canvas().SetHandle(dc.get());
    Canvas().Draw(0, 1, *zbmp);
    Canvas().SetHandle(nullptr);
}
