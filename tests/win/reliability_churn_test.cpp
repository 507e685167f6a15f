// Churn: Notepads opened and closed one after another with the effect on,
// closed by turns with the frame's close button, with WM_CLOSE and by killing
// their process. Nothing may pile up in the program: no frame window, no GDI
// or USER object, no frame counted in the control window's caption.
#include <doctest/doctest.h>

#include <cstdlib>
#include <string>

#include "tests/win/support/RunningProgram.h"

using namespace reltest;
using namespace tarnwell;

namespace {

// Cycles of one run. Under Wine on a two-core machine a cycle takes about
// 1.5 s (mostly Notepad's own start), so 100 would not fit the time a test
// may take; docs/RELIABILITY.md reports a run of 100, made with the
// environment variable TARNWELL_CHURN_CYCLES=100.
constexpr int kCycles = 30;

int cycles()
{
    const char* set = std::getenv("TARNWELL_CHURN_CYCLES");
    return set && std::atoi(set) > 1 ? std::atoi(set) : kCycles;
}

enum class Closing { CloseButton, CloseMessage, Kill };

const char* nameOf(Closing how)
{
    switch (how) {
    case Closing::CloseButton: return "close button";
    case Closing::CloseMessage: return "WM_CLOSE";
    case Closing::Kill: return "killed";
    }
    return "";
}

void closeNotepad(const Program& program, Notepad& notepad, Closing how)
{
    switch (how) {
    case Closing::CloseButton:
        clickCaptionButton(program.edgeWindow(notepad.hwnd, EdgeTop), ButtonClose);
        break;
    case Closing::CloseMessage:
        PostMessageW(notepad.hwnd, WM_CLOSE, 0, 0);
        break;
    case Closing::Kill:
        TerminateProcess(notepad.process.handle(), 1);
        break;
    }
}

}  // namespace

TEST_CASE("Notepads opened and closed with the effect on leave nothing behind in the program")
{
    Program program;
    REQUIRE_MESSAGE(program.control != nullptr, program.launchFault);
    // Started once the control window exists: the hook library, whenever it
    // comes into this process, looks the control window up only then.
    Nudger nudger;
    REQUIRE(nudger.hwnd != nullptr);
    const Notepads notepads;
    program.start();
    // The Notepad the start button launches is the first cycle's, closed by
    // the close button (whose glow and press are the longest way through the
    // frame); it also brings every lazily made object into being.
    HWND first = notepads.newWindow();
    REQUIRE(first != nullptr);
    REQUIRE(program.framed(first, 10000));
    clickCaptionButton(program.edgeWindow(first, EdgeTop), ButtonClose);
    REQUIRE(waitFor(
        [&] {
            nudger.nudge();
            return !IsWindow(first) && program.frameWindows().empty();
        },
        10000));
    const long gdi = program.gdiObjects(), user = program.userObjects();
    REQUIRE(gdi > 0);
    REQUIRE(user > 0);

    const DWORD started = GetTickCount();
    const int total = cycles();
    for (int cycle = 1; cycle < total; ++cycle) {
        const Closing how = static_cast<Closing>(cycle % 3);
        CAPTURE(cycle);
        const std::string closing = nameOf(how);
        CAPTURE(closing);
        Notepad notepad;
        REQUIRE_MESSAGE(notepad.hwnd != nullptr, notepad.whyNoWindow());
        REQUIRE_MESSAGE(program.framed(notepad.hwnd, 10000), program.whyNotFramed(notepad.hwnd));
        REQUIRE(waitFor([&] { return program.caption() == "Vellumar : Windows 1"; }, 5000));
        // Four edges and the title panel; the glow panel shows only under the pointer.
        REQUIRE(program.visibleFrameWindows() == 5);

        closeNotepad(program, notepad, how);
        REQUIRE(notepad.process.waitExit(10000) != STILL_ACTIVE);
        // A killed Notepad reports nothing: its frame goes at the next event.
        // Events that arrive while the manager is busy are dropped, so the
        // nudges go on until one has been taken.
        REQUIRE(waitFor(
            [&] {
                nudger.nudge();
                return program.frameWindows().empty() && program.caption() == "Vellumar : Windows 0";
            },
            10000));
        REQUIRE(program.errorBox() == nullptr);
    }

    MESSAGE(total << " cycles in " << (GetTickCount() - started) / 1000.0 << " s; GDI objects " << gdi << " -> "
                  << program.gdiObjects() << ", USER objects " << user << " -> " << program.userObjects());
    CHECK(program.running());
    CHECK(program.gdiObjects() == gdi);
    CHECK(program.userObjects() == user);
}
