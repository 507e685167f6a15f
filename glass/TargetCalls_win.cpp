#include "glass/TargetCalls.h"

#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "glass/GlassLayer.h"
#include "hook/FrameMessages.h"
#include "ui/Handles.h"

namespace tarnwell {

namespace {

// SMTO_NORMAL: the thread keeps handling what is sent to it while it waits,
// above all the window events that the request itself causes (a blocked
// thread would leave the target waiting for the control window in turn).
constexpr UINT kWaitFlags = SMTO_NORMAL | SMTO_ABORTIFHUNG;

// Windows that let a request run out its bound and have not answered since.
// The system counts a window as hung only after seconds without an answer;
// until then every call would wait out the whole bound again, and a few calls
// on a stopped window (each step of a drag, each button) would hold the
// program's loop for seconds, pointer input for the other frames included.
// So the first timeout marks the window silent, and a WM_NULL handed over
// with a callback marks it answering again as soon as its thread takes it.
// While silent, nothing waits on it (glassLayer.silentWindows). Only the
// program's GUI thread calls here.

void CALLBACK answeredAgain(HWND window, UINT, ULONG_PTR, LRESULT)
{
    auto& silent = glassLayer.silentWindows;
    silent.erase(std::remove(silent.begin(), silent.end(), window), silent.end());
}

bool isSilent(HWND window)
{
    auto& silent = glassLayer.silentWindows;
    // A window destroyed while silent never answers: forget it.
    silent.erase(std::remove_if(silent.begin(), silent.end(), [](HWND w) { return !IsWindow(w); }), silent.end());
    return std::find(silent.begin(), silent.end(), window) != silent.end();
}

void markSilent(HWND window)
{
    if (!IsWindow(window) || isSilent(window)) return;
    if (SendMessageCallbackA(window, WM_NULL, 0, 0, answeredAgain, 0)) glassLayer.silentWindows.push_back(window);
}

}  // namespace

bool sendToTarget(HWND target, UINT msg, WPARAM wParam, LPARAM lParam, DWORD_PTR* result)
{
    DWORD_PTR answer = 0;
    bool taken = false;
    if (!isSilent(target)) {
        taken = SendMessageTimeoutA(target, msg, wParam, lParam, kWaitFlags, kTargetWaitMs, &answer) != 0;
        if (!taken) markSilent(target);
    }
    if (result) *result = answer;
    return taken;
}

void stopClipping(bool stopped)
{
    glassLayer.clippingStopped = stopped;
}

void sendClip(HWND target, intptr_t request)
{
    if (request == tarnwell::CLIP_CAPTION && glassLayer.clippingStopped) return;
    const WPARAM self = reinterpret_cast<WPARAM>(target);
    if (sendToTarget(target, tarnwell::WM_FRAME_CLIP, self, static_cast<LPARAM>(request))) return;
    // A sent message that times out before the target takes it is dropped;
    // one meant for a silent window is not sent at all. Queued without a wait, it is handled after everything sent to the
    // target before it, and before anything sent later, as the first one
    // would have been. The requests are idempotent, so a duplicate of one that
    // was merely slow does no harm.
    if (IsWindow(target))
        SendNotifyMessageA(target, tarnwell::WM_FRAME_CLIP, self, static_cast<LPARAM>(request));
}

bool targetAnswers(HWND target)
{
    return sendToTarget(target, WM_NULL, 0, 0);
}

// The asynchronous forms never wait on the target. The WM_NULL that follows
// waits, within the bound, for the target's thread, but does not promise that
// the request has been carried out: under Wine the request is handed over as a
// sent message and is carried out before the WM_NULL; on Windows it is posted,
// and the sent WM_NULL overtakes it (GlassFrame::followTarget).
bool placeTarget(HWND target, int x, int y, int width, int height, UINT flags)
{
    if (!targetAnswers(target)) return false;
    SetWindowPos(target, nullptr, x, y, width, height, flags | SWP_NOZORDER | SWP_ASYNCWINDOWPOS);
    targetAnswers(target);
    return true;
}

bool showTarget(HWND target, int command)
{
    if (!targetAnswers(target)) return false;
    ShowWindowAsync(target, command);
    targetAnswers(target);
    return true;
}

// SC_MOVE and SC_SIZE run a modal loop inside the target until the user
// finishes with the keyboard; a sent command would hold the program for all
// that time. The window's own menu posts its commands too.
bool postSystemCommand(HWND target, UINT command)
{
    if (!targetAnswers(target)) return false;
    return PostMessageA(target, WM_SYSCOMMAND, command, 0) != 0;
}

HICON targetIcon(HWND target, WPARAM kind, bool* answered)
{
    DWORD_PTR answer = 0;
    if (answered) *answered = false;
    // The short wait says nothing about the window: one busy for a moment is
    // not marked silent for it, or its next close would be dropped.
    if (isSilent(target)) return nullptr;
    SetLastError(ERROR_SUCCESS);
    // A window without the icon may come back as a failed call that sets no
    // error (Wine answers so); only a call that ran out of time, or found the
    // window gone or hung, went unanswered.
    const bool taken = SendMessageTimeoutW(target, WM_GETICON, kind, 0, kWaitFlags, kIconWaitMs, &answer) != 0 ||
                       GetLastError() == ERROR_SUCCESS;
    if (answered) *answered = taken;
    return taken ? reinterpret_cast<HICON>(answer) : nullptr;
}

HICON windowIcon(HWND target, IconHunt& hunt)
{
    HICON icon = nullptr;
    auto usable = [](HICON h) {
        ICONINFO info{};
        if (!h || !GetIconInfo(h, &info)) return false;
        // The icon's bitmaps come back as copies of the caller's own.
        const vcl::UniqueBitmap color(info.hbmColor), mask(info.hbmMask);
        return true;
    };
    // The first icon that exists, each asked for only when those before it
    // are missing. What the window said cannot always be read: it may not
    // answer in time (and is then not asked again, as every composition would
    // wait for it), or give a handle that is unusable from this process.
    bool unreadable = hunt.queryLate;
    for (WPARAM kind : {WPARAM(ICON_SMALL), WPARAM(ICON_BIG)}) {
        if (icon || hunt.queryLate) break;
        bool answered = false;
        const HICON h = targetIcon(target, kind, &answered);
        if (!answered) {
            hunt.queryLate = unreadable = true;
        } else if (usable(h)) {
            icon = h;
        } else if (h) {
            unreadable = true;
        }
    }
    for (int index : {GCLP_HICONSM, GCLP_HICON}) {
        if (icon) break;
        SetLastError(ERROR_SUCCESS);
        const HICON h = reinterpret_cast<HICON>(GetClassLongPtrW(target, index));
        if (usable(h)) icon = h;
        // A class of another process that cannot be read from here (Wine
        // refuses it) says nothing about whether the window has an icon.
        else if (h || GetLastError() != ERROR_SUCCESS) unreadable = true;
    }
    if (!icon && unreadable) {
        // Only then the program file of the target's process stands in: it
        // carries the icons the window may have.
        if (!hunt.fileIconTried) {
            hunt.fileIconTried = true;
            wchar_t path[MAX_PATH];
            HICON small = nullptr;
            if (windowProgramPath(target, nullptr, path, MAX_PATH) &&
                ExtractIconExW(path, 0, nullptr, &small, 1) > 0)
                hunt.fileIcon.reset(small);
        }
        icon = hunt.fileIcon.get();
    }
    return icon;
}

bool windowProgramPath(HWND window, HINSTANCE module, wchar_t* buffer, DWORD capacity)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // Querying and reading the module list is all a path read needs.
    const vcl::UniqueKernelHandle process(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process) return false;
    return GetModuleFileNameExW(process.get(), module, buffer, capacity) != 0;
}

}  // namespace tarnwell
