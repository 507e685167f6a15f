// The whole system as a user meets it: the real program, the real Notepad,
// the start button and the shutdown dialog, watched from outside through
// window queries and the screen.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "glass/FrameGeometry.h"
#include "tests/win/support/FramePlaces.h"
#include "tests/win/support/LookOnScreen.h"
#include "tests/win/support/ProgramWithNotepad.h"
#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"

using namespace tarnwell;
using namespace wintest;

namespace {

// Read the way the user sees the screen: under Wine a screen copy includes
// the layered frame windows.
using lookonscreen::screenPixels;

// Kept clear of the control window and the shutdown dialog, which sit in the
// middle of the desktop, so that the frames are seen on the screen.
const RECT kFirstPlace = {20, 40, 580, 400};
const RECT kSecondPlace = {640, 60, 1140, 380};

void place(HWND hwnd, const RECT& r)
{
    placeWindow(hwnd, {r.left, r.top, r.right - r.left, r.bottom - r.top});
}

// "whole" when the window has its caption back (no region at all).
std::string captionState(HWND notepad)
{
    if (!IsWindow(notepad)) return "gone";
    RECT box;
    return windowRegionBox(notepad, box) ? "cut " + rectText(box) : "whole";
}

// Frame windows are the program's top-level panels; its timers are panels
// too, but never shown and never layered.
std::vector<HWND> frameWindows(DWORD pid, bool visibleOnly = true)
{
    std::vector<HWND> found;
    for (HWND h : topLevelWindows("TarnwellControl", pid)) {
        const bool layered = (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
        if (visibleOnly ? IsWindowVisible(h) != FALSE : layered) found.push_back(h);
    }
    return found;
}

HWND topEdge(DWORD pid, HWND notepad)
{
    return frameWindowAt(pid, expectedFrame(notepad)[EdgeTop]);
}

// The program started from its folder, its start button pressed, and the
// Notepad it launched framed.
struct Running : ProgramWithNotepad {
    HWND control = program.control;

    Running() : ProgramWithNotepad(20000) {}
    std::string caption() const { return windowText(control); }

    // Moves the Notepad it launched and waits until its frame has followed.
    void moveNotepad(const RECT& where)
    {
        place(notepad, where);
        const bool followed = waitFor([&] { return framed(pid(), notepad); }, 5000);
        const std::string report = frameReport(pid(), notepad);
        INFO(report);
        REQUIRE(followed);
    }

    // A Notepad of the test's own, framed at the given place.
    Notepad& openNotepad(const RECT& where)
    {
        Notepad& opened = notepads.start(15000);
        REQUIRE(opened.process.started());
        const HWND hwnd = opened.hwnd;
        REQUIRE(hwnd != nullptr);
        place(hwnd, where);
        const bool shown = waitFor([&] { return framed(pid(), hwnd) && sameRect(windowRect(hwnd), where); }, 5000);
        const std::string report = frameReport(pid(), hwnd);
        INFO(report);
        REQUIRE(shown);
        return opened;
    }

    // Presses the shutdown dialog's button and returns the message box it ends with.
    HWND shutDown()
    {
        const HWND box = program.pressShutdown();
        REQUIRE(box != nullptr);
        return box;
    }
};

// Where the top edge writes the caption, from a little above its first row.
RECT captionArea(HWND edge)
{
    const RECT e = windowRect(edge);
    return makeRect(e.left + kCaptionOrigin.x, e.top + kCaptionOrigin.y - 3, e.left + 300, e.top + 34);
}

// Pixels whose colour differs clearly (the glass under the caption drifts a
// little from pass to pass).
int differingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
            worst = std::max(worst, d < 0 ? -d : d);
        }
        if (worst > 48) ++n;
    }
    return n;
}

}  // namespace

TEST_CASE("the start button frames the Notepad it launches")
{
    Running run;
    // Four edges and the title panel; the glow window stays hidden while no button is hot.
    const std::vector<HWND> shown = frameWindows(run.pid());
    CHECK(shown.size() == 5);
    for (HWND h : shown) CHECK((GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_LAYERED) != 0);
    CHECK(waitFor([&] { return run.caption() == "Vellumar : Windows 1"; }, 5000));
    CHECK(run.caption() == "Vellumar : Windows 1");
}

