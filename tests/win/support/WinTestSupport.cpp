#include "tests/win/support/WinTestSupport.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "ui/Handles.h"

namespace wintest {

std::wstring programFolder()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    // The last separator is kept, so callers append a file name directly: C:\t\a.exe gives C:\t\.
    return s.substr(0, s.find_last_of(L"\\/") + 1);
}

ChildProcess::ChildProcess(const std::wstring& commandLine, const std::wstring& workingDir)
{
    STARTUPINFOW si{};
    si.cb = sizeof si;
    std::wstring cmd = commandLine;  // CreateProcessW may write to it
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr,
                        workingDir.empty() ? nullptr : workingDir.c_str(), &si, &info)) {
        startError_ = GetLastError();
        return;
    }
    process_.reset(info.hProcess);
    thread_.reset(info.hThread);
    id_ = info.dwProcessId;
}

ChildProcess::~ChildProcess()
{
    terminate();
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : process_(std::move(other.process_)),
      thread_(std::move(other.thread_)),
      id_(std::exchange(other.id_, 0)),
      startError_(std::exchange(other.startError_, 0))
{
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    if (this != &other) {
        terminate();
        process_ = std::move(other.process_);
        thread_ = std::move(other.thread_);
        id_ = std::exchange(other.id_, 0);
        startError_ = std::exchange(other.startError_, 0);
    }
    return *this;
}

// STILL_ACTIVE is the answer both when no process is held and when the time runs out. The handle
// is polled rather than waited on, so that pump can answer messages the child sends to this
// thread's windows.
DWORD ChildProcess::waitExit(DWORD timeoutMs)
{
    if (!process_) return STILL_ACTIVE;
    DWORD start = GetTickCount();
    while (WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it is 32.
        if (GetTickCount() - start > timeoutMs) return STILL_ACTIVE;
        pump(10);
    }
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.get(), &code);
    return code;
}

void ChildProcess::terminate()
{
    if (!process_) return;
    if (WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.get(), 1);
        // TerminateProcess only starts the ending; without this wait the process could still hold
        // its windows and files when the caller goes on.
        WaitForSingleObject(process_.get(), 5000);
    }
    thread_.reset();
    process_.reset();
    id_ = 0;
}

void pump(DWORD ms)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        // Bounded as well: a timer whose handler takes longer than its
        // interval is due again at every look, and the queue is never empty.
        while (GetTickCount() - start < ms && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        DWORD spent = GetTickCount() - start;
        if (spent >= ms) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent < 10 ? ms - spent : 10, QS_ALLINPUT);
    }
}

bool waitFor(const std::function<bool()>& pred, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (pred()) return true;
        // One last look after the time is up, so a condition that came true during the final pump
        // still counts.
        if (GetTickCount() - start > timeoutMs) return pred();
        pump(10);
    }
}

// Calls find anew on each round, so a window that is replaced while waiting is picked up. A window
// that exists but stays hidden gives nullptr.
HWND waitShown(const std::function<HWND()>& find, DWORD timeoutMs)
{
    HWND found = nullptr;
    waitFor(
        [&] {
            found = find();
            return found && IsWindowVisible(found);
        },
        timeoutMs);
    return found && IsWindowVisible(found) ? found : nullptr;
}

