// The program ended without its shutdown dialog, killed or crashed, while
// two Notepads stand framed: each gets its caption back at its next message,
// and a program started afterwards frames, counts and gives back as usual.
//
// Under Wine the hook of a killed program stays in force as long as the Wine
// server runs, and its library reports every event once more to whichever
// program runs later: the second ending below meets a program that gets
// every report two or three times. Because of those extra reports this test
// runs after all others (the build orders it so).
#include <doctest/doctest.h>

#include "tests/win/support/RunningProgram.h"

using namespace reltest;
using namespace tarnwell;

namespace {

// An access violation in the program, caused from outside: a thread of its
// own started at address 0. Nothing in the program is asked to crash.
bool crash(HANDLE process)
{
    const vcl::UniqueKernelHandle thread(CreateRemoteThread(process, nullptr, 0, nullptr, nullptr, 0, nullptr));
    return static_cast<bool>(thread);
}

bool terminate(HANDLE process)
{
    return TerminateProcess(process, 1) != FALSE;
}

struct Ending {
    const char* what;
    bool (*end)(HANDLE process);
    // The exit code of the process; 0 when there is no other.
    DWORD exitCode, orExitCode;
};

bool hasRegion(HWND hwnd)
{
    RECT box;
    return wintest::windowRegionBox(hwnd, box);
}

bool answers(HWND hwnd)
{
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored) != 0;
}

bool movesTo(HWND hwnd, int x, int y)
{
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r.left == x && r.top == y;
}

void closeNotepad(HWND hwnd)
{
    const DWORD pid = processOf(hwnd);
    const vcl::UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    CHECK(waitFor([&] { return !IsWindow(hwnd); }, 10000));
    if (process) CHECK(WaitForSingleObject(process.get(), 10000) == WAIT_OBJECT_0);
}

// The shutdown dialog's button pressed as a user presses it, and the closing
// message box closed: the program's way out.
void shutDown(Program& program)
{
    const HWND box = program.pressShutdown();
    REQUIRE(box != nullptr);
    PostMessageW(box, WM_CLOSE, 0, 0);
}

}  // namespace

TEST_CASE("a program killed or crashed leaves every Notepad with its caption, and the next program works")
{
    const Ending endings[] = {
        {"killed", terminate, 1, 0},
        // Under the 32-bit emulator every fault of a 32-bit program reaches
        // Wine as an illegal instruction (measured; also a write to an
        // unmapped address does).
        {"crashed by an access violation", crash, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION),
         static_cast<DWORD>(EXCEPTION_ILLEGAL_INSTRUCTION)},
    };
    for (const Ending& ending : endings) {
        CAPTURE(std::string(ending.what));
        {
            Running running;
            Program& program = running.program;
            Notepad other;
            running.frameBeside(other);
            const HWND notepads[2] = {running.notepad, other.hwnd};

            REQUIRE(ending.end(program.process.handle()));
            const DWORD exitCode = program.process.waitExit(10000);
            CAPTURE(exitCode);
            REQUIRE((exitCode == ending.exitCode || (ending.orExitCode && exitCode == ending.orExitCode)));

            // The next message each receives, as a user's click or a drag
            // gives it: the one launched by the program is moved, the other
            // one activated.
            SetWindowPos(notepads[0], nullptr, 80, 140, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            SetForegroundWindow(notepads[1]);
            for (HWND notepad : notepads) {
                CHECK(waitFor([&] { return !hasRegion(notepad); }, 10000));
                // Usable, and not cut again by anything that follows.
                CHECK(answers(notepad));
                CHECK(movesTo(notepad, notepad == notepads[0] ? 100 : 640, 160));
                SetForegroundWindow(notepad);
                wintest::pump(200);
                CHECK_FALSE(hasRegion(notepad));
            }
            for (HWND notepad : notepads) closeNotepad(notepad);
            running.notepad = nullptr;
        }

        // A program started afterwards: one frame for its Notepad, also when
        // the Notepad is reported shown again (hidden and shown), the count
        // right, and its shutdown gives the caption back and ends with 0.
        Running started;
        Program& next = started.program;
        const HWND notepad = started.notepad;
        for (int shownAgain = 0;; ++shownAgain) {
            CAPTURE(shownAgain);
            CHECK(waitFor([&] { return next.caption() == "Vellumar : Windows 1"; }, 10000));
            CHECK(next.frameWindows().size() == 6);
            CHECK(next.visibleFrameWindows() == 5);
            if (shownAgain == 2) break;
            ShowWindow(notepad, SW_HIDE);
            CHECK(waitFor([&] { return next.visibleFrameWindows() == 0; }, 10000));
            // Shown again once the program has taken the old frame down: a
            // report that reaches the manager while it still does (it waits
            // on Notepad's repaint last) is dropped, as every event is that
            // arrives while the manager is busy.
            CHECK(waitFor([&] { return next.frameWindows().empty(); }, 10000));
            WaitForInputIdle(next.process.handle(), 10000);
            ShowWindow(notepad, SW_SHOWNOACTIVATE);
            CHECK_MESSAGE(next.framed(notepad, 10000), next.whyNotFramed(notepad));
        }
        shutDown(next);
        CHECK(next.process.waitExit(15000) == 0);
        CHECK_FALSE(hasRegion(notepad));
        closeNotepad(notepad);
        started.notepad = nullptr;
    }
}

#ifdef _WIN64
// The 64-bit package's 32-bit helper outlives a killed program only to give
// back what the program can no longer ask for: its thread hooks end with it,
// and without them nothing would give a 32-bit window its caption back.
TEST_CASE("a killed program's 32-bit helper gives the 32-bit Notepad its caption back and ends")
{
    Running running;
    Program& program = running.program;
    Notepad& notepad32 = running.notepads.start32();
    REQUIRE(notepad32.hwnd != nullptr);
    wintest::placeWindow(notepad32.hwnd, {660, 120, 480, 320});
    REQUIRE_MESSAGE(program.framed(notepad32.hwnd, 20000), program.whyNotFramed(notepad32.hwnd));
    const std::vector<DWORD> helpers = wintest::processesNamed(L"tarnwell32.exe");
    REQUIRE(helpers.size() == 1);
    const vcl::UniqueKernelHandle helper(OpenProcess(SYNCHRONIZE, FALSE, helpers.front()));
    REQUIRE(helper);
    // The 64-bit Notepad in front: the program's end then moves the front to
    // no 32-bit window, whose report of it would find the program gone.
    SetForegroundWindow(running.notepad);
    REQUIRE(waitFor([&] { return GetForegroundWindow() == running.notepad; }, 5000));
    wintest::pump(500);

    REQUIRE(terminate(program.process.handle()));
    CHECK(program.process.waitExit(10000) == 1);
    // Nothing is sent to the Notepad here: the caption comes back without a
    // message of its own to report.
    CHECK(WaitForSingleObject(helper.get(), 15000) == WAIT_OBJECT_0);
    CHECK(waitFor([&] { return !hasRegion(notepad32.hwnd); }, 10000));
    CHECK(answers(notepad32.hwnd));
    closeNotepad(notepad32.hwnd);
}
#endif
