// A window that, like Notepad with unsaved text, asks a question inside
// WM_CLOSE: a modal box of its own, answered by whoever finds it. Before it
// asks, it writes into its caption how the close reached it: "sent" while a
// sender waits on the answer, "posted" otherwise.
#include <windows.h>

static LRESULT CALLBACK AsksProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CLOSE:
        SetWindowTextA(hwnd, InSendMessage() ? "sent" : "posted");
        if (MessageBoxA(hwnd, "Save the changes?", "tw_asks", MB_YESNOCANCEL) == IDCANCEL) return 0;
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = AsksProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "TarnwellTestAsks";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, wc.lpszClassName, "waiting", WS_OVERLAPPEDWINDOW, 200, 150, 500, 350, nullptr,
                                nullptr, instance, nullptr);
    if (!hwnd) return 2;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
