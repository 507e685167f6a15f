// A plain window in a process of its own, for tests that act on windows of
// another process. Usage: tw_target [title] [border] [hidden] [child]
//   border  gives the window WS_BORDER without WS_DLGFRAME (no full caption)
//   hidden  creates it without showing it
//   child   gives it a captioned child window of class TarnwellTestChild, a
//           document window as a program with several documents has, made
//           once the window shows (so that it is shown inside a shown window)
// Its client area is a flat green, RGB(20, 180, 60). It counts the clip requests
// that reach its window procedure; WM_APP + 7 answers with the count, WM_APP + 8
// with the size (lParam) of the last WM_SIZE its window procedure handled,
// WM_APP + 9 with the request (lParam) of the last clip request (0 before any),
// WM_APP + 10 with whether its window was in front when the last WM_SYSCOMMAND
// reached it: 1 in front, 2 behind another window, 0 before any.
#include <windows.h>

#include <cstring>

#include "hook/FrameMessages.h"

static LRESULT clipRequests = 0;
static LRESULT lastSize = 0;
static LRESULT lastClip = 0;
static LRESULT frontAtCommand = 0;

static LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == tarnwell::WM_FRAME_CLIP) {
        ++clipRequests;
        lastClip = lp;
    }
    if (msg == WM_APP + 7) return clipRequests;
    if (msg == WM_APP + 9) return lastClip;
    if (msg == WM_APP + 10) return frontAtCommand;
    if (msg == WM_SYSCOMMAND) frontAtCommand = GetForegroundWindow() == hwnd ? 1 : 2;
    if (msg == WM_APP + 8) return lastSize;
    if (msg == WM_SIZE) lastSize = lp;
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR cmdLine, int)
{
    const char* title = "Tarnwell test target";
    char titleBuf[256] = {};
    bool borderOnly = std::strstr(cmdLine, "border") != nullptr;
    bool hidden = std::strstr(cmdLine, "hidden") != nullptr;
    bool child = std::strstr(cmdLine, "child") != nullptr;
    if (cmdLine[0] && cmdLine[0] != ' ') {
        const char* end = std::strchr(cmdLine, ' ');
        size_t n = end ? static_cast<size_t>(end - cmdLine) : std::strlen(cmdLine);
        if (n >= sizeof titleBuf) n = sizeof titleBuf - 1;
        std::memcpy(titleBuf, cmdLine, n);
        title = titleBuf;
    }

    WNDCLASSA wc{};
    wc.lpfnWndProc = TargetProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(RGB(20, 180, 60));
    wc.lpszClassName = "TarnwellTestTarget";
    RegisterClassA(&wc);

    DWORD style = borderOnly ? (WS_POPUP | WS_BORDER | WS_SYSMENU) : WS_OVERLAPPEDWINDOW;
    HWND hwnd = CreateWindowExA(0, wc.lpszClassName, title, style, 200, 150, 500, 350, nullptr, nullptr,
                                instance, nullptr);
    if (!hwnd) return 2;
    if (!hidden) ShowWindow(hwnd, SW_SHOWNORMAL);
    if (child) {
        WNDCLASSA cc{};
        cc.lpfnWndProc = DefWindowProcA;
        cc.hInstance = instance;
        cc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        cc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        cc.lpszClassName = "TarnwellTestChild";
        RegisterClassA(&cc);
        CreateWindowExA(0, cc.lpszClassName, "document", WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300,
                        200, hwnd, nullptr, instance, nullptr);
    }

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
