// A plain window in a process of its own, for tests that act on windows of
// another process. Usage: tw_target [title] [border] [hidden] [child] [tool]
//                                    [shaped] [nosysmenu] [tray] [keepopen]
//   border     gives the window WS_BORDER without WS_DLGFRAME (no full caption)
//   hidden     creates it without showing it
//   child      gives it a captioned child window of class TarnwellTestChild, a
//              document window as a program with several documents has, made
//              once the window shows (so that it is shown inside a shown window)
//   tool       a tool window (WS_EX_TOOLWINDOW)
//   shaped     gives the window an elliptic region of its own
//   nosysmenu  a caption without a window menu (and so without buttons)
//   tray       keeps itself "in the tray" on a minimise: SC_MINIMIZE hides it
//   keepopen   refuses SC_CLOSE, as a program whose user cancels the close
// (Each word is looked for anywhere in the command line: a title holds none.)
// Its client area is a flat green, RGB(20, 180, 60). It counts the clip requests
// that reach its window procedure; WM_APP + 7 answers with the count, WM_APP + 8
// with the size (lParam) of the last WM_SIZE its window procedure handled,
// WM_APP + 9 with the request (lParam) of the last clip request (0 before any),
// WM_APP + 10 with whether its window was in front when the last WM_SYSCOMMAND
// reached it: 1 in front, 2 behind another window, 0 before any; WM_APP + 11
// with the last WM_SYSCOMMAND's command (0 before any).
#include <windows.h>

#include <cstring>

#include "hook/FrameMessages.h"

static LRESULT clipRequests = 0;
static LRESULT lastSize = 0;
static LRESULT lastClip = 0;
static LRESULT frontAtCommand = 0;
static LRESULT lastCommand = 0;
static bool toTray = false;
static bool keepOpen = false;

static LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == tarnwell::WM_FRAME_CLIP) {
        ++clipRequests;
        lastClip = lp;
    }
    if (msg == WM_APP + 7) return clipRequests;
    if (msg == WM_APP + 9) return lastClip;
    if (msg == WM_APP + 10) return frontAtCommand;
    if (msg == WM_APP + 11) return lastCommand;
    if (msg == WM_SYSCOMMAND) {
        frontAtCommand = GetForegroundWindow() == hwnd ? 1 : 2;
        lastCommand = static_cast<LRESULT>(wp & 0xFFF0);
        if (toTray && (wp & 0xFFF0) == SC_MINIMIZE) {
            ShowWindow(hwnd, SW_HIDE);
            return 0;
        }
        if (keepOpen && (wp & 0xFFF0) == SC_CLOSE) return 0;
    }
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
    const bool tool = std::strstr(cmdLine, "tool") != nullptr;
    const bool shaped = std::strstr(cmdLine, "shaped") != nullptr;
    const bool noSysMenu = std::strstr(cmdLine, "nosysmenu") != nullptr;
    toTray = std::strstr(cmdLine, "tray") != nullptr;
    keepOpen = std::strstr(cmdLine, "keepopen") != nullptr;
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
    if (noSysMenu) style &= ~static_cast<DWORD>(WS_SYSMENU);
    HWND hwnd = CreateWindowExA(tool ? WS_EX_TOOLWINDOW : 0, wc.lpszClassName, title, style, 200, 150, 500, 350,
                                nullptr, nullptr, instance, nullptr);
    if (!hwnd) return 2;
    if (shaped) SetWindowRgn(hwnd, CreateEllipticRgn(0, 0, 500, 350), FALSE);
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
