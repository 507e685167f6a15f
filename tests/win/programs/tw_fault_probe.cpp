// Reads and pokes window state for the fault tests in tests/scripts, which
// stop and resume processes from the Unix side and cannot call Win32
// themselves. Started from the shell, even a GUI program writes to the
// shell's stdout. Window handles are decimal numbers.
//
// Usage: tw_fault_probe QUERY [ARGS]; exit code 0 unless said otherwise.
//   start             press the control window's start button  -> HWND of the control window | none (1)
//   notepads          visible Notepad windows                   -> HWND PID (per line)
//   edge HWND E       where edge E (0 top, 1 left, 2 bottom, 3 right) of
//                     HWND's frame belongs                      -> L T R B
//   framed HWND MS    waits up to MS ms until all four edges of a frame of
//                     the program stand around HWND and HWND's region
//                     cuts its caption away                     -> framed | not framed: WHY (1)
//   clipped HWND      whether HWND's region cuts its caption away -> clipped | not clipped: WHY (1)
//   answers HWND MS   whether HWND's thread takes a message
//                     within MS ms                              -> answered | no answer (1)
//   rect HWND         window rectangle                          -> L T R B | gone (1)
//   place HWND X Y [W H]  moves (and sizes) a window that answers -> ok
//   caption HWND      window text                               -> TEXT
//   close HWND        posts WM_CLOSE to a window                -> ok
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "glass/FrameGeometry.h"
#include "tests/win/programs/ProbeWindows.h"
#include "hook/CaptionCut.h"
#include "ui/Handles.h"

using namespace tarnwell;

using namespace probe;

namespace {

Placement edgeOf(HWND target, int edge)
{
    RECT r{};
    GetWindowRect(target, &r);
    const int32_t captionHeight = captionHeightFrom(GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CXEDGE));
    Placement p = edgePlacement(edge, IntRect{r.left, r.top, r.right, r.bottom}, captionHeight, kSkinSlices);
    // The frame clamps what it hands to the window system.
    if (p.width < 0) p.width = 0;
    if (p.height < 0) p.height = 0;
    return p;
}

std::string whyNotClipped(HWND target);

// Empty when target stands framed and clipped; otherwise what is missing.
std::string whyNotFramed(HWND target)
{
    if (!IsWindow(target)) return "the window is gone";
    HWND control = controlWindow();
    if (!control) return "no control window";
    DWORD program = 0;
    GetWindowThreadProcessId(control, &program);
    const std::vector<HWND> frames = topLevel("TarnwellControl", program);
    static const char* const names[4] = {"top", "left", "bottom", "right"};
    for (int e = 0; e < 4; ++e) {
        const Placement p = edgeOf(target, e);
        bool found = false;
        for (HWND f : frames) {
            RECT r{};
            GetWindowRect(f, &r);
            found = found || (IsWindowVisible(f) && r.left == p.x && r.top == p.y && r.right == p.x + p.width &&
                              r.bottom == p.y + p.height);
        }
        if (!found) return std::string("no ") + names[e] + " edge in place";
    }
    return whyNotClipped(target);
}

// Empty when target's region is the one that cuts its caption away.
std::string whyNotClipped(HWND target)
{
    const vcl::UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    RECT box{};
    if (GetWindowRgn(target, region.get()) == ERROR || GetRgnBox(region.get(), &box) == ERROR)
        return "no window region";
    RECT r{};
    GetWindowRect(target, &r);
    const ClipRect want = CaptionClipRect(r.right - r.left, r.bottom - r.top, GetSystemMetrics(SM_CYCAPTION),
                                          GetSystemMetrics(SM_CXEDGE));
    if (box.left != want.left || box.top != want.top || box.right != want.right || box.bottom != want.bottom)
        return "the region does not fit the window";
    return "";
}

bool answers(HWND hwnd, UINT ms)
{
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutA(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, ms, &ignored) != 0;
}

int usage()
{
    std::printf("usage: tw_fault_probe start|notepads|edge|framed|clipped|answers|rect|place|caption ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return usage();
    const std::string query = argv[1];
    if (query == "start") {
        HWND control = controlWindow();
        HWND button = control ? FindWindowExA(control, nullptr, "Button", nullptr) : nullptr;
        if (!button) {
            std::printf("none\n");
            return 1;
        }
        PostMessageA(button, BM_CLICK, 0, 0);
        std::printf("%llu\n", handleNumber(control));
        return 0;
    }
    if (query == "notepads") {
        for (HWND w : topLevel("Notepad")) {
            if (!IsWindowVisible(w)) continue;
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            std::printf("%llu %lu\n", handleNumber(w), static_cast<unsigned long>(pid));
        }
        return 0;
    }
    if (argc < 3) return usage();
    HWND hwnd = handleArg(argv[2]);
    if (query == "edge" && argc >= 4) {
        const Placement p = edgeOf(hwnd, std::atoi(argv[3]));
        std::printf("%d %d %d %d\n", p.x, p.y, p.x + p.width, p.y + p.height);
        return 0;
    }
    if (query == "framed" && argc >= 4) {
        const DWORD limit = static_cast<DWORD>(std::atoi(argv[3]));
        const DWORD start = GetTickCount();
        std::string why = whyNotFramed(hwnd);
        while (!why.empty() && GetTickCount() - start < limit) {
            Sleep(50);
            why = whyNotFramed(hwnd);
        }
        if (why.empty()) {
            std::printf("framed\n");
            return 0;
        }
        std::printf("not framed: %s\n", why.c_str());
        return 1;
    }
    if (query == "clipped") {
        const std::string why = IsWindow(hwnd) ? whyNotClipped(hwnd) : "the window is gone";
        if (why.empty()) {
            std::printf("clipped\n");
            return 0;
        }
        std::printf("not clipped: %s\n", why.c_str());
        return 1;
    }
    if (query == "answers" && argc >= 4) {
        if (answers(hwnd, static_cast<UINT>(std::atoi(argv[3])))) {
            std::printf("answered\n");
            return 0;
        }
        std::printf("no answer\n");
        return 1;
    }
    if (query == "rect") {
        RECT r{};
        if (!GetWindowRect(hwnd, &r)) {
            std::printf("gone\n");
            return 1;
        }
        std::printf("%ld %ld %ld %ld\n", static_cast<long>(r.left), static_cast<long>(r.top),
                    static_cast<long>(r.right), static_cast<long>(r.bottom));
        return 0;
    }
    if (query == "place" && argc >= 5) {
        const bool sized = argc >= 7;
        SetWindowPos(hwnd, nullptr, std::atoi(argv[3]), std::atoi(argv[4]), sized ? std::atoi(argv[5]) : 0,
                     sized ? std::atoi(argv[6]) : 0, (sized ? 0 : SWP_NOSIZE) | SWP_NOZORDER | SWP_NOACTIVATE);
        std::printf("ok\n");
        return 0;
    }
    if (query == "close") {
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
        std::printf("ok\n");
        return 0;
    }
    if (query == "caption") {
        char text[512] = {};
        GetWindowTextA(hwnd, text, sizeof text);
        std::printf("%s\n", text);
        return 0;
    }
    return usage();
}