void placeWindow(HWND hwnd, const WindowPlace& where)
{
    SetWindowPos(hwnd, nullptr, where.x, where.y, where.width, where.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {
// What collect looks for and what it has gathered; a processId of 0 matches windows of every
// process.
struct EnumQuery {
    const char* className;
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK collect(HWND hwnd, LPARAM lp)
{
    auto* q = reinterpret_cast<EnumQuery*>(lp);
    char cls[256];
    // A window can be destroyed while the enumeration runs. One whose class cannot be read is
    // passed over, and TRUE keeps the enumeration going.
    if (!GetClassNameA(hwnd, cls, sizeof cls)) return TRUE;
    if (lstrcmpiA(cls, q->className) != 0) return TRUE;
    if (q->processId) {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        if (pid != q->processId) return TRUE;
    }
    q->found.push_back(hwnd);
    return TRUE;
}
}  // namespace

std::vector<HWND> topLevelWindows(const char* className, DWORD processId)
{
    EnumQuery q{className, processId, {}};
    EnumWindows(collect, reinterpret_cast<LPARAM>(&q));
    return q.found;
}

HWND findTopLevel(const char* className, DWORD processId)
{
    auto all = topLevelWindows(className, processId);
    return all.empty() ? nullptr : all.front();
}

// False when the window has no region of its own, since GetWindowRgn then answers ERROR. A region
// that is set but empty still gives true, with an empty box.
bool windowRegionBox(HWND hwnd, RECT& box)
{
    // GetWindowRgn copies into a region that must already exist, hence the empty one made here.
    const vcl::UniqueRegion rgn(CreateRectRgn(0, 0, 0, 0));
    const int kind = GetWindowRgn(hwnd, rgn.get());
    return kind != ERROR && GetRgnBox(rgn.get(), &box) != ERROR;
}

std::string windowText(HWND hwnd)
{
    // Zeroed, so a failed read gives an empty text; longer texts are cut at 511 characters.
    char buf[512] = {};
    GetWindowTextA(hwnd, buf, sizeof buf);
    return buf;
}

std::wstring windowTextW(HWND hwnd)
{
    wchar_t buf[512] = {};
    GetWindowTextW(hwnd, buf, 512);
    return buf;
}

std::wstring messageBoxText(HWND box)
{
    struct Take {
        static BOOL CALLBACK text(HWND child, LPARAM lp)
        {
            char cls[64];
            GetClassNameA(child, cls, sizeof cls);
            const std::wstring t = windowTextW(child);
            // The icon of a message box is a Static control too, but has no text, so empty ones
            // are skipped. The first with text is the message, and FALSE ends the enumeration
            // there.
            if (lstrcmpiA(cls, "Static") != 0 || t.empty()) return TRUE;
            *reinterpret_cast<std::wstring*>(lp) = t;
            return FALSE;
        }
    };
    std::wstring found;
    EnumChildWindows(box, Take::text, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string rectText(const RECT& r)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%ld,%ld)-(%ld,%ld)", static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right), static_cast<long>(r.bottom));
    return buf;
}

RECT makeRect(int left, int top, int right, int bottom)
{
    RECT r{left, top, right, bottom};
    return r;
}

bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// GetGuiResources answers 0 under Wine 8. The GDI count then comes from the
// process's GDI handle table, which the system keeps in the process itself and
// names in its process environment block: 65536 entries of 24 bytes, the
// object type in byte 14, 0 for a free entry.
namespace {

using QueryProcessFn = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
using QueryThreadFn = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);

// Copies a T out of another process's memory; a partial read counts as a failure.
template <typename T>
bool readRemote(HANDLE process, ULONG_PTR address, T& value)
{
    SIZE_T got = 0;
    return ReadProcessMemory(process, reinterpret_cast<const void*>(address), &value, sizeof value, &got) &&
           got == sizeof value;
}

#ifndef _WIN64
// 32-bit Wine leaves the 32-bit block's entry empty and names the table only in
// the process's 64-bit block. That one is reached through any thread's 64-bit
// thread block, whose address the 32-bit thread block keeps in GdiBatchCount.
ULONG_PTR tableOfWow64Process(HANDLE process, DWORD processId)
{
    static const auto queryThread = reinterpret_cast<QueryThreadFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
    if (!queryThread) return 0;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    const vcl::UniqueKernelHandle snapshotOwner(snapshot);
    ULONG_PTR table = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    // The snapshot holds the threads of the whole system, so they are filtered by owner. Any one
    // thread of the process will do: one that cannot be opened or read is skipped, and the loop
    // ends at the first that yields a table.
    for (BOOL more = Thread32First(snapshot, &entry); more && !table; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != processId) continue;
        const vcl::UniqueKernelHandle thread(OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID));
        if (!thread) continue;
        struct {
            LONG exitStatus;
            void* tebBaseAddress;
            void* clientId[2];
            ULONG_PTR affinity;
            LONG priority[2];
        } basic{};
        constexpr ULONG_PTR kGdiBatchCount = 0xF70, kPebOfTeb64 = 0x60, kTableOfPeb64 = 0xF8;
        ULONG teb64 = 0;
        ULONGLONG peb64 = 0, table64 = 0;
        // Each read supplies the address for the next: 32-bit thread block, 64-bit thread block,
        // 64-bit process block, table. Addresses of 4 GB and above are refused because ULONG_PTR
        // is 32 bits wide here and would cut them to a wrong address.
        if (queryThread(thread.get(), 0 /* ThreadBasicInformation */, &basic, sizeof basic, nullptr) == 0 &&
            readRemote(process, reinterpret_cast<ULONG_PTR>(basic.tebBaseAddress) + kGdiBatchCount, teb64) && teb64 &&
            readRemote(process, teb64 + kPebOfTeb64, peb64) && peb64 && peb64 < 0x100000000ull &&
            readRemote(process, static_cast<ULONG_PTR>(peb64) + kTableOfPeb64, table64) && table64 < 0x100000000ull)
            table = static_cast<ULONG_PTR>(table64);
    }
    return table;
}
#endif

}  // namespace

