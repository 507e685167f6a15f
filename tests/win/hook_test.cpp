// The hook library across processes: a window of class "TZephlux" in this
// process receives the events of windows in another process, and clip
// requests cut or restore their captions there.
#include <doctest/doctest.h>

#include "hook/EventCodes.h"
#include "hook/FrameMessages.h"
#include "tests/win/support/StandInControl.h"
#include "tests/win/support/TargetWindow.h"
#include "tests/win/support/WinTestSupport.h"

#include <algorithm>
#include <string>
#include <functional>
#include <utility>
#include <vector>

using namespace tarnwell;
using namespace wintest;

namespace {

std::vector<std::pair<HWND, int>> events;
// What the stand-in control window does on a report, besides recording it.
std::function<void(HWND, int)> onEvent;

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_FRAME_EVENT) {
        events.emplace_back(reinterpret_cast<HWND>(wp), static_cast<int>(lp));
        if (onEvent) onEvent(reinterpret_cast<HWND>(wp), static_cast<int>(lp));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// The stand-in control window with the hook installed, set up once per test
// process.
StandInControl& session()
{
    static StandInControl s(ControlProc);
    static const bool installed = [] {
        // Removing before anything was installed must be harmless.
        s.removeHook();
        s.setHook();
        return true;
    }();
    (void)installed;
    REQUIRE(s.ready());
    return s;
}

struct Target : TargetWindow {
    explicit Target(const wchar_t* args) : TargetWindow(args)
    {
        REQUIRE(process.started());
        REQUIRE(hwnd != nullptr);
        pump(100);
    }
    ~Target()
    {
        if (IsWindow(hwnd)) SendMessageTimeoutA(hwnd, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
        process.waitExit(3000);
    }
};

std::vector<int> codesFor(HWND hwnd)
{
    std::vector<int> codes;
    for (auto& e : events)
        if (e.first == hwnd) codes.push_back(e.second);
    return codes;
}

bool sawCode(HWND hwnd, int code)
{
    for (int c : codesFor(hwnd))
        if (c == code) return true;
    return false;
}

void clip(HWND hwnd, WPARAM which, LPARAM request)
{
    SendMessageA(hwnd, WM_FRAME_CLIP, which, request);
}

// Worked out from the system metrics, independently of the geometry the hook
// uses: one column off the left, two off the right, one row off the bottom,
// and off the top the caption height (SM_CYCAPTION + SM_CXEDGE + 1) and one
// row more.
RECT expectedClip(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return makeRect(1, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXEDGE) + 2, r.right - r.left - 2,
                    r.bottom - r.top - 1);
}

}  // namespace

