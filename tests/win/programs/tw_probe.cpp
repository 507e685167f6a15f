// Reads window state for the pointer tests in tests/scripts, which cannot call
// Win32 themselves. Started from the Unix side, even a GUI program writes to
// the shell's stdout, so every answer is printed as plain words and numbers,
// one item a line, for the script to read with `read`.
//
// Usage: tw_probe QUERY [ARGS] answers one query; tw_probe serve answers one
// query a line from stdin, each answer followed by a line "end", until stdin
// closes: a Wine process start costs a third of a second, a served query
// next to nothing. Window handles are decimal numbers.
//   start            press the control window's start button          -> ok | none
//   quit             close the control window as a user closes it       -> ok | none
//   windows CLASS    top-level windows of a class                      -> HWND PID (per line)
//   rect HWND        window rectangle                                  -> L T R B | gone
//   region HWND      window region box, window coordinates             -> L T R B | none | gone
//   state HWND       visible iconic zoomed showCmd (of the placement)  -> V I Z S | gone
//   frames           top-level frame windows of the program            -> HWND L T R B VISIBLE TOPMOST EXSTYLE (per line)
//   edges HWND       where the four edges of HWND's frame belong, and
//                    whether a visible frame window is exactly there
//                    (an edge a maximised window has none of: 0 0 0 0 1) -> EDGE L T R B FOUND (per line)
//   picture HWND     the screen place and width of the picture the top
//                    edge shows part of (all of it when restored)      -> X Y W | gone
//   workarea HWND    work area of the monitor the window is on         -> L T R B | gone
//   maximize HWND    maximise a window                                 -> ok | gone
//   look HWND        the look of HWND's frame on the screen: the opacity
//                    its left edge shows with (-1: cannot tell), the
//                    title panel's layered opacity (-1: no panel), and
//                    how much redder than green and blue its close
//                    button shows, and which look they make            -> EDGE GLASS RED active|inactive|unclear | gone
//   open COMMAND     start a program (a name alone is looked for in the
//                    probe's folder, then the system folder)          -> PID | failed
//   menus            open popup menus                                  -> L T R B (per line)
//   foreground       the foreground window                             -> HWND CLASS PID | none
//   process PID      whether a process still runs                      -> running | ended
//   kill PID         end a process the test caused to run              -> ok | failed
//   place HWND L T W H  move and size a window (SWP_NOACTIVATE)       -> ok | gone
//   restore HWND     restore a minimised or maximised window           -> ok | gone
//   text HWND        a Notepad's text, in brackets                     -> [TEXT] | gone
//   clean HWND       empty a Notepad's text and mark it unmodified, so
//                    that stray keys cannot hold up its close          -> ok | gone
//   dirty HWND TEXT  give a Notepad TEXT as unsaved changes            -> ok | gone
//   front HWND       bring a window to the front, as a program would  -> ok | failed
//   cancel PID       answer Cancel to the question a process asks      -> ok | none
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "glass/FrameGeometry.h"
#include "glass/TargetShape.h"
#include "tests/win/programs/ProbeWindows.h"
#include "tests/win/support/LookOnScreen.h"
#include "ui/Handles.h"

using namespace probe;

