// The 64-bit package on a desktop with 32-bit programs: the real program, its
// 32-bit helper tarnwell32.exe and the 32-bit Notepad (...\syswow64\notepad.exe)
// beside the 64-bit one, watched from outside.
#include <doctest/doctest.h>

#ifndef _WIN64

TEST_CASE("32-bit programs beside 64-bit ones: a matter of the 64-bit package only")
{
    MESSAGE("skipped in the win32 package: it has no 32-bit helper, its own hook serves 32-bit programs");
}

#else

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hook/EventCodes.h"
#include "hook/FrameMessages.h"
#include "tests/win/support/FramePlaces.h"
#include "tests/win/support/ProgramWithNotepad.h"
#include "tests/win/support/RunningProgram.h"
#include "tests/win/support/StandInControl.h"
#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"

using namespace wintest;

namespace {

// A 32-bit Notepad can take some seconds to show under emulation.
constexpr DWORD kNotepad32Ms = 40000;
constexpr DWORD kFramedMs = 20000;

const WindowPlace kLeft{20, 60, 560, 380};
const WindowPlace kRight{640, 60, 560, 380};

bool wow64(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    const vcl::UniqueKernelHandle p(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid));
    BOOL isWow64 = FALSE;
    return p && IsWow64Process(p.get(), &isWow64) && isWow64;
}

std::vector<DWORD> helperProcesses()
{
    return processesNamed(L"tarnwell32.exe");
}

// The control window's notice line: the edit box whose text speaks of 32-bit programs.
std::string noticeOf(HWND control)
{
    for (HWND child = FindWindowExW(control, nullptr, L"Edit", nullptr); child;
         child = FindWindowExW(control, child, L"Edit", nullptr)) {
        // An edit box of another process keeps its text to itself: asked for.
        char text[256] = {};
        DWORD_PTR length = 0;
        SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                            &length);
        if (std::string(text).find("32-bit") != std::string::npos) return text;
    }
    return "";
}

bool whole(HWND window)
{
    RECT box;
    return IsWindow(window) && !windowRegionBox(window, box);
}

// No frame window of the program stands where the window's frame would.
bool unframedBy(DWORD pid, HWND window)
{
    for (const RECT& r : expectedFrame(window))
        if (frameWindowAt(pid, r)) return false;
    return true;
}

// The real program with the 64-bit Notepad it launched framed on the left,
// and a 32-bit Notepad of the test's own on the right.
struct BothNotepads : ProgramWithNotepad {
    HWND notepad32 = nullptr;

    BothNotepads() : ProgramWithNotepad(kFramedMs)
    {
        placeWindow(notepad, kLeft);
        notepad32 = open32();
    }

    // A 32-bit Notepad on the right, waited for framed.
    HWND open32()
    {
        Notepad& n = notepads.start32(kNotepad32Ms);
        REQUIRE(n.hwnd != nullptr);
        REQUIRE(wow64(n.hwnd));
        placeWindow(n.hwnd, kRight);
        const bool framedNow = waitFor([&] { return framed(pid(), n.hwnd); }, kFramedMs);
        const std::string report = frameReport(pid(), n.hwnd);
        INFO(report);
        REQUIRE(framedNow);
        return n.hwnd;
    }

    bool countIs(int n) const
    {
        return windowText(program.control) == "Vellumar : Windows " + std::to_string(n);
    }
};

// Reports that reached the stand-in control window: window and code.
std::vector<std::pair<HWND, int>> reports;

LRESULT CALLBACK CountingControl(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == tarnwell::WM_FRAME_EVENT) {
        reports.emplace_back(reinterpret_cast<HWND>(wp), static_cast<int>(lp));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

int reportsOf(HWND window, tarnwell::EventCode code)
{
    int n = 0;
    for (const auto& r : reports) n += r.first == window && r.second == tarnwell::wireCode(code) ? 1 : 0;
    return n;
}

}  // namespace

