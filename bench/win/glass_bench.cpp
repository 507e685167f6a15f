// The real Tarnwell.exe with 1, 10 and 20 framed Notepads, in three cases:
//   still    nothing happens on the desktop;
//   drag     a captioned window of the benchmark, below every Notepad in the
//            z-order, moved to and fro every 40 ms under their title bars
//            (each move timed: the report of the move is answered once the
//            program has handled it, glass and all);
//   repaint  a window of the benchmark behind the upper rows of the newest
//            Notepad's title area, below every Notepad in the z-order,
//            changes colour 10 times a second, each time by a sent repaint,
//            without moving; the glass just right of it, where only the blur
//            carries its colour, is read off the screen until it changes: how
//            late the glass follows.
// For each: the program's processor share (read from the host) and the mode
// its label shows, read every 110 ms with the control window held in front.
//
//   glass_bench [--frames=1,10,20] [--seconds=10] [--wait=10] [--cases=still,drag,repaint]
//               [--dir=FOLDER]
// --dir: the folder of the Tarnwell.exe to run (its LIB\ and tarnwell.dll
// beside it); by default this program's own. Run from the folder of the programs.
//
// Under Wine a screen copy shows the frame's own windows; the program finds
// that out and recovers what lies behind its glass from the copy, so the
// repainting window lies behind the glass as it would on Windows. Wine 8 with
// its compositor, though, shows this window above the layered frame windows
// that the z-order lists above it, so there the case reads "not followed":
// it measures on Windows only. (tests/win/glass_behind_test.cpp follows a
// change behind the glass under Wine by colouring the desktop itself.)
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tests/win/support/BenchSupport.h"
#include "glass/FrameGeometry.h"

using namespace bench;

