// A window of the control window's class in a process of its own, for the hook
// benchmark: it answers every report at once and counts them; WM_APP + 7
// answers with the count. Closing the window ends the program.
#include <windows.h>

#include "hook/FrameMessages.h"

namespace {

LRESULT reports = 0;

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == tarnwell::WM_FRAME_EVENT) {
        ++reports;
        return 0;
    }
    if (msg == WM_APP + 7) return reports;
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = ControlProc;
    wc.hInstance = instance;
    wc.lpszClassName = tarnwell::kControlWindowClass;
    if (!RegisterClassA(&wc)) return 2;
    if (!CreateWindowExA(0, wc.lpszClassName, "bench control", WS_OVERLAPPED, 0, 0, 60, 60, nullptr, nullptr,
                         instance, nullptr))
        return 2;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
