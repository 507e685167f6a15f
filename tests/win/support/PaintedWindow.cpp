#include "tests/win/support/PaintedWindow.h"

#include <utility>

namespace wintest {

PaintedWindow::PaintedWindow(const RECT& place, Painter paint, bool shown) : paint_(std::move(paint))
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TarnwellTestPainted";
    RegisterClassA(&wc);  // fails harmlessly for every window after the first
    hwnd_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, "", WS_POPUP,
                            place.left, place.top, place.right - place.left, place.bottom - place.top, nullptr,
                            nullptr, wc.hInstance, this);
    if (shown) show();
}

PaintedWindow::~PaintedWindow()
{
    DestroyWindow(hwnd_);
}

void PaintedWindow::show() const
{
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd_);
}

void PaintedWindow::repaint() const
{
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
}

LRESULT CALLBACK PaintedWindow::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_NCCREATE)
        SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams));
    if (msg == WM_ERASEBKGND) return 1;
    auto* self = reinterpret_cast<PaintedWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (msg == WM_PAINT && self) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        self->paint_(dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace wintest
