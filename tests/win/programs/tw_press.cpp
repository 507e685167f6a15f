// Presses the start button of a running Tarnwell.exe and waits until the
// Notepad it launches has its frame, for scripts/run on a display without a
// user. Usage: tw_press [arrange]
//   arrange  also lays the windows out side by side for a picture: Notepad on
//            the left with a few lines of text, the control window and the
//            shutdown dialog on the right. It returns once they are placed;
//            the picture waits until the screen has settled (scripts/lib/picture.sh).
// Exit code 0 once a Notepad is framed; 1 when the program is not found, 2
// when no framed Notepad appears in time.
#include <windows.h>

#include <cstring>

#include "ui/Handles.h"

namespace {

struct Search {
    const char* className;
    DWORD processId;  // 0: any process
    bool visibleOnly;
    bool layeredOnly;
    HWND first;
    int count;
};

BOOL CALLBACK visit(HWND hwnd, LPARAM lp)
{
    Search* s = reinterpret_cast<Search*>(lp);
    char cls[64];
    if (!GetClassNameA(hwnd, cls, sizeof cls) || lstrcmpiA(cls, s->className) != 0) return TRUE;
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (s->processId && pid != s->processId) return TRUE;
    if (s->visibleOnly && !IsWindowVisible(hwnd)) return TRUE;
    if (s->layeredOnly && !(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED)) return TRUE;
    if (!s->first) s->first = hwnd;
    ++s->count;
    return TRUE;
}

Search find(const char* className, DWORD processId, bool visibleOnly, bool layeredOnly = false)
{
    Search s{className, processId, visibleOnly, layeredOnly, nullptr, 0};
    EnumWindows(visit, reinterpret_cast<LPARAM>(&s));
    return s;
}

bool hasRegion(HWND hwnd)
{
    const vcl::UniqueRegion rgn(CreateRectRgn(0, 0, 0, 0));
    return GetWindowRgn(hwnd, rgn.get()) != ERROR;
}

// Polls until done() holds or the time is up.
template <typename Pred>
bool waitUntil(Pred done, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(50);
    }
    return true;
}

void moveTo(HWND hwnd, int x, int y, int w = 0, int h = 0)
{
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (w == 0) flags |= SWP_NOSIZE;
    SetWindowPos(hwnd, nullptr, x, y, w, h, flags);
}

void arrange(HWND notepad, HWND control, DWORD programId)
{
    // Arranged once the frame is built and Notepad has settled, so that the
    // screenshot shows the system at rest rather than in the middle of
    // building the frame.
    Sleep(1000);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(notepad, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    moveTo(notepad, 60, 80, 620, 420);
    if (HWND edit = FindWindowExA(notepad, nullptr, "Edit", nullptr)) {
        const char text[] =
            "Notepad, framed by Tarnwell.\r\n\r\n"
            "Its own caption is cut away; the glass frame around it is drawn\r\n"
            "by the program's layered windows: edges, title glass and buttons.\r\n";
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    moveTo(control, 740, 100);
    RECT c{};
    GetWindowRect(control, &c);
    if (HWND dialog = find("TForm2", programId, true).first) moveTo(dialog, 740, c.bottom + 20);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int)
{
    const bool wantArrange = std::strstr(cmdLine, "arrange") != nullptr;

    HWND control = nullptr;
    if (!waitUntil([&] { return (control = find("TZephlux", 0, true).first) != nullptr; }, 30000)) return 1;
    DWORD programId = 0;
    GetWindowThreadProcessId(control, &programId);
    HWND start = FindWindowExA(control, nullptr, "Button", nullptr);
    if (!start) return 1;
    PostMessageA(start, BM_CLICK, 0, 0);

    // A frame is four edges and the title panel: five shown layered windows.
    HWND notepad = nullptr;
    const bool framed = waitUntil(
        [&] {
            notepad = find("Notepad", 0, true).first;
            return notepad && hasRegion(notepad) && find("TarnwellControl", programId, true, true).count >= 5;
        },
        30000);
    if (!framed) return 2;
    if (wantArrange) arrange(notepad, control, programId);
    else Sleep(500);
    return 0;
}