TEST_CASE("a 32-bit and a 64-bit Notepad at once are both framed and cut, and each counts once")
{
    BothNotepads both;
    REQUIRE_FALSE(wow64(both.notepad));
    CHECK(framed(both.pid(), both.notepad));
    CHECK(waitFor([&] { return both.countIs(2); }, 5000));
    CHECK(helperProcesses().size() == 1);

    // Closed and opened again: every report of a 32-bit window arrives once
    // through its thread's hook, and the helper's own catch-up of a window is
    // taken as the same window, so the count stays true; and the program
    // piles up no objects from cycle to cycle.
    const HANDLE process = both.program.process.handle();
    const DWORD pid = both.pid();
    auto gdi = [&] { return reltest::Program::settled([&] { return gdiObjectsOf(process); }); };
    auto user = [&] { return reltest::Program::settled([&] { return userObjectsOf(process, pid); }); };
    // Counted after every cycle from the second, once what a frame makes on
    // first use is made. Under Wine the program's count also steps up once,
    // by one device context, one region and one bitmap, at no fixed time
    // (seen before the first cycle ended, after it and after the second) and
    // stays there; a leak adds at every cycle. So of the cycles counted, at
    // most one may add objects, and no more than that step.
    constexpr long kStepSeen = 3;
    std::vector<long> gdiAfter, userAfter;
    for (int cycle = 0; cycle < 5; ++cycle) {
        CAPTURE(cycle);
        PostMessageW(both.notepad32, WM_CLOSE, 0, 0);
        CHECK(waitFor([&] { return !IsWindow(both.notepad32) && both.countIs(1); }, kFramedMs));
        both.notepad32 = both.open32();
        CHECK(waitFor([&] { return both.countIs(2); }, 5000));
        CHECK(framed(both.pid(), both.notepad));
        if (cycle >= 1) {
            gdiAfter.push_back(gdi());
            userAfter.push_back(user());
            REQUIRE(gdiAfter.back() > 0);
        }
    }
    auto cyclesThatAdded = [](const std::vector<long>& counts) {
        int added = 0;
        for (size_t k = 1; k < counts.size(); ++k) added += counts[k] > counts[k - 1] ? 1 : 0;
        return added;
    };
    std::string gdiCounts, userCounts;
    for (long n : gdiAfter) gdiCounts += std::to_string(n) + " ";
    for (long n : userAfter) userCounts += std::to_string(n) + " ";
    CAPTURE(gdiCounts);
    CAPTURE(userCounts);
    CHECK(cyclesThatAdded(gdiAfter) <= 1);
    CHECK(cyclesThatAdded(userAfter) <= 1);
    CHECK(gdiAfter.back() <= gdiAfter.front() + kStepSeen);
    CHECK(userAfter.back() == userAfter.front());
}

TEST_CASE("a 32-bit Notepad open before the start is framed by the helper's first sweep")
{
    NoNotepadsLeft clean;
    Notepads notepads;
    Notepad& early = notepads.start32(kNotepad32Ms);
    REQUIRE(early.hwnd != nullptr);
    REQUIRE(wow64(early.hwnd));
    placeWindow(early.hwnd, kRight);
    // Nothing but the helper's sweep reports it: it is neither moved nor
    // activated from here on.
    RealProgram program(programFolder());
    REQUIRE(program.shown());
    program.pressStart();
    const bool framedNow = waitFor([&] { return framed(program.pid(), early.hwnd); }, kFramedMs);
    const std::string report = frameReport(program.pid(), early.hwnd);
    INFO(report);
    CHECK(framedNow);
    // Ended as a user ends it.
    const HWND box = program.pressShutdown();
    CHECK(box != nullptr);
    if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
    CHECK(program.process.waitExit(15000) != STILL_ACTIVE);
    CHECK(whole(early.hwnd));
}

