// tarnwell.dll: the system-wide window-procedure hook. Loaded into every GUI
// process of the desktop while the hook is installed, it reports ten kinds of
// sent message to the control window and, inside a decorated window's own
// thread, cuts the window's caption away or gives it back.
//
// Built a second time, by the 32-bit compiler with TARNWELL_THREAD_HOOKS, as
// tarnwell32.dll for the 64-bit package: the same hook procedure, installed by
// tarnwell32.exe on the threads of 32-bit programs one by one (a 64-bit
// library cannot load into them).
//
// Every process has its own copy of the variables below; nothing is shared
// between processes. The hook procedure sits in the path of every sent message
// of the desktop, so it takes no lock, allocates nothing and makes no system
// call for messages it does not report.
#include <windows.h>

#include <atomic>

#include "hook/CaptionCut.h"
#include "hook/EventCodes.h"
#include "hook/FrameMessages.h"
#include "hook/WindowLines.h"

using namespace tarnwell;

namespace {

HINSTANCE moduleHandle = nullptr;
HWND controlWindow = nullptr;
HHOOK hookHandle = nullptr;

// The windows of this process whose caption this library cut and has not
// given back, so that it can give it back once the program that asked is
// gone: a killed or crashed program sends no UNCLIP_CAPTION, and a window left
// cut has no caption, no caption buttons and no way to be moved. The program
// that asked is taken to be the one behind controlWindow: clip requests are
// acted on only in a process that found a control window, and the program
// that owns it is the one that sends them.
//
// A fixed table of slots claimed and freed with compare-and-swap: the hook
// procedure runs in several threads of a process at once and may not lock or
// allocate. A window is entered and removed only in its own thread (clip
// requests and WM_DESTROY reach it there), so one window never races itself.
// A Notepad cuts its main window and a few dialogs; a window that finds the
// table full stays cut if the program dies, as every window did before.
constexpr int kRememberedCapacity = 64;
std::atomic<HWND> remembered[kRememberedCapacity];
static_assert(std::atomic<HWND>::is_always_lock_free, "the hook procedure may not take a lock");
// How many slots hold a window: the hook procedure looks at the table only
// when this is not zero.
std::atomic<int> rememberedCount{0};

// How long a reporting thread waits for the control window. The program
// answers at once unless it is building or tearing down a frame; one that
// answers no more (hung, stopped in a debugger) is not waited for at all once
// the system counts it as hung, so no window of the desktop hangs with it.
constexpr UINT kReportWaitMs = 1000;
// SMTO_NORMAL, not SMTO_BLOCK: while it waits, the thread must still handle
// what is sent to it, above all the clip request with which the program
// answers the report of a window being shown.
constexpr UINT kReportFlags = SMTO_NORMAL | SMTO_ABORTIFHUNG;

bool IsRemembered(HWND hwnd)
{
    for (std::atomic<HWND>& slot : remembered)
        if (slot.load() == hwnd) return true;
    return false;
}

void Remember(HWND hwnd)
{
    // Every resize of a framed window cuts it again.
    if (IsRemembered(hwnd)) return;
    for (std::atomic<HWND>& slot : remembered) {
        HWND empty = nullptr;
        if (slot.compare_exchange_strong(empty, hwnd)) {
            ++rememberedCount;
            return;
        }
    }
    // Full: the slot of a window destroyed without its WM_DESTROY passing
    // through here (its thread ended) is taken over.
    for (std::atomic<HWND>& slot : remembered) {
        HWND old = slot.load();
        if (old != nullptr && !IsWindow(old) && slot.compare_exchange_strong(old, hwnd)) return;
    }
}

void Forget(HWND hwnd)
{
    for (std::atomic<HWND>& slot : remembered) {
        HWND held = hwnd;
        if (slot.compare_exchange_strong(held, nullptr)) {
            --rememberedCount;
            return;
        }
    }
}

// The cut is one rectangle. A window whose region is more than that was shaped
// by its program after it was cut: giving the caption back must not take that
// shape away.
bool ShapedByProgram(HWND hwnd)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!region) return false;
    const bool shaped = GetWindowRgn(hwnd, region) == COMPLEXREGION;
    DeleteObject(region);
    return shaped;
}