namespace {

// Frame windows are top-level windows of the program that owns the control window.
std::vector<HWND> frameWindows()
{
    HWND control = controlWindow();
    return control ? topLevel("TarnwellControl", processOf(control)) : std::vector<HWND>{};
}

void printRect(const RECT& r)
{
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
}

int edges(HWND target)
{
    RECT r;
    if (!GetWindowRect(target, &r)) {
        std::printf("gone\n");
        return 0;
    }
    const tarnwell::FrameLayout layout = tarnwell::frameLayout(tarnwell::measureTarget(target, r), tarnwell::kSkinSlices);
    const std::vector<HWND> frames = frameWindows();
    for (int e = 0; e < 4; ++e) {
        // A maximised window's side and bottom edges are not shown: nothing to find.
        if (!layout.edgeShown[e]) {
            std::printf("%d 0 0 0 0 1\n", e);
            continue;
        }
        const tarnwell::Placement p = layout.edges[e];
        // The frame hands sizes below zero to the window system as zero.
        const RECT want{p.x, p.y, p.x + std::max(p.width, 0), p.y + std::max(p.height, 0)};
        bool found = false;
        for (HWND w : frames) {
            RECT have;
            if (IsWindowVisible(w) && GetWindowRect(w, &have) && EqualRect(&have, &want)) found = true;
        }
        std::printf("%d %ld %ld %ld %ld %d\n", e, want.left, want.top, want.right, want.bottom, found ? 1 : 0);
    }
    return 0;
}

// The visible frame window standing exactly at p, or null.
HWND frameWindowAt(const tarnwell::Placement& p)
{
    const RECT want{p.x, p.y, p.x + std::max(p.width, 0), p.y + std::max(p.height, 0)};
    for (HWND w : frameWindows()) {
        RECT have;
        if (IsWindowVisible(w) && GetWindowRect(w, &have) && EqualRect(&have, &want)) return w;
    }
    return nullptr;
}

int look(HWND target)
{
    RECT r;
    if (!GetWindowRect(target, &r)) {
        std::printf("gone\n");
        return 0;
    }
    using namespace tarnwell;
    // Where the program lays the frame out: from the lines measured on the window.
    const FrameLayout layout = frameLayout(measureTarget(target, r), kSkinSlices);
    auto rectOf = [](const Placement& p) { return RECT{p.x, p.y, p.x + p.width, p.y + p.height}; };
    const Placement left = layout.edges[EdgeLeft];
    const Placement top = layout.edges[EdgeTop];
    int edge = -1;
    lookonscreen::Skin skin;
    if (frameWindowAt(left) && lookonscreen::readSkin("LIB\\Left.tmg", skin))
        edge = lookonscreen::leftEdgeOpacity(rectOf(left), skin);
    int glass = -1;
    BYTE alpha = 0;
    DWORD flags = 0;
    if (HWND panel = frameWindowAt(layout.title))
        if (GetLayeredWindowAttributes(panel, nullptr, &alpha, &flags) && (flags & LWA_ALPHA)) glass = alpha;
    const int red = lookonscreen::closeButtonRedness(rectOf(top));
    std::printf("%d %d %d %s\n", edge, glass, red, lookonscreen::lookName(edge, glass, red));
    return 0;
}

int run(int argc, char** argv)
{
    if (argc < 2) return 2;
    const char* q = argv[1];
    auto arg = [&](int i) -> const char* { return i < argc ? argv[i] : "0"; };

    // Pressed as a user presses it: only once the control window shows.
    if (!std::strcmp(q, "start")) {
        HWND control = controlWindow();
        HWND button = control && IsWindowVisible(control) ? FindWindowExA(control, nullptr, "Button", nullptr) : nullptr;
        if (button) PostMessageA(button, BM_CLICK, 0, 0);
        std::printf(button ? "ok\n" : "none\n");
        return 0;
    }
    // Whether the start button took a press: the program disables it then.
    if (!std::strcmp(q, "startstate")) {
        HWND control = controlWindow();
        HWND button = control ? FindWindowExA(control, nullptr, "Button", nullptr) : nullptr;
        std::printf("%s\n", !button ? "none" : IsWindowEnabled(button) ? "not pressed" : "pressed");
        return 0;
    }
    if (!std::strcmp(q, "quit")) {
        HWND control = controlWindow();
        if (control) PostMessageA(control, WM_CLOSE, 0, 0);
        std::printf(control ? "ok\n" : "none\n");
        return 0;
    }
    if (!std::strcmp(q, "windows")) {
        for (HWND w : topLevel(arg(2))) std::printf("%llu %lu\n", handleNumber(w), processOf(w));
        return 0;
    }
    if (!std::strcmp(q, "rect")) {
        RECT r;
        if (GetWindowRect(handleArg(arg(2)), &r)) printRect(r);
        else std::printf("gone\n");
        return 0;
    }
    if (!std::strcmp(q, "region")) {
        HWND w = handleArg(arg(2));
        const vcl::UniqueRegion rgn(CreateRectRgn(0, 0, 0, 0));
        RECT box;
        if (!IsWindow(w)) std::printf("gone\n");
        else if (GetWindowRgn(w, rgn.get()) != ERROR && GetRgnBox(rgn.get(), &box) != ERROR) printRect(box);
        else std::printf("none\n");
        return 0;
    }
    if (!std::strcmp(q, "state")) {
        HWND w = handleArg(arg(2));
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        if (!IsWindow(w) || !GetWindowPlacement(w, &wp)) {
            std::printf("gone\n");
            return 0;
        }
        std::printf("%d %d %d %u\n", IsWindowVisible(w) ? 1 : 0, IsIconic(w) ? 1 : 0, IsZoomed(w) ? 1 : 0,
                    wp.showCmd);
        return 0;
    }
    if (!std::strcmp(q, "frames")) {
        for (HWND w : frameWindows()) {
            RECT r{};
            GetWindowRect(w, &r);
            const LONG ex = GetWindowLongA(w, GWL_EXSTYLE);
            std::printf("%llu %ld %ld %ld %ld %d %d %08lx\n", handleNumber(w), r.left, r.top, r.right, r.bottom,
                        IsWindowVisible(w) ? 1 : 0, (ex & WS_EX_TOPMOST) ? 1 : 0, static_cast<unsigned long>(ex));
        }
        return 0;
    }
    if (!std::strcmp(q, "edges")) return edges(handleArg(arg(2)));
    if (!std::strcmp(q, "picture")) {
        RECT r;
        HWND w = handleArg(arg(2));
        if (!GetWindowRect(w, &r)) {
            std::printf("gone\n");
            return 0;
        }
        const tarnwell::Placement p =
            tarnwell::frameLayout(tarnwell::measureTarget(w, r), tarnwell::kSkinSlices).topPicture;
        std::printf("%d %d %d\n", p.x, p.y, p.width);
        return 0;
    }
    if (!std::strcmp(q, "workarea")) {
        MONITORINFO m{};
        m.cbSize = sizeof m;
        HWND w = handleArg(arg(2));
        if (IsWindow(w) && GetMonitorInfoW(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), &m)) printRect(m.rcWork);
        else std::printf("gone\n");
        return 0;
    }
    if (!std::strcmp(q, "maximize")) {
        HWND w = handleArg(arg(2));
        const bool ok = IsWindow(w);
        if (ok) ShowWindow(w, SW_MAXIMIZE);
        std::printf(ok ? "ok\n" : "gone\n");
        return 0;
    }
    if (!std::strcmp(q, "look")) return look(handleArg(arg(2)));
    if (!std::strcmp(q, "open")) {
        std::string command;
        for (int i = 2; i < argc; ++i) command += std::string(i > 2 ? " " : "") + argv[i];
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION info{};
        if (command.empty() || !CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &info)) {
            std::printf("failed\n");
            return 0;
        }
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        std::printf("%lu\n", info.dwProcessId);
        return 0;
    }
    if (!std::strcmp(q, "menus")) {
        for (HWND w : topLevel("#32768")) {
            RECT r;
            if (IsWindowVisible(w) && GetWindowRect(w, &r)) printRect(r);
        }
        return 0;
    }
    if (!std::strcmp(q, "foreground")) {
        HWND w = GetForegroundWindow();
        char cls[256] = {};
        if (w) GetClassNameA(w, cls, sizeof cls);
        if (w) std::printf("%llu %s %lu\n", handleNumber(w), cls, processOf(w));
        else std::printf("none\n");
        return 0;
    }
    if (!std::strcmp(q, "process") || !std::strcmp(q, "kill")) {
        const DWORD pid = std::strtoul(arg(2), nullptr, 10);
        const vcl::UniqueKernelHandle p(
            OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
        const bool running = p && WaitForSingleObject(p.get(), 0) == WAIT_TIMEOUT;
        if (!std::strcmp(q, "process")) {
            std::printf(running ? "running\n" : "ended\n");
        } else {
            const bool ok =
                running && TerminateProcess(p.get(), 1) && WaitForSingleObject(p.get(), 5000) == WAIT_OBJECT_0;
            std::printf(ok ? "ok\n" : "failed\n");
        }
        return 0;
    }
    if (!std::strcmp(q, "place")) {
        HWND w = handleArg(arg(2));
        const bool ok = IsWindow(w) && SetWindowPos(w, nullptr, std::atoi(arg(3)), std::atoi(arg(4)), std::atoi(arg(5)),
                                                    std::atoi(arg(6)), SWP_NOZORDER | SWP_NOACTIVATE);
        std::printf(ok ? "ok\n" : "gone\n");
        return 0;
    }
    if (!std::strcmp(q, "restore")) {
        HWND w = handleArg(arg(2));
        const bool ok = IsWindow(w);
        if (ok) ShowWindow(w, SW_RESTORE);
        std::printf(ok ? "ok\n" : "gone\n");
        return 0;
    }
    if (!std::strcmp(q, "text")) {
        HWND edit = FindWindowExA(handleArg(arg(2)), nullptr, "Edit", nullptr);
        char text[256] = {};
        DWORD_PTR unused = 0;
        if (edit && SendMessageTimeoutA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                                        SMTO_ABORTIFHUNG, 2000, &unused))
            std::printf("[%s]\n", text);
        else
            std::printf("gone\n");
        return 0;
    }
    if (!std::strcmp(q, "front")) {
        std::printf(SetForegroundWindow(handleArg(arg(2))) ? "ok\n" : "failed\n");
        return 0;
    }
    if (!std::strcmp(q, "cancel")) {
        const DWORD pid = std::strtoul(arg(2), nullptr, 10);
        bool found = false;
        for (HWND w : topLevel("#32770"))
            if (processOf(w) == pid && IsWindowVisible(w)) found = PostMessageA(w, WM_COMMAND, IDCANCEL, 0) != 0;
        std::printf(found ? "ok\n" : "none\n");
        return 0;
    }
    if (!std::strcmp(q, "clean") || !std::strcmp(q, "dirty")) {
        const bool dirty = !std::strcmp(q, "dirty");
        HWND edit = FindWindowExA(handleArg(arg(2)), nullptr, "Edit", nullptr);
        DWORD_PTR unused = 0;
        const char* text = dirty ? arg(3) : "";
        const bool ok = edit && SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text),
                                                    SMTO_ABORTIFHUNG, 2000, &unused) &&
                        SendMessageTimeoutA(edit, EM_SETMODIFY, dirty, 0, SMTO_ABORTIFHUNG, 2000, &unused);
        std::printf(ok ? "ok\n" : "gone\n");
        return 0;
    }
    return 2;
}

int serve()
{
    char line[512];
    while (std::fgets(line, sizeof line, stdin)) {
        char* words[16] = {const_cast<char*>("tw_probe")};
        int count = 1;
        for (char* w = std::strtok(line, " \t\r\n"); w && count < 16; w = std::strtok(nullptr, " \t\r\n"))
            words[count++] = w;
        if (count > 1 && run(count, words) != 0) std::printf("unknown query %s\n", words[1]);
        std::printf("end\n");
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const int rc = (__argc == 2 && !std::strcmp(__argv[1], "serve")) ? serve() : run(__argc, __argv);
    std::fflush(stdout);
    return rc;
}