// Gives -1 when neither the system nor the table yields a count, so callers can tell that from a
// count of 0.
long gdiObjectsOf(HANDLE process)
{
    if (DWORD counted = GetGuiResources(process, GR_GDIOBJECTS)) return static_cast<long>(counted);
    static const auto query = reinterpret_cast<QueryProcessFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    if (!query) return -1;
    struct BasicInformation {
        void* reserved1;
        void* pebBaseAddress;
        void* reserved2[2];
        ULONG_PTR uniqueProcessId;
        void* reserved3;
    } info{};
    if (query(process, 0 /* ProcessBasicInformation */, &info, sizeof info, nullptr) != 0) return -1;
    // The entry naming the table lies at a different offset in the 64-bit and the 32-bit process
    // block; this follows the pointer size of the test program itself.
    constexpr ULONG_PTR kTableOffset = sizeof(void*) == 8 ? 0xF8 : 0x94;
    constexpr size_t kEntries = 65536, kEntrySize = 24, kTypeByte = 14;
    ULONG_PTR table = 0;
    if (!readRemote(process, reinterpret_cast<ULONG_PTR>(info.pebBaseAddress) + kTableOffset, table)) return -1;
#ifndef _WIN64
    if (!table) table = tableOfWow64Process(process, static_cast<DWORD>(info.uniqueProcessId));
#endif
    if (!table) return -1;
    // The whole table, 1572864 bytes, is copied in one read, and a shorter read is refused because
    // it would give too low a count.
    std::vector<unsigned char> entries(kEntries * kEntrySize);
    SIZE_T got = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(), entries.size(), &got) ||
        got != entries.size())
        return -1;
    long n = 0;
    // The type of entry 2, for example, is at byte 2 * 24 + 14 = 62; each entry in use adds 1.
    for (size_t i = 0; i < kEntries; ++i) n += entries[i * kEntrySize + kTypeByte] != 0;
    return n;
}

namespace {

struct WindowCount {
    DWORD processId;
    long n;
};

BOOL CALLBACK countChild(HWND, LPARAM lp)
{
    ++reinterpret_cast<WindowCount*>(lp)->n;
    return TRUE;
}

BOOL CALLBACK countTopLevel(HWND hwnd, LPARAM lp)
{
    auto* c = reinterpret_cast<WindowCount*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == c->processId) {
        ++c->n;
        EnumChildWindows(hwnd, countChild, lp);  // every descendant, once
    }
    return TRUE;
}

}  // namespace

// The fallback counts windows only, not menus, cursors or other USER objects, so its numbers are
// good for comparing before and after, not as full totals.
long userObjectsOf(HANDLE process, DWORD processId)
{
    if (DWORD counted = GetGuiResources(process, GR_USEROBJECTS)) return static_cast<long>(counted);
    WindowCount c{processId, 0};
    EnumWindows(countTopLevel, reinterpret_cast<LPARAM>(&c));
    // EnumWindows does not report message-only windows, so these are walked separately, each
    // search going on after the window found last.
    for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        c.n += pid == processId;
    }
    return c.n;
}

DWORD gdiObjects()
{
    // The -1 of a failed count becomes 0 here; converted to DWORD as it is, it would read as
    // 4294967295.
    return static_cast<DWORD>(std::max(0L, gdiObjectsOf(GetCurrentProcess())));
}