TEST_CASE("the shutdown gives the 32-bit Notepad its caption back and ends the helper")
{
    BothNotepads both;
    const std::vector<DWORD> helpers = helperProcesses();
    REQUIRE(helpers.size() == 1);
    const vcl::UniqueKernelHandle helper(OpenProcess(SYNCHRONIZE, FALSE, helpers.front()));
    REQUIRE(helper);

    const HWND box = both.program.pressShutdown();
    REQUIRE(box != nullptr);
    CHECK(whole(both.notepad32));
    CHECK(whole(both.notepad));
    // Stopped by the shutdown, not by the program's end: it is gone before
    // the message box is answered, and its hooks with its thread.
    CHECK(WaitForSingleObject(helper.get(), 0) == WAIT_OBJECT_0);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    CHECK(both.program.process.waitExit(15000) != STILL_ACTIVE);
}

TEST_CASE("when the helper dies the 32-bit Notepad gets its caption back and the control window says so")
{
    BothNotepads both;
    CHECK(noticeOf(both.program.control).empty());
    const std::vector<DWORD> helpers = helperProcesses();
    REQUIRE(helpers.size() == 1);
    {
        const vcl::UniqueKernelHandle helper(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, helpers.front()));
        REQUIRE(helper);
        TerminateProcess(helper.get(), 1);
        WaitForSingleObject(helper.get(), 5000);
    }
    const bool released = waitFor(
        [&] { return whole(both.notepad32) && unframedBy(both.pid(), both.notepad32) && both.countIs(1); }, kFramedMs);
    const std::string report = frameReport(both.pid(), both.notepad32) + "; caption " + windowText(both.program.control);
    INFO(report);
    CHECK(released);
    CHECK(waitFor([&] { return !noticeOf(both.program.control).empty(); }, 5000));
    CHECK(noticeOf(both.program.control) == "32-bit programs are no longer framed: tarnwell32.exe has stopped.");
    // The 64-bit side goes on as before.
    CHECK(framed(both.pid(), both.notepad));
}

// Last in this file: while it runs, the stand-in is the control window that
// the hook libraries find.
TEST_CASE("each message of a 32-bit window is reported once, through its thread's hook")
{
    using tarnwell::EventCode;
    NoNotepadsLeft clean;
    StandInControl control(CountingControl);
    REQUIRE(control.ready());
    // The 64-bit side in place as the program has it.
    control.setHook();
    ChildProcess helper(L"\"" + programFolder() + L"tarnwell32.exe\" " + std::to_wstring(GetCurrentProcessId()));
    REQUIRE(helper.started());
    {
        Notepads notepads;
        Notepad& n = notepads.start32(kNotepad32Ms);
        REQUIRE(n.hwnd != nullptr);
        // Reported by its hook, or by the helper once its hook was in.
        REQUIRE(waitFor([&] { return reportsOf(n.hwnd, EventCode::Shown) > 0; }, kFramedMs));

        struct Row {
            const char* what;
            std::function<void()> act;
            EventCode code;
        };
        const Row rows[] = {
            {"caption set", [&] { SetWindowTextW(n.hwnd, L"once"); }, EventCode::SetText},
            // Notepad opens where the last one closed: moved somewhere else.
            {"moved",
             [&] {
                 const RECT r = windowRect(n.hwnd);
                 placeWindow(n.hwnd, {r.left + 17, r.top + 11, r.right - r.left, r.bottom - r.top});
             },
             EventCode::PosChanged},
        };
        for (const Row& row : rows) {
            const std::string what = row.what;
            CAPTURE(what);
            reports.clear();
            row.act();
            CHECK(waitFor([&] { return reportsOf(n.hwnd, row.code) > 0; }, 5000));
            pump(500);
            std::string seen;
            for (const auto& r : reports) seen += std::to_string(r.second) + (r.first == n.hwnd ? " " : "(other) ");
            INFO("reports: " << seen);
            CHECK(reportsOf(n.hwnd, row.code) == 1);
        }
    }
    helper.terminate();
    control.removeHook();
}

#endif