// Gives every remembered window of the calling thread its caption back and
// forgets it, and forgets windows that are gone. A window of another thread is
// left to its own thread: SetWindowRgn on it would wait for that thread.
// With redraw false the region goes without the window being painted inside
// this call; the frame is invalidated and painted by the window's own message
// loop, which matters where the caller holds the loader lock.
void GiveBackThreadWindows(bool paintNow)
{
    const DWORD thread = GetCurrentThreadId();
    for (std::atomic<HWND>& slot : remembered) {
        HWND w = slot.load();
        if (w == nullptr) continue;
        const bool alive = IsWindow(w);
        if (alive && GetWindowThreadProcessId(w, nullptr) != thread) continue;
        if (!slot.compare_exchange_strong(w, nullptr)) continue;
        --rememberedCount;
        if (!alive || ShapedByProgram(w)) continue;
        if (paintNow) {
            SetWindowRgn(w, nullptr, TRUE);
        } else {
            SetWindowRgn(w, nullptr, FALSE);
            RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
        }
    }
}

// A report that did not arrive is the cheap sign that the program may be gone:
// only then is the control window looked at, so that a report that did
// arrive, and every unreported message, costs nothing more than before. A
// program that is alive but does not answer (stopped, busy past the wait)
// still has its control window and keeps its windows cut. Under Wine a dead
// program's hook stays in force and the library is never unloaded: this is
// where its windows get their caption back there, at their thread's next
// reported message (a move or an activation reports at once).
void AfterFailedReport()
{
    if (rememberedCount.load() != 0 && !IsWindow(controlWindow)) GiveBackThreadWindows(true);
}

// A well-formed clip request: acted on (or refused for a window without a
// full caption) and kept from the rest of the hook chain.
LRESULT ClipCaption(HWND hwnd)
{
    if (!HasCaption(static_cast<uint32_t>(GetWindowLongA(hwnd, GWL_STYLE)))) return 1;
    RECT r;
    WindowLines lines;
    if (!GetWindowRect(hwnd, &r) || !measureWindowLines(hwnd, r, lines)) return 1;
    const ClipRect clip =
        WindowCutRect(r.right - r.left, r.bottom - r.top, lines.line, lines.border, IsZoomed(hwnd) != FALSE);
    if (HRGN region = CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom)) {
        // The system owns the region only once the call has succeeded.
        if (SetWindowRgn(hwnd, region, TRUE)) Remember(hwnd);
        else DeleteObject(region);
    }
    return 1;
}

#ifdef _WIN64
// On 64-bit Windows the system also calls a 64-bit global hook for the sent
// messages of 32-bit programs, through a message to the thread that installed
// it, with their window in the record: those windows are served by
// tarnwell32.dll inside their own thread, and here they are passed on, so
// that no report comes twice and no region is cut from outside. Asked only of
// the messages acted on.
bool InThisProcess(HWND hwnd)
{
    DWORD process = 0;
    return GetWindowThreadProcessId(hwnd, &process) != 0 && process == GetCurrentProcessId();
}
#else
// A 32-bit hook runs in the window's own process: as a thread hook of
// tarnwell32.dll always, and the win32 package's global hook keeps its way.
constexpr bool InThisProcess(HWND) { return true; }
#endif

