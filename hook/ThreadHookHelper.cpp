// tarnwell32.exe: the 32-bit helper of the 64-bit package. A 64-bit hook
// library cannot load into a 32-bit program, so this process, started and
// stopped by Tarnwell.exe, finds the GUI threads of 32-bit programs and
// installs tarnwell32.dll's hook procedure on each of them, thread by thread:
// from then on the procedure reports those windows to the control window and
// cuts their captions inside their own thread, as tarnwell.dll does for
// 64-bit programs.
//
// Threads are found two ways: once, by the windows open when the helper
// starts, and then by the creation of every window of the desktop, seen
// through an out-of-context WinEvent hook (posted to this thread, across
// bitness). A window shown before its thread's hook was in place is reported
// as shown by the helper itself, so that it is framed as if its hook had seen
// it.
//
// Command line: the process id of Tarnwell.exe. The helper ends when that
// process ends (giving the captions it cut back first, as the program can no
// longer ask) or when its thread gets WM_QUIT from the program.
#include <windows.h>

#include <cstdlib>
#include <map>
#include <string>

#include "hook/EventCodes.h"
#include "hook/FrameMessages.h"

using namespace tarnwell;

namespace {

using HookThreadFn = HHOOK(WINAPI*)(DWORD);
using UnhookThreadFn = BOOL(WINAPI*)(HHOOK);

// Exit codes, for whoever looks at a helper that did not start.
constexpr int kExitNoProgram = 2;
constexpr int kExitNoLibrary = 3;
constexpr int kExitNoWinEvents = 4;

// A report waits at most this long for the control window, as the hook's do.
constexpr UINT kReportWaitMs = 1000;
// The dead threads' entries are dropped every this many threads hooked.
constexpr size_t kPruneEvery = 32;

struct ThreadEntry {
    DWORD process = 0;
    HHOOK hook = nullptr;  // null: a thread of a program this helper does not serve
};

struct Helper {
    HookThreadFn hookThread = nullptr;
    UnhookThreadFn unhookThread = nullptr;
    DWORD ownerProcess = 0;
    std::map<DWORD, ThreadEntry> threads;
    size_t hookedSincePrune = 0;
};

Helper helper;

HWND controlWindow()
{
    return FindWindowA(kControlWindowClass, nullptr);
}

// A 32-bit program on 64-bit Windows runs under WoW64, as this helper does.
bool isWow64Process(DWORD pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (!process) return false;
    BOOL wow64 = FALSE;
    const bool known = IsWow64Process(process, &wow64) != FALSE;
    CloseHandle(process);
    return known && wow64;
}

bool threadAlive(DWORD threadId)
{
    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, threadId);
    if (!thread) return false;
    const bool alive = WaitForSingleObject(thread, 0) == WAIT_TIMEOUT;
    CloseHandle(thread);
    return alive;
}

// Entries of threads that ended go, so that their ids can be served anew when
// the system gives them to a thread of another program.
void pruneThreads()
{
    for (auto it = helper.threads.begin(); it != helper.threads.end();) {
        if (threadAlive(it->first)) {
            ++it;
            continue;
        }
        if (it->second.hook) helper.unhookThread(it->second.hook);
        it = helper.threads.erase(it);
    }
}

BOOL CALLBACK catchUpWindow(HWND window, LPARAM)
{
    // Shown before the hook could see it: reported now, as the hook would
    // have. A window shown after the hook went in is reported twice, which
    // the program takes as one.
    if (!IsWindowVisible(window)) return TRUE;
    const HWND control = controlWindow();
    if (!control) return FALSE;
    DWORD_PTR ignored;
    SendMessageTimeoutA(control, WM_FRAME_EVENT, reinterpret_cast<WPARAM>(window), wireCode(EventCode::Shown),
                        SMTO_NORMAL | SMTO_ABORTIFHUNG, kReportWaitMs, &ignored);
    return TRUE;
}

// Installs the hook on the thread of the window if it is a 32-bit program's
// and not hooked yet, then catches its shown windows up.
void serveThreadOf(HWND window)
{
    DWORD pid = 0;
    const DWORD threadId = GetWindowThreadProcessId(window, &pid);
    if (threadId == 0 || pid == GetCurrentProcessId() || pid == helper.ownerProcess) return;
    const auto known = helper.threads.find(threadId);
    if (known != helper.threads.end()) {
        if (known->second.process == pid) return;
        // The id of an ended thread, given to a thread of another program.
        if (known->second.hook) helper.unhookThread(known->second.hook);
        helper.threads.erase(known);
    }
    ThreadEntry entry;
    entry.process = pid;
    if (isWow64Process(pid)) entry.hook = helper.hookThread(threadId);
    helper.threads[threadId] = entry;
    if (!entry.hook) return;
    if (++helper.hookedSincePrune >= kPruneEvery) {
        helper.hookedSincePrune = 0;
        pruneThreads();
    }
    EnumThreadWindows(threadId, catchUpWindow, 0);
}

void CALLBACK windowCreated(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (event != EVENT_OBJECT_CREATE || object != OBJID_WINDOW || child != CHILDID_SELF || !window) return;
    serveThreadOf(window);
}

BOOL CALLBACK sweepWindow(HWND window, LPARAM)
{
    serveThreadOf(window);
    return TRUE;
}

BOOL CALLBACK giveBackWindow(HWND window, LPARAM)
{
    DWORD_PTR ignored;
    SendMessageTimeoutA(window, WM_FRAME_CLIP, reinterpret_cast<WPARAM>(window), GIVE_BACK_CAPTIONS,
                        SMTO_NORMAL | SMTO_ABORTIFHUNG, kReportWaitMs, &ignored);
    // One window carries the request for its whole thread.
    return FALSE;
}

// Takes every hook off; when the program is gone, first asks each hooked
// thread to give back the captions it cut, which nobody else can now.
void unhookAll(bool programGone)
{
    for (auto& [threadId, entry] : helper.threads) {
        if (!entry.hook) continue;
        if (programGone) EnumThreadWindows(threadId, giveBackWindow, 0);
        helper.unhookThread(entry.hook);
    }
    helper.threads.clear();
}

std::wstring ownFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return L"";
    std::wstring folder(path, n);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    helper.ownerProcess = static_cast<DWORD>(std::strtoul(commandLine, nullptr, 10));
    HANDLE owner = helper.ownerProcess ? OpenProcess(SYNCHRONIZE, FALSE, helper.ownerProcess) : nullptr;
    if (!owner) return kExitNoProgram;

    // Beside the helper by full path: the current folder must not supply another.
    HMODULE library = LoadLibraryW((ownFolder() + L"tarnwell32.dll").c_str());
    if (library) {
        helper.hookThread = reinterpret_cast<HookThreadFn>(reinterpret_cast<void*>(GetProcAddress(library, "HookThread")));
        helper.unhookThread =
            reinterpret_cast<UnhookThreadFn>(reinterpret_cast<void*>(GetProcAddress(library, "UnhookThread")));
    }
    if (!helper.hookThread || !helper.unhookThread) return kExitNoLibrary;

    // The thread's message queue, before anything is posted to it.
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    HWINEVENTHOOK created = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, windowCreated, 0, 0,
                                            WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (!created) return kExitNoWinEvents;
    EnumWindows(sweepWindow, 0);

    bool programGone = false;
    for (bool running = true; running;) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &owner, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) {
            programGone = true;
            break;
        }
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                running = false;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // No thread is hooked after the creation hook is gone.
    UnhookWinEvent(created);
    unhookAll(programGone);
    CloseHandle(owner);
    return 0;
}