DWORD userObjects()
{
    return static_cast<DWORD>(std::max(0L, userObjectsOf(GetCurrentProcess(), GetCurrentProcessId())));
}

// A 32-bit test program on 64-bit Windows gets the Notepad in the 32-bit system folder, others the
// one in the system folder, so Notepad matches the bitness of the test program.
std::wstring systemNotepad()
{
    wchar_t folder[MAX_PATH];
    UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    using IsWow64Fn = BOOL(WINAPI*)(HANDLE, BOOL*);
    using Wow64FolderFn = UINT(WINAPI*)(LPWSTR, UINT);
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto isWow64 = reinterpret_cast<IsWow64Fn>(reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")));
    const auto wow64Folder =
        reinterpret_cast<Wow64FolderFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "GetSystemWow64DirectoryW")));
    BOOL wow64 = FALSE;
    // If the 32-bit folder cannot be had, n keeps the length of the system folder read above.
    if (isWow64 && wow64Folder && isWow64(GetCurrentProcess(), &wow64) && wow64)
        if (UINT m = wow64Folder(folder, MAX_PATH)) n = m;
    return std::wstring(folder, n) + L"\\notepad.exe";
}

std::wstring wow64Notepad()
{
    using Wow64FolderFn = UINT(WINAPI*)(LPWSTR, UINT);
    const auto wow64Folder = reinterpret_cast<Wow64FolderFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemWow64DirectoryW")));
    wchar_t folder[MAX_PATH];
    const UINT n = wow64Folder ? wow64Folder(folder, MAX_PATH) : 0;
    // 0 means there is no such folder, as on 32-bit Windows; MAX_PATH or more is the size needed
    // when the buffer is too small. Both give an empty path.
    if (n == 0 || n >= MAX_PATH) return L"";
    return std::wstring(folder, n) + L"\\notepad.exe";
}

std::vector<DWORD> processesNamed(const wchar_t* fileName)
{
    std::vector<DWORD> found;
    const vcl::UniqueKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    // A failed snapshot is INVALID_HANDLE_VALUE, not null, so both are tested.
    if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry))
        if (lstrcmpiW(entry.szExeFile, fileName) == 0) found.push_back(entry.th32ProcessID);
    return found;
}

// Gives one id for each top-level Notepad window, so a process with two such windows appears
// twice.
std::vector<DWORD> notepadProcesses()
{
    std::vector<DWORD> ids;
    for (HWND w : topLevelWindows("Notepad")) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        ids.push_back(pid);
    }
    return ids;
}

ServedWindow::ServedWindow(WNDPROC proc, const wchar_t* windowClass, const wchar_t* title, int x, int y,
                           HWND& created, DWORD timeoutMs)
    : proc_(proc), windowClass_(windowClass), title_(title), x_(x), y_(y), created_(created)
{
    // Cleared before the thread starts, so the wait below cannot take an old value for the new
    // window. The thread writes the caller's variable through this reference, so that variable
    // must outlive the thread.
    created_ = nullptr;
    thread_.reset(CreateThread(nullptr, 0, run, this, 0, &threadId_));
    waitFor([&] { return created_ != nullptr; }, timeoutMs);
}

ServedWindow::~ServedWindow()
{
    // WM_QUIT ends the loop in serveWindow, and the system destroys the window as its thread ends.
    // The wait gives the thread up to 3 seconds to leave before the members it uses go.
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    WaitForSingleObject(thread_.get(), 3000);
}

DWORD WINAPI ServedWindow::run(void* self)
{
    auto* w = static_cast<ServedWindow*>(self);
    serveWindow(w->proc_, w->windowClass_, w->title_, w->x_, w->y_, &w->created_);
    return 0;
}

// Window and loop must share one thread, because messages go to the thread that created the
// window. The call therefore returns only after WM_QUIT or a GetMessageW error, and reports the
// window through created before the loop begins.
void serveWindow(WNDPROC proc, const wchar_t* windowClass, const wchar_t* title, int x, int y, HWND* created)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = windowClass;
    RegisterClassW(&wc);
    *created = CreateWindowExW(0, windowClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 400, 300, nullptr,
                               nullptr, wc.hInstance, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
}

}  // namespace wintest
