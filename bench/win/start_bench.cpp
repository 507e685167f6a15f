// How long a user waits for a frame, with the real Tarnwell.exe and Notepad:
//   - from a press of the start button to the Notepad it launches shown, and
//     to that Notepad shown with its whole frame in place;
//   - from a SetWindowPos that moves the framed Notepad to its frame in place
//     around the new position (and how long the call itself takes: it waits
//     for the hook, and the hook for the program).
// Every run starts the program afresh; medians of the runs. Each run first
// times the same things without the effect (Notepad launched directly, and
// moved, before the start button sets the hook): those are the references
// of the ratios, which compare packages and machines where absolute times do
// not (the 32-bit package under emulation, say).
//
//   start_bench [--runs=5] [--moves=10]
// Run from the folder of the programs.
#include "tests/win/support/BenchSupport.h"

using namespace bench;

int main(int argc, char** argv)
{
    const int runs = std::max(1, intOption(argc, argv, "runs", 5));
    const int moves = std::max(1, intOption(argc, argv, "moves", 10));

    std::vector<double> toShown, toFramed, shownToFramed, moveCall, moveToFrame;
    std::vector<double> bareShown, bareMove, startRatio, moveRatio;
    int failures = 0;
    for (int r = 0; r < runs; ++r) {
        RealProgram program;
        if (!program.launch()) {
            line("error: Tarnwell.exe did not start");
            return 1;
        }
        wintest::pump(1000);  // past the start-up and the governor's first ticks
        // The references: no hook is set yet.
        HWND bare = nullptr;
        double runBareShown = -1;
        std::vector<double> runBareMoves;
        {
            const double launchedAt = nowUs();
            Notepad reference(0);
            const double shownAt = firstTime([&] { return (bare = reference.lookUp()) != nullptr; }, 30e6);
            if (shownAt > 0) {
                runBareShown = (shownAt - launchedAt) / 1000;
                wintest::pump(300);
                for (int m = 0; m < moves; ++m) {
                    const int x = m % 2 ? 120 : 260, y = m % 2 ? 90 : 180;
                    const double a = nowUs();
                    SetWindowPos(bare, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                    runBareMoves.push_back((nowUs() - a) / 1000);
                    wintest::pump(50);
                }
                closeNotepad(bare);
            }
        }
        if (runBareShown < 0) {
            ++failures;
            line("run %d: Notepad launched directly did not show", r + 1);
            program.process.terminate();
            continue;
        }
        const Notepads launched;
        HWND notepad = nullptr;
        const double pressed = nowUs();
        program.pressStart();
        const double shown = firstTime([&] { return (notepad = launched.firstFresh()) != nullptr; }, 30e6);
        const double inPlace = shown < 0 ? -1 : firstTime([&] { return framed(program.pid(), notepad); }, 10e6);
        if (shown < 0 || inPlace < 0) {
            ++failures;
            line("run %d did not end framed: %s", r + 1, frameReport(program.pid(), notepad).c_str());
            if (notepad) closeNotepad(notepad);
            continue;
        }
        toShown.push_back((shown - pressed) / 1000);
        toFramed.push_back((inPlace - pressed) / 1000);
        bareShown.push_back(runBareShown);
        startRatio.push_back(toFramed.back() / runBareShown);
        bareMove.push_back(median(runBareMoves));
        std::vector<double> runMoves;
        shownToFramed.push_back((inPlace - shown) / 1000);
        wintest::pump(500);

        for (int m = 0; m < moves; ++m) {
            const RECT was = windowRect(notepad);
            const int x = m % 2 ? 120 : 260, y = m % 2 ? 90 : 180;
            const double a = nowUs();
            SetWindowPos(notepad, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            const double b = nowUs();
            const double there = firstTime(
                [&] {
                    const RECT now = windowRect(notepad);
                    return now.left == x && now.top == y && framed(program.pid(), notepad);
                },
                5e6);
            if (there < 0 || (was.left == x && was.top == y)) {
                ++failures;
                line("move %d did not end framed: %s", m + 1, frameReport(program.pid(), notepad).c_str());
                continue;
            }
            moveCall.push_back((b - a) / 1000);
            moveToFrame.push_back((there - a) / 1000);
            runMoves.push_back(moveToFrame.back());
            wintest::pump(200);
        }
        if (!runMoves.empty() && bareMove.back() > 0) moveRatio.push_back(median(runMoves) / bareMove.back());
        closeNotepad(notepad);
        program.process.terminate();
    }

    line("== start to frame, real Tarnwell.exe and Notepad; milliseconds, median (min-max) of %d runs",
         static_cast<int>(toFramed.size()));
    auto spread = [](const std::vector<double>& v, int digits) {
        char s[64];
        if (v.empty()) return std::string("-");
        std::snprintf(s, sizeof s, "%.*f (%.*f-%.*f)", digits, median(v), digits,
                      *std::min_element(v.begin(), v.end()), digits, *std::max_element(v.begin(), v.end()));
        return std::string(s);
    };
    line("start button -> Notepad shown | %s", spread(toShown, 0).c_str());
    line("start button -> Notepad shown with its frame in place | %s", spread(toFramed, 0).c_str());
    line("Notepad shown -> frame in place | %s", spread(shownToFramed, 0).c_str());
    line("== move to frame; milliseconds, median (min-max) of %d moves", static_cast<int>(moveToFrame.size()));
    line("SetWindowPos call (returns after the hook's report is handled) | %s", spread(moveCall, 1).c_str());
    line("SetWindowPos -> frame in place | %s", spread(moveToFrame, 1).c_str());
    line("== the same run without the effect (references); milliseconds, median (min-max)");
    line("Notepad launched directly -> shown | %s", spread(bareShown, 0).c_str());
    line("SetWindowPos of that Notepad, no hook set | %s", spread(bareMove, 2).c_str());
    line("== ratios within each run, median (min-max)");
    line("start button -> framed / Notepad launched directly -> shown | %s", spread(startRatio, 2).c_str());
    line("SetWindowPos -> frame in place / bare SetWindowPos | %s", spread(moveRatio, 0).c_str());
    line("runs or moves that did not end framed: %d", failures);
    return failures ? 1 : 0;
}
