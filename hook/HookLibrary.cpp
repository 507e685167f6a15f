// tarnwell.dll: the system-wide window-procedure hook. Loaded into every GUI
// process of the desktop while the hook is installed, it reports ten kinds of
// sent message to the control window and, inside a decorated window's own
// thread, cuts the window's caption away or gives it back.
//
// Every process has its own copy of the three variables below; nothing is
// shared between processes. The hook procedure sits in the path of every sent
// message of the desktop, so it keeps everything in locals, takes no lock,
// allocates nothing and makes no system call for messages it does not report.
#include <windows.h>

#include "hook/EventCodes.h"
#include "hook/FrameMessages.h"

using namespace tarnwell;

namespace {

HINSTANCE moduleHandle = nullptr;
HWND controlWindow = nullptr;
HHOOK hookHandle = nullptr;

// How long a reporting thread waits for the control window. The program
// answers at once unless it is building or tearing down a frame; one that
// answers no more (hung, stopped in a debugger) is not waited for at all once
// the system counts it as hung, so no window of the desktop hangs with it.
constexpr UINT kReportWaitMs = 1000;
// SMTO_NORMAL, not SMTO_BLOCK: while it waits, the thread must still handle
// what is sent to it, above all the clip request with which the program
// answers the report of a window being shown.
constexpr UINT kReportFlags = SMTO_NORMAL | SMTO_ABORTIFHUNG;

// A well-formed clip request: acted on (or refused for a window without a
// full caption) and kept from the rest of the hook chain.
LRESULT ClipCaption(HWND hwnd)
{
    if (!HasCaption(static_cast<uint32_t>(GetWindowLongA(hwnd, GWL_STYLE)))) return 1;
    RECT r;
    if (!GetWindowRect(hwnd, &r)) return 1;
    const ClipRect clip = CaptionClipRect(r.right - r.left, r.bottom - r.top,
                                          GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CXEDGE));
    if (HRGN region = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom)) {
        // The system owns the region from here on, also when the call fails.
        SetWindowRgn(hwnd, region, TRUE);
    }
    return 1;
}

LRESULT CALLBACK HookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (controlWindow != nullptr && lParam != 0) {
        const CWPSTRUCT* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
        const UINT message = cwp->message;
        if (message == WM_FRAME_CLIP) {
            if (cwp->hwnd == reinterpret_cast<HWND>(cwp->wParam)) {
                if (cwp->lParam == CLIP_CAPTION) return ClipCaption(cwp->hwnd);
                if (cwp->lParam == UNCLIP_CAPTION) {
                    SetWindowRgn(cwp->hwnd, nullptr, TRUE);
                    return 1;
                }
            }
        } else {
            uint32_t windowPosFlags = 0;
            if (message == WM_WINDOWPOSCHANGED && cwp->lParam != 0)
                windowPosFlags = reinterpret_cast<const WINDOWPOS*>(cwp->lParam)->flags;
            const int32_t code = EventCodeFor(message, cwp->wParam, windowPosFlags);
            if (code != kNoEvent) {
                const WPARAM window = reinterpret_cast<WPARAM>(cwp->hwnd);
                if (message == WM_SIZE || message == WM_MOVE) {
                    // These carry the window's size or place as of the
                    // message. While a thread waits on a report it handles
                    // what other threads send it, so a resize from outside
                    // could run to its end inside the wait and be followed by
                    // this older message: the window would lay itself out for
                    // a size it no longer has. The program takes no step for
                    // them that the window has to wait for: they are handed
                    // over without a wait, in order with the other reports.
                    SendNotifyMessageA(controlWindow, WM_FRAME_EVENT, window, static_cast<LPARAM>(code));
                } else {
                    DWORD_PTR ignored;
                    SendMessageTimeoutA(controlWindow, WM_FRAME_EVENT, window, static_cast<LPARAM>(code),
                                        kReportFlags, kReportWaitMs, &ignored);
                }
            }
        }
    }
    // Outside the program's process hookHandle is null; the system ignores it.
    return CallNextHookEx(hookHandle, nCode, wParam, lParam);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    moduleHandle = instance;
    // Looked up once per process: a process that loads the library before the
    // control window exists never reports.
    if (reason == DLL_PROCESS_ATTACH) controlWindow = FindWindowA(kControlWindowClass, nullptr);
    return TRUE;
}

extern "C" __declspec(dllexport) void WINAPI SetHook()
{
    if (hookHandle != nullptr) return;
    hookHandle = SetWindowsHookExA(WH_CALLWNDPROC, HookProc, moduleHandle, 0);
    if (hookHandle == nullptr)
        MessageBoxA(nullptr, "Quorvane failed to install api hook.", "Hook DLL", MB_OK);
}

extern "C" __declspec(dllexport) void WINAPI RemoveHook()
{
    if (hookHandle == nullptr) return;
    if (UnhookWindowsHookEx(hookHandle)) hookHandle = nullptr;
}