namespace {

// The program's share of one processor over the given time while step runs
// every stepMs, and the widths of the mode label read every 110 ms ("width x
// count"); "Realtime Mode" is the wider of the two texts.
struct Measured {
    double share;
    std::string labels;
    int realtimeReadings = 0, readings = 0;
};

Measured measure(RealProgram& program, int seconds, int stepMs, const std::function<void()>& step)
{
    // In front, so that no Notepad covers the label (a z-order change before the span).
    SetWindowPos(program.control, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    std::map<int, int> widths;
    const int64_t cpu0 = programProcessorTime(program);
    const double wall0 = nowUs(), end = wall0 + seconds * 1e6;
    double nextStep = wall0, nextLabel = wall0;
    while (nowUs() < end) {
        const double t = nowUs();
        if (step && t >= nextStep) {
            step();
            nextStep += stepMs * 1000.0;
        }
        if (t >= nextLabel) {
            ++widths[wintest::modeLabelWidth(program.control)];
            nextLabel += 110e3;
        }
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(1);
    }
    Measured m;
    m.share = (static_cast<double>(programProcessorTime(program) - cpu0) / 10.0) / (nowUs() - wall0);
    int widest = 0;
    for (const auto& [width, count] : widths) widest = std::max(widest, width);
    for (const auto& [width, count] : widths) {
        m.labels += std::to_string(width) + " px x " + std::to_string(count) + "  ";
        m.readings += count;
        if (width == widest && width > 110) m.realtimeReadings += count;
    }
    return m;
}


// A window of one colour, painted by its paint message.
COLORREF paintColour = RGB(255, 0, 0);

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        const vcl::UniqueBrush b(CreateSolidBrush(paintColour));
        FillRect(dc, &ps.rcPaint, b.get());
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

COLORREF screenPixel(HDC screen, int x, int y)
{
    return GetPixel(screen, x, y);
}

// The glass there changed: under Wine it shows the top edge blended over it,
// so the change is a step in colour, not the window's own colour.
bool changedFrom(COLORREF before, COLORREF now)
{
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    return d(GetRValue(before), GetRValue(now)) + d(GetGValue(before), GetGValue(now)) +
               d(GetBValue(before), GetBValue(now)) > 48;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<int> frameCounts = listOption(argc, argv, "frames", "1,10,20");
    const int seconds = std::max(1, intOption(argc, argv, "seconds", 10));
    const int waitSeconds = std::max(0, intOption(argc, argv, "wait", 10));
    const std::string cases = option(argc, argv, "cases", "still,drag,repaint");
    std::string dirOption = option(argc, argv, "dir", "");
    std::wstring dir = wintest::programFolder();
    if (!dirOption.empty()) {
        dir = std::wstring(dirOption.begin(), dirOption.end());
        if (dir.back() != L'\\') dir += L'\\';
    }
    auto wants = [&](const char* c) { return cases.find(c) != std::string::npos; };

    WNDCLASSW wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = L"GlassBenchWindow";
    RegisterClassW(&wc);

    RealProgram program;
    if (!program.launch(dir, dir + L"Tarnwell.exe")) {
        line("error: Tarnwell.exe did not start from %s", dirOption.c_str());
        return 1;
    }
    line("frames | case | share | mode label readings (Realtime Mode is the wider) | Realtime part | "
         "timed: move returns (drag) or glass follows (repaint), median / 90th percentile ms | seen");
    wintest::pump(1000);
    // The floor: the program before its start button, its governor's timer
    // alone, no hook and no frame.
    Sleep(static_cast<DWORD>(waitSeconds) * 1000);
    const Measured idle = measure(program, seconds, 0, nullptr);
    line("0 | before the start button | %.4f | %s | %.2f | | ", idle.share, idle.labels.c_str(),
         idle.readings ? static_cast<double>(idle.realtimeReadings) / idle.readings : 0.0);
    const Notepads notepads;
    HWND first = startFramed(program, notepads, 30e6);
    if (!first) {
        line("error: the start button's Notepad did not show with a frame");
        return 1;
    }
    SetWindowPos(program.control, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    std::vector<std::unique_ptr<Notepad>> extra;
    HWND newest = first;
    int count = 1;
    for (int n : frameCounts) {
        for (; count < n; ++count) {
            extra.push_back(std::make_unique<Notepad>(0));
            HWND w = openFramed(program, *extra.back(), 30e6, 20e6);
            if (!w) {
                line("error: Notepad %d did not show with a frame", count + 1);
                return 1;
            }
            newest = w;
        }
        auto row = [&](const char* what, const Measured& m, const std::vector<double>& timed, const std::string& seen) {
            line("%d | %s | %.4f | %s | %.2f | %.1f / %.1f | %s", n, what, m.share, m.labels.c_str(),
                 m.readings ? static_cast<double>(m.realtimeReadings) / m.readings : 0.0, percentile(timed, 0.5),
                 percentile(timed, 0.9), seen.c_str());
        };

        if (wants("still")) {
            Sleep(static_cast<DWORD>(waitSeconds) * 1000);
            row("still", measure(program, seconds, 0, nullptr), {}, "");
        }

        if (wants("drag")) {
            // Below every Notepad, under their title bars.
            HWND dragged = CreateWindowExW(WS_EX_NOACTIVATE, wc.lpszClassName, L"dragged", WS_OVERLAPPEDWINDOW, 40, 20,
                                           700, 400, nullptr, nullptr, wc.hInstance, nullptr);
            paintColour = RGB(200, 120, 40);
            SetWindowPos(dragged, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            wintest::pump(500);
            std::vector<double> moves;
            int stepNo = 0;
            const Measured m = measure(program, seconds, 40, [&] {
                const int k = stepNo++ % 20;
                const int x = 40 + (k < 10 ? k : 20 - k) * 24;
                const double a = nowUs();
                SetWindowPos(dragged, nullptr, x, 20 + x / 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                moves.push_back((nowUs() - a) / 1000);
            });
            row("drag (move every 40 ms)", m, moves, std::to_string(moves.size()) + " moves");
            DestroyWindow(dragged);
            wintest::pump(500);
        }

        if (wants("repaint")) {
            const RECT title = wintest::expectedFrame(newest)[4];
            constexpr int kRows = 13;  // the window covers the title area's rows 0 to 12
            const int x0 = title.left + (title.right - title.left) * 2 / 5, width = 200;
            // Below every Notepad, as the dragged window (a popup placed at
            // the bottom shows above the frame windows under Wine).
            HWND painter = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_OVERLAPPED,
                                           x0, title.top, width, kRows, nullptr, nullptr, wc.hInstance, nullptr);
            SetWindowLongPtrW(painter, GWL_STYLE, GetWindowLongPtrW(painter, GWL_STYLE) & ~(WS_CAPTION | WS_SYSMENU));
            SetWindowPos(painter, HWND_BOTTOM, x0, title.top, width, kRows,
                         SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
            paintColour = RGB(255, 0, 0);
            UpdateWindow(painter);
            wintest::pump(1000);
            const vcl::WindowDC screen(nullptr);
            // Two pixels right of the window: the blur smears rightwards.
            const int px = x0 + width + 2, py = title.top + kRows / 2;
            std::vector<double> late;
            int missed = 0;
            bool red = true;
            const Measured m = measure(program, seconds, 100, [&] {
                red = !red;
                const COLORREF shown = screenPixel(screen.get(), px, py);
                paintColour = red ? RGB(255, 0, 0) : RGB(0, 0, 255);
                InvalidateRect(painter, nullptr, FALSE);
                UpdateWindow(painter);
                const double a = nowUs();
                const double seen = firstTime(
                    [&] { return changedFrom(shown, screenPixel(screen.get(), px, py)); }, 1e6);
                if (seen < 0) ++missed;
                else late.push_back((seen - a) / 1000);
            });
            row("repaint (10 times a second)", m, late,
                std::to_string(late.size()) + " followed, " + std::to_string(missed) + " not within 1 s");
            DestroyWindow(painter);
            wintest::pump(500);
        }
    }
    SetWindowPos(program.control, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    extra.clear();
    program.process.terminate();
    return 0;
}