TEST_CASE("a framed Notepad keeps its frame in step with it")
{
    Running run;
    run.moveNotepad(kFirstPlace);

    SUBCASE("moving and resizing it moves the frame and the cut")
    {
        const RECT moved = makeRect(60, 90, 700, 520);
        place(run.notepad, moved);
        const bool followed = waitFor([&] { return framed(run.pid(), run.notepad); }, 5000);
        const std::string report = frameReport(run.pid(), run.notepad);
        INFO(report);
        CHECK(sameRect(windowRect(run.notepad), moved));
        CHECK(followed);
        CHECK(frameWindows(run.pid()).size() == 5);
    }
    SUBCASE("a new caption reaches the title on the top edge")
    {
        HWND edge = topEdge(run.pid(), run.notepad);
        REQUIRE(edge != nullptr);
        const RECT area = captionArea(edge);
        // Settled first: the glass under the caption is refreshed all the time.
        pump(1000);
        const std::vector<uint32_t> before = screenPixels(area);
        pump(600);
        const int drift = differingPixels(before, screenPixels(area));
        CHECK(drift < 40);

        SetWindowTextW(run.notepad, L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
        int changed = 0;
        waitFor([&] { return (changed = differingPixels(before, screenPixels(area))) > 200; }, 3000);
        CAPTURE(drift);
        CHECK(changed > 200);
    }
    SUBCASE("kept above others, its frame stands above them too; given up, it comes down with it")
    {
        const auto frameKeptAbove = [&](bool kept) {
            const std::vector<HWND> frame = frameWindows(run.pid());
            return frame.size() == 5 && std::all_of(frame.begin(), frame.end(), [&](HWND h) {
                       return ((GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) == kept;
                   });
        };
        for (const bool kept : {true, false}) {
            CAPTURE(kept);
            SetWindowPos(run.notepad, kept ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            CHECK(waitFor([&] { return frameKeptAbove(kept); }, 5000));
            CHECK(framed(run.pid(), run.notepad));
        }
    }
    SUBCASE("hiding it removes its frame, showing it frames it anew")
    {
        ShowWindow(run.notepad, SW_HIDE);
        CHECK(waitFor([&] { return frameWindows(run.pid()).empty(); }, 5000));
        CHECK(frameWindows(run.pid(), false).empty());

        ShowWindow(run.notepad, SW_SHOWNOACTIVATE);
        CHECK(waitFor([&] { return framed(run.pid(), run.notepad); }, 5000));
        CHECK(frameWindows(run.pid()).size() == 5);
    }
}

TEST_CASE("a second Notepad gets a frame of its own and the count follows")
{
    Running run;
    run.moveNotepad(kFirstPlace);
    Notepad& second = run.openNotepad(kSecondPlace);
    const HWND other = second.hwnd;

    CHECK(waitFor([&] { return run.caption() == "Vellumar : Windows 2"; }, 5000));
    CHECK(run.caption() == "Vellumar : Windows 2");
    const std::string report = frameReport(run.pid(), run.notepad);
    INFO(report);
    CHECK(framed(run.pid(), run.notepad));
    CHECK(frameWindows(run.pid()).size() == 10);

    SUBCASE("closing one removes its frame; the count changes at the next update")
    {
        PostMessageW(other, WM_CLOSE, 0, 0);
        CHECK(second.process.waitExit(5000) == 0);
        CHECK(waitFor([&] { return frameWindows(run.pid()).size() == 5; }, 5000));
        CHECK(framed(run.pid(), run.notepad));

        place(run.notepad, makeRect(30, 50, 590, 410));
        CHECK(waitFor([&] { return run.caption() == "Vellumar : Windows 1"; }, 5000));
        CHECK(run.caption() == "Vellumar : Windows 1");
    }
    SUBCASE("the shutdown dialog gives every caption back, then tells the user, then ends")
    {
        HWND box = run.shutDown();
        // The message comes only after the frames are gone and the captions restored.
        CHECK(captionState(run.notepad) == "whole");
        CHECK(captionState(other) == "whole");
        CHECK(frameWindows(run.pid()).empty());
        CHECK(frameWindows(run.pid(), false).empty());
        CHECK(run.program.process.waitExit(0) == STILL_ACTIVE);

        PostMessageW(box, WM_COMMAND, IDOK, 0);
        CHECK(run.program.process.waitExit(10000) == 0);
        CHECK(captionState(run.notepad) == "whole");
        CHECK(captionState(other) == "whole");
    }
    SUBCASE("closing the control window gives every caption back and ends with 0")
    {
        PostMessageW(run.control, WM_CLOSE, 0, 0);
        CHECK(run.program.process.waitExit(10000) == 0);
        CHECK(captionState(run.notepad) == "whole");
        CHECK(captionState(other) == "whole");
    }
}
