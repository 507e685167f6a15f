// What frames cost the real Tarnwell.exe in memory and system objects, and
// whether 100 Notepads decorated and closed one after another leave anything
// behind; with the program's own processor share at 1, 5 and 10 frames as it
// runs for real (its governor free to change the mode).
//
//   memory_bench [--frames=10] [--cycles=100] [--seconds=5]
// Run from the folder of the programs.
//
// Private bytes: PrivateUsage, or under Wine 8 (which leaves it 0) the equal
// PagefileUsage. GDI objects: the process's GDI handle table. USER objects:
// under Wine 8, which does not count them, the windows of the process.
#include "bench/win/RealProgram.h"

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
    return Sample{static_cast<double>(privateBytes(program.handle())) / 1024.0,
                  gdiObjectsOf(program.handle()), userObjectsOf(program.handle(), program.pid()),
                  frameWindows(program.pid()).size()};
}

void print(const char* what, const Sample& s)
{
    line("%s | %.0f | %ld | %ld | %d", what, s.privateKb, s.gdi, s.user, static_cast<int>(s.frameWindows));
}

// A Notepad of this process's own, shown with its frame; null on failure.
HWND openFramed(RealProgram& program, wintest::ChildProcess& process)
{
    process = wintest::ChildProcess(std::wstring(L"\"") + notepadPath() + L"\"");
    if (!process.started()) return nullptr;
    HWND notepad = nullptr;
    if (firstTime([&] { return (notepad = notepadOf(process.id())) != nullptr; }, 20e6) < 0) return nullptr;
    if (firstTime([&] { return framed(program.pid(), notepad); }, 10e6) < 0) return nullptr;
    return notepad;
}

// The program's own share of one processor over the given time.
double shareOf(RealProgram& program, int seconds)
{
    const int64_t cpu0 = program.processorTime();
    const double wall0 = nowUs();
    Sleep(static_cast<DWORD>(seconds) * 1000);
    return (static_cast<double>(program.processorTime() - cpu0) / 10.0) / (nowUs() - wall0);
}

}  // namespace

int main(int argc, char** argv)
{
    const int most = std::max(2, intOption(argc, argv, "frames", 10));
    const int cycles = std::max(1, intOption(argc, argv, "cycles", 100));
    const int seconds = std::max(1, intOption(argc, argv, "seconds", 5));

    RealProgram program;
    if (!program.start()) {
        line("error: Tarnwell.exe did not start");
        return 1;
    }
    wintest::pump(1000);
    const Sample idle = sample(program);
    const std::vector<DWORD> before = notepadProcesses();
    program.pressStart();
    HWND first = nullptr;
    firstTime(
        [&] {
            for (DWORD pid : notepadProcesses())
                if (std::find(before.begin(), before.end(), pid) == before.end()) first = notepadOf(pid);
            return first && framed(program.pid(), first);
        },
        30e6);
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
    at[1] = sample(program);
    share[1] = shareOf(program, seconds);
    print("1 frame", at[1]);

    std::vector<wintest::ChildProcess> extra(static_cast<size_t>(most));
    std::vector<HWND> extraWindows;
    for (int n = 2; n <= most; ++n) {
        HWND w = openFramed(program, extra[n - 1]);
        if (!w) {
            line("error: Notepad %d did not show with a frame", n);
            return 1;
        }
        extraWindows.push_back(w);
        Sleep(1000);
        at[n] = sample(program);
        if (n == 5 || n == most) {
            share[n] = shareOf(program, seconds);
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
    line("frames | share");
    for (int n = 1; n <= most; ++n)
        if (share[n] >= 0) line("%d | %.3f", n, share[n]);

    for (HWND w : extraWindows) closeNotepad(w);
    for (auto& p : extra) p.waitExit(5000);
    firstTime([&] { return sample(program).frameWindows == at[1].frameWindows; }, 10e6);
    Sleep(1000);
    const Sample back = sample(program);

    line("== %d cycles: a Notepad opened, shown with its frame, closed (one framed Notepad stays)", cycles);
    line("after cycle | private KB | GDI objects | USER objects (windows) | frame windows shown");
    print("0 (extra Notepads closed)", back);
    Sample tenth = back, last = back;
    int failures = 0;
    for (int c = 1; c <= cycles; ++c) {
        wintest::ChildProcess process;
        HWND w = openFramed(program, process);
        if (!w) {
            ++failures;
        } else {
            closeNotepad(w);
        }
        process.waitExit(5000);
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

    closeNotepad(first);
    program.stop();
    return failures ? 1 : 0;
}