LRESULT CALLBACK HookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (controlWindow != nullptr && lParam != 0) {
        const CWPSTRUCT* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
        const UINT message = cwp->message;
        if (message == WM_FRAME_CLIP) {
            if (cwp->hwnd == reinterpret_cast<HWND>(cwp->wParam) && InThisProcess(cwp->hwnd)) {
                if (cwp->lParam == CLIP_CAPTION) return ClipCaption(cwp->hwnd);
                if (cwp->lParam == UNCLIP_CAPTION) {
                    // The cut is one rectangle; a region of more than that
                    // is the program's own shape, set since, and stays.
                    if (!ShapedByProgram(cwp->hwnd)) SetWindowRgn(cwp->hwnd, nullptr, TRUE);
                    if (rememberedCount.load() != 0) Forget(cwp->hwnd);
                    return 1;
                }
#ifdef TARNWELL_THREAD_HOOKS
                if (cwp->lParam == GIVE_BACK_CAPTIONS) {
                    // From tarnwell32.exe once the program is gone: its
                    // thread hooks go with it, so no later report would
                    // find the control window missing.
                    if (rememberedCount.load() != 0) GiveBackThreadWindows(true);
                    return 1;
                }
#endif
            }
        } else {
            uint32_t windowPosFlags = 0;
            if (message == WM_WINDOWPOSCHANGED && cwp->lParam != 0)
                windowPosFlags = reinterpret_cast<const WINDOWPOS*>(cwp->lParam)->flags;
            const std::optional<EventCode> code = EventCodeFor(message, cwp->wParam, windowPosFlags);
            if (code && InThisProcess(cwp->hwnd)) {
                if (message == WM_DESTROY && rememberedCount.load() != 0) Forget(cwp->hwnd);
                const WPARAM window = reinterpret_cast<WPARAM>(cwp->hwnd);
                const LPARAM number = wireCode(*code);
                bool reported;
                if (message == WM_SIZE || message == WM_MOVE) {
                    // These carry the window's size or place as of the
                    // message. While a thread waits on a report it handles
                    // what other threads send it, so a resize from outside
                    // could run to its end inside the wait and be followed by
                    // this older message: the window would lay itself out for
                    // a size it no longer has. The program takes no step for
                    // them that the window has to wait for: they are handed
                    // over without a wait, in order with the other reports.
                    reported = SendNotifyMessageA(controlWindow, WM_FRAME_EVENT, window, number);
                } else {
                    DWORD_PTR ignored;
                    reported = SendMessageTimeoutA(controlWindow, WM_FRAME_EVENT, window, number,
                                                   kReportFlags, kReportWaitMs, &ignored) != 0;
                }
                if (!reported) AfterFailedReport();
            }
        }
    }
    // Outside the program's process hookHandle is null; the system ignores it.
    return CallNextHookEx(hookHandle, nCode, wParam, lParam);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    moduleHandle = instance;
    // Looked up once per process: a process that loads the library before the
    // control window exists never reports.
    if (reason == DLL_PROCESS_ATTACH) controlWindow = FindWindowA(kControlWindowClass, nullptr);
    // Unloaded from a live process (reserved null): on Windows this is what
    // follows the end of the program, since the system removes a dead
    // thread's hooks and frees the library in the other processes from one of
    // their GUI threads. No one will give the captions back after this, so
    // the windows of this thread get theirs now.
    //
    // This runs under the loader lock. Safe here: SetWindowRgn on a window of
    // the calling thread waits for no other thread; the window's procedure
    // runs on this stack for the position-change messages the region change
    // sends, and with redraw false nothing is painted here: the invalidated
    // frame is painted later from the window's message loop. Not done:
    // windows of other threads, on which SetWindowRgn sends to their thread
    // and waits, while that thread may be waiting for the loader lock held
    // here. They keep their cut (a Notepad has one window thread, so in
    // practice there are none). At process exit (reserved not null) nothing is
    // done: the windows go with the process.
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr && rememberedCount.load() != 0)
        GiveBackThreadWindows(false);
    return TRUE;
}

#ifdef TARNWELL_THREAD_HOOKS

// tarnwell32.exe's two calls: the hook procedure installed on one thread of a
// 32-bit program, and taken off again. The system removes a thread's hooks
// when the thread that installed them ends, so a helper that dies leaves
// none behind.
extern "C" __declspec(dllexport) HHOOK WINAPI HookThread(DWORD threadId)
{
    return SetWindowsHookExA(WH_CALLWNDPROC, HookProc, moduleHandle, threadId);
}

extern "C" __declspec(dllexport) BOOL WINAPI UnhookThread(HHOOK hook)
{
    return UnhookWindowsHookEx(hook);
}

#else

namespace {

// Tells the user that no window can be framed, why as far as the system says,
// and what to do. The number is written by hand: the library imports nothing
// for formatting.
void reportHookFailure(DWORD error)
{
    char digits[16];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + error % 10);
        error /= 10;
    } while (error != 0 && n < 15);
    char text[512] = "Tarnwell could not install its window hook (system error ";
    size_t at = 0;
    while (text[at]) ++at;
    while (n > 0) text[at++] = digits[--n];
    const char rest[] =
        "), so it cannot give any window its glass frame.\r\n\r\n"
        "Close Tarnwell and start it again. If this message comes back, a security program may be "
        "blocking system-wide window hooks: allow Tarnwell.exe and tarnwell.dll in it.";
    for (size_t i = 0; rest[i] && at < sizeof text - 1; ++i) text[at++] = rest[i];
    text[at] = '\0';
    MessageBoxA(nullptr, text, "Tarnwell", MB_OK | MB_ICONWARNING);
}

}  // namespace

extern "C" __declspec(dllexport) void WINAPI SetHook()
{
    if (hookHandle != nullptr) return;
    hookHandle = SetWindowsHookExA(WH_CALLWNDPROC, HookProc, moduleHandle, 0);
    if (hookHandle == nullptr) reportHookFailure(GetLastError());
}

extern "C" __declspec(dllexport) void WINAPI RemoveHook()
{
    if (hookHandle == nullptr) return;
    if (UnhookWindowsHookEx(hookHandle)) hookHandle = nullptr;
}

#endif