TEST_CASE("a window of another process reports its events with the right codes")
{
    StandInControl& s = session();
    Target target(L"events");
    HWND w = target.hwnd;

    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<EventCode> expected;
    };
    const Step steps[] = {
        {"hidden", [&] { ShowWindow(w, SW_HIDE); }, {EventCode::Hidden}},
        {"shown", [&] { ShowWindow(w, SW_SHOWNOACTIVATE); }, {EventCode::Shown}},
        {"moved", [&] { SetWindowPos(w, nullptr, 220, 170, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
         {EventCode::PosChanged, EventCode::Move}},
        {"sized", [&] { SetWindowPos(w, nullptr, 0, 0, 520, 360, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); },
         {EventCode::PosChanged, EventCode::Restored}},
        {"maximised", [&] { ShowWindow(w, SW_MAXIMIZE); }, {EventCode::Maximized}},
        {"restored from maximised", [&] { ShowWindow(w, SW_RESTORE); }, {EventCode::Restored}},
        {"minimised", [&] { ShowWindow(w, SW_MINIMIZE); }, {EventCode::Minimized}},
        {"restored from minimised", [&] { ShowWindow(w, SW_RESTORE); }, {EventCode::Restored}},
        {"caption set", [&] { SetWindowTextA(w, "new caption"); }, {EventCode::SetText}},
    };
    for (const Step& step : steps) {
        std::string what = step.what;
        CAPTURE(what);
        events.clear();
        step.act();
        for (EventCode code : step.expected) {
            const int number = wireCode(code);
            CAPTURE(number);
            CHECK(waitFor([&] { return sawCode(w, number); }, 3000));
        }
    }
    // The program's own message numbers are never reported.
    for (auto& e : events) {
        CHECK(e.second != static_cast<int>(WM_FRAME_EVENT));
        CHECK(e.second != static_cast<int>(WM_FRAME_CLIP));
    }
    (void)s;
}

TEST_CASE("a resize from outside while a window reports its size does not leave it laid out for the older size")
{
    session();
    Target target(L"overtaken");
    HWND w = target.hwnd;
    // The report of the window's size change makes this thread resize it
    // again, as another process may at any moment; a window that waited on
    // that report would carry out the second resize inside the wait and then
    // handle the first one's WM_SIZE last.
    bool resizedAgain = false;
    onEvent = [&](HWND hwnd, int code) {
        if (hwnd != w || code != wireCode(EventCode::Restored) || resizedAgain) return;
        resizedAgain = true;
        SetWindowPos(w, nullptr, 0, 0, 610, 410, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    SetWindowPos(w, nullptr, 0, 0, 520, 360, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CHECK(waitFor([&] { return resizedAgain; }, 3000));
    pump(300);
    onEvent = nullptr;

    RECT client{};
    GetClientRect(w, &client);
    // tw_target: the size in the last WM_SIZE its window procedure handled.
    const LRESULT lastSize = SendMessageA(w, WM_APP + 8, 0, 0);
    CHECK(LOWORD(lastSize) == client.right);
    CHECK(HIWORD(lastSize) == client.bottom);
}

TEST_CASE("setting the hook a second time installs no second hook")
{
    StandInControl& s = session();
    Target target(L"twice");
    s.setHook();
    events.clear();
    SetWindowTextA(target.hwnd, "once");
    CHECK(waitFor([&] { return sawCode(target.hwnd, wireCode(EventCode::SetText)); }, 3000));
    pump(300);  // room for a second report, had a second hook been installed
    std::vector<int> codes = codesFor(target.hwnd);
    CHECK(std::count(codes.begin(), codes.end(), wireCode(EventCode::SetText)) == 1);
}

TEST_CASE("clip requests cut the caption away and give it back")
{
    session();
    Target target(L"clip");
    HWND w = target.hwnd;
    RECT box;
    REQUIRE_FALSE(windowRegionBox(w, box));

    SUBCASE("the region of a clip request follows the window's size")
    {
        clip(w, reinterpret_cast<WPARAM>(w), CLIP_CAPTION);
        REQUIRE(windowRegionBox(w, box));
        CHECK(rectText(box) == rectText(expectedClip(w)));

        SetWindowPos(w, nullptr, 0, 0, 640, 420, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        clip(w, reinterpret_cast<WPARAM>(w), CLIP_CAPTION);
        REQUIRE(windowRegionBox(w, box));
        CHECK(rectText(box) == rectText(expectedClip(w)));
        CHECK(box.right == 638);
        CHECK(box.bottom == 419);

        clip(w, reinterpret_cast<WPARAM>(w), UNCLIP_CAPTION);
        CHECK_FALSE(windowRegionBox(w, box));
    }
    SUBCASE("a shape the program set after the cut stays when the caption is given back")
    {
        clip(w, reinterpret_cast<WPARAM>(w), CLIP_CAPTION);
        REQUIRE(windowRegionBox(w, box));
        REQUIRE(SetWindowRgn(w, CreateEllipticRgn(0, 0, 400, 300), TRUE));
        clip(w, reinterpret_cast<WPARAM>(w), UNCLIP_CAPTION);
        REQUIRE(windowRegionBox(w, box));
        CHECK(box.top == 0);
    }
    SUBCASE("malformed requests are left alone and passed on")
    {
        const LRESULT reachedBefore = SendMessageA(w, WM_APP + 7, 0, 0);
        clip(w, reinterpret_cast<WPARAM>(GetDesktopWindow()), CLIP_CAPTION);
        clip(w, reinterpret_cast<WPARAM>(w), 12345);
        CHECK_FALSE(windowRegionBox(w, box));
        // They travel on to the window like any other message.
        CHECK(SendMessageA(w, WM_APP + 7, 0, 0) == reachedBefore + 2);
    }
}

TEST_CASE("a mirrored window is cut as its plain self")
{
    session();
    Target target(L"mirrored");
    HWND w = target.hwnd;
    clip(w, reinterpret_cast<WPARAM>(w), CLIP_CAPTION);
    RECT plain, mirrored;
    REQUIRE(windowRegionBox(w, plain));
    clip(w, reinterpret_cast<WPARAM>(w), UNCLIP_CAPTION);

    // As a right-to-left Windows mirrors its programs' windows.
    SetWindowLongW(w, GWL_EXSTYLE, GetWindowLongW(w, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    REQUIRE((GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0);
    clip(w, reinterpret_cast<WPARAM>(w), CLIP_CAPTION);
    REQUIRE(windowRegionBox(w, mirrored));
    CHECK(rectText(mirrored) == rectText(plain));
}

TEST_CASE("a window with a border but no full caption keeps its region")
{
    session();
    Target target(L"borderonly border");
    RECT box;
    clip(target.hwnd, reinterpret_cast<WPARAM>(target.hwnd), CLIP_CAPTION);
    CHECK_FALSE(windowRegionBox(target.hwnd, box));
}

TEST_CASE("after the hook is removed nothing is reported or clipped")
{
    StandInControl& s = session();
    Target target(L"removed");
    s.removeHook();
    s.removeHook();  // a second removal is harmless
    // Reports the target sent before the removal may still be on their way
    // (its show and activation ones are not waited for): the target's queue is
    // run through and they are taken in before the check.
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(target.hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
    pump(300);
    events.clear();
    SetWindowTextA(target.hwnd, "unreported");
    clip(target.hwnd, reinterpret_cast<WPARAM>(target.hwnd), CLIP_CAPTION);
    pump(300);
    RECT box;
    CHECK(codesFor(target.hwnd).empty());
    CHECK_FALSE(windowRegionBox(target.hwnd, box));

    // Installed again, it works again.
    s.setHook();
    SetWindowTextA(target.hwnd, "reported");
    CHECK(waitFor([&] { return sawCode(target.hwnd, wireCode(EventCode::SetText)); }, 3000));
}

#ifdef _WIN64
namespace {

// What the system hands the hook in this thread for a message it did not
// send: the record of the message below replaces the one of the message sent.
CWPSTRUCT forgedRecord;

LRESULT CALLBACK ForgingHook(int code, WPARAM wParam, LPARAM)
{
    // A thread hook runs before the global chain: the hook library's
    // procedure, in this process, gets the forged record.
    return CallNextHookEx(nullptr, code, wParam, reinterpret_cast<LPARAM>(&forgedRecord));
}

}  // namespace

// On 64-bit Windows the system calls a 64-bit global hook for the sent
// messages of 32-bit programs on the thread that installed it, with the
// 32-bit program's window in the record. Wine never does; the record is
// forged here instead, naming a window of another process.
TEST_CASE("the 64-bit hook acts on no window of another process that its record names")
{
    StandInControl& s = session();
    Target target(L"foreign");
    const HWND foreign = target.hwnd;
    RECT box;
    REQUIRE_FALSE(windowRegionBox(foreign, box));
    // A window of this thread that the forged records ride on.
    HWND carrier = CreateWindowExA(0, "STATIC", "carrier", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    REQUIRE(carrier != nullptr);
    HHOOK forging = SetWindowsHookExW(WH_CALLWNDPROC, ForgingHook, nullptr, GetCurrentThreadId());
    REQUIRE(forging != nullptr);

    struct Row {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const Row rows[] = {
        {"a clip request", WM_FRAME_CLIP, reinterpret_cast<WPARAM>(foreign), CLIP_CAPTION},
        {"a show", WM_SHOWWINDOW, TRUE, 0},
        {"a caption set", WM_SETTEXT, 0, 0},
    };
    for (const Row& row : rows) {
        const std::string what = row.what;
        CAPTURE(what);
        events.clear();
        forgedRecord = CWPSTRUCT{row.lParam, row.wParam, row.message, foreign};
        SendMessageA(carrier, WM_NULL, 0, 0);
        pump(200);
        CHECK(codesFor(foreign).empty());
        CHECK_FALSE(windowRegionBox(foreign, box));
    }
    UnhookWindowsHookEx(forging);
    DestroyWindow(carrier);
    (void)s;
}
#endif
