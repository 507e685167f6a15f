// What frames cost the real Tarnwell.exe in memory and system objects, and
// whether 100 Notepads decorated and closed one after another leave anything
// behind; with the program's own processor share at 1, 5 and 10 frames as it
// runs for real (its governor free to change the mode).
//
//   memory_bench [--frames=10] [--cycles=100] [--seconds=5] [--wait=0]
// --wait: seconds left to the program before each share is measured (under
// Wine the glass takes a while to settle, see docs/PERFORMANCE.md).
// While the share is measured the control window is held in front and its
// mode label read off the screen every 110 ms.
// Run from the folder of the programs.
//
// Private bytes: PrivateUsage, or under Wine 8 (which leaves it 0) the equal
// PagefileUsage. GDI objects: the process's GDI handle table. USER objects:
// under Wine 8, which does not count them, the windows of the process.
#include <map>
#include <memory>
#include <string>

#include "tests/win/support/BenchSupport.h"

using namespace bench;

namespace {

struct Sample {
    double privateKb;
    long gdi;
    long user;
    size_t frameWindows;
};

Sample sample(RealProgram& program)
{
    return Sample{static_cast<double>(privateBytes(program.process.handle())) / 1024.0,
                  gdiObjectsOf(program.process.handle()), userObjectsOf(program.process.handle(), program.pid()),
                  wintest::shownFrameWindows(program.pid()).size()};
}

void print(const char* what, const Sample& s)
{
    line("%s | %.0f | %ld | %ld | %d", what, s.privateKb, s.gdi, s.user, static_cast<int>(s.frameWindows));
}

// The program's own share of one processor over the given time, and the
// label widths read every 110 ms meanwhile ("width x count").
int waitSeconds = 0;

double shareOf(RealProgram& program, int seconds, std::string* labels = nullptr)
{
    Sleep(static_cast<DWORD>(waitSeconds) * 1000);
    // In front, so that no Notepad covers the label (one z-order change, before the span).
    if (labels) {
        SetWindowPos(program.control, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Sleep(1000);
    }
    std::map<int, int> widths;
    const int64_t cpu0 = programProcessorTime(program);
    const double wall0 = nowUs();
    const double end = wall0 + seconds * 1e6;
    while (nowUs() < end) {
        if (labels) ++widths[wintest::modeLabelWidth(program.control)];
        Sleep(110);
    }
    const double share = (static_cast<double>(programProcessorTime(program) - cpu0) / 10.0) / (nowUs() - wall0);
    if (labels) {
        for (const auto& [width, count] : widths) *labels += std::to_string(width) + " px x " + std::to_string(count) + "  ";
        SetWindowPos(program.control, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return share;
}

}  // namespace

int main(int argc, char** argv)
{
    const int most = std::max(2, intOption(argc, argv, "frames", 10));
    const int cycles = std::max(1, intOption(argc, argv, "cycles", 100));
    const int seconds = std::max(1, intOption(argc, argv, "seconds", 5));
    waitSeconds = std::max(0, intOption(argc, argv, "wait", 0));

    RealProgram program;
    if (!program.launch()) {
        line("error: Tarnwell.exe did not start");
        return 1;
    }
    wintest::pump(1000);
    const Sample idle = sample(program);
    line("== processor share of Tarnwell.exe over %d s before the start button (governor timer only)", seconds);
    line("before | %.3f", shareOf(program, seconds));
    const Notepads notepads;
    HWND first = startFramed(program, notepads, 30e6);
    if (!first) {
        line("error: the start button's Notepad did not show with a frame");
        return 1;
    }
    Sleep(2000);  // the governor settles on a mode

    line("== Tarnwell.exe with n framed Notepads");
    line("state | private KB | GDI objects | USER objects (windows) | frame windows shown");
    print("before the start button", idle);
    std::vector<Sample> at(static_cast<size_t>(most) + 1);
    std::vector<double> share(static_cast<size_t>(most) + 1, -1);
    std::vector<std::string> labels(static_cast<size_t>(most) + 1);
    at[1] = sample(program);
    share[1] = shareOf(program, seconds, &labels[1]);
    print("1 frame", at[1]);

    std::vector<std::unique_ptr<Notepad>> extra;
    std::vector<HWND> extraWindows;
    for (int n = 2; n <= most; ++n) {
        extra.push_back(std::make_unique<Notepad>(0));
        HWND w = openFramed(program, *extra.back(), 20e6, 10e6);
        if (!w) {
            line("error: Notepad %d did not show with a frame", n);
            return 1;
        }
        extraWindows.push_back(w);
        Sleep(1000);
        at[n] = sample(program);
        if (n == 5 || n == most) {
            share[n] = shareOf(program, seconds, &labels[n]);
            char what[32];
            std::snprintf(what, sizeof what, "%d frames", n);
            print(what, at[n]);
        }
    }
    line("per additional frame (1 -> %d frames) | %.0f | %.1f | %.1f | %.1f", most,
         (at[most].privateKb - at[1].privateKb) / (most - 1), static_cast<double>(at[most].gdi - at[1].gdi) / (most - 1),
         static_cast<double>(at[most].user - at[1].user) / (most - 1),
         static_cast<double>(at[most].frameWindows - at[1].frameWindows) / (most - 1));

    line("== processor share of Tarnwell.exe over %d s, nothing else happening (governor threshold 0.09)", seconds);
    line("frames | share | mode label widths read every 110 ms meanwhile");
    for (int n = 1; n <= most; ++n)
        if (share[n] >= 0) line("%d | %.3f | %s", n, share[n], labels[n].c_str());

    for (HWND w : extraWindows) closeNotepad(w);
    for (auto& p : extra) p->process.waitExit(5000);
    firstTime([&] { return sample(program).frameWindows == at[1].frameWindows; }, 10e6);
    Sleep(1000);
    const Sample back = sample(program);

    line("== %d cycles: a Notepad opened, shown with its frame, closed (one framed Notepad stays)", cycles);
    line("after cycle | private KB | GDI objects | USER objects (windows) | frame windows shown");
    print("0 (extra Notepads closed)", back);
    Sample tenth = back, last = back;
    int failures = 0;
    for (int c = 1; c <= cycles; ++c) {
        Notepad notepad(0);
        HWND w = openFramed(program, notepad, 20e6, 10e6);
        if (!w) {
            ++failures;
        } else {
            closeNotepad(w);
        }
        notepad.process.waitExit(5000);
        if (c == 10 || c % 25 == 0 || c == cycles) {
            firstTime([&] { return sample(program).frameWindows == at[1].frameWindows; }, 5e6);
            Sleep(500);
            const Sample s = sample(program);
            char what[16];
            std::snprintf(what, sizeof what, "%d", c);
            print(what, s);
            if (c == 10) tenth = s;
            last = s;
        }
    }
    line("growth cycle 10 -> %d | %.0f KB | %ld GDI | %ld USER | failures %d", cycles, last.privateKb - tenth.privateKb,
         last.gdi - tenth.gdi, last.user - tenth.user, failures);

    // With every Notepad closed the refresh timer keeps running.
    closeNotepad(first);
    firstTime([&] { return sample(program).frameWindows == 0; }, 10e6);
    Sleep(1000);
    line("== processor share of Tarnwell.exe over %d s with no frame left, the effect on", seconds);
    line("0 | %.3f", shareOf(program, seconds));
    program.process.terminate();
    return failures ? 1 : 0;
}
