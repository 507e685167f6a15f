// The calls that reach a decorated window, against a window of another
// process whose thread is held still: each returns while the window is held,
// requests that must not be lost are carried out once it answers again, in
// the order they were made, and nothing else is left queued for it.
#include <doctest/doctest.h>

#include <atomic>
#include <functional>
#include <string>

#include "glass/TargetCalls.h"
#include "hook/FrameMessages.h"
#include "tests/win/support/StandInControl.h"
#include "tests/win/support/TargetWindow.h"
#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"

using namespace tarnwell;
using namespace wintest;

namespace {

// How long a hold lasts at most: far beyond the calls' own bound, so a call
// that waits for the window to answer shows itself by still running when the
// hold ends by itself, instead of hanging the test.
constexpr DWORD kHoldLimitMs = 8000;

// tw_target's count of the clip requests that reached its window procedure.
constexpr UINT kClipCount = WM_APP + 7;

struct Target : wintest::TargetWindow {
    Target() : TargetWindow(L"target")
    {
        REQUIRE(process.started());
        REQUIRE(hwnd != nullptr);
        place({100, 100, 400, 300});
        pump(50);
    }
    LRESULT clipCount() const { return SendMessageW(hwnd, kClipCount, 0, 0); }
};

// Holds the target's thread still while `call` runs. The hold ends when the
// call returns or, at the latest, after kHoldLimitMs; true when the call
// returned while the window was still held.
bool returnsWhileHeld(const Target& target, const std::function<void()>& call, DWORD limitMs = kHoldLimitMs)
{
    const vcl::UniqueKernelHandle held(
        OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(target.hwnd, nullptr)));
    REQUIRE(held);
    const HANDLE thread = held.get();
    struct Watch {
        HANDLE thread, done;
        DWORD limitMs;
        std::atomic<bool> fired{false};
        static DWORD WINAPI run(void* p)
        {
            auto* w = static_cast<Watch*>(p);
            if (WaitForSingleObject(w->done, w->limitMs) == WAIT_TIMEOUT) {
                w->fired = true;
                ResumeThread(w->thread);
            }
            return 0;
        }
    } watch{thread, CreateEventW(nullptr, TRUE, FALSE, nullptr), limitMs};
    const vcl::UniqueKernelHandle done(watch.done);
    REQUIRE(SuspendThread(thread) != static_cast<DWORD>(-1));
    const vcl::UniqueKernelHandle watcher(CreateThread(nullptr, 0, Watch::run, &watch, 0, nullptr));
    call();
    SetEvent(watch.done);
    WaitForSingleObject(watcher.get(), INFINITE);
    if (!watch.fired) ResumeThread(thread);
    return !watch.fired;
}

// Everything sent to the target before this has been handled.
void caughtUp(const Target& target)
{
    SendMessageW(target.hwnd, WM_NULL, 0, 0);
}

// Waits until `count` clip requests have reached the target's window
// procedure. With the hook installed, a request's window procedure runs only
// after the hook has reported the region change to the control window (this
// thread), so the count trails the region a little.
bool settlesAt(const Target& target, LRESULT count)
{
    return waitFor([&] { return target.clipCount() == count; }, 3000) && (pump(100), target.clipCount() == count);
}

// A stand-in control window in this process and the hook installed, so that
// clip requests are acted on inside the target's thread. The library finds
// the control window when it is loaded into a process: the target must be
// started after this exists.
struct Hooked : StandInControl {
    Hooked()
    {
        REQUIRE(ready());
        setHook();
    }
};

}  // namespace

TEST_CASE("a request to a window that does not answer returns while it is held, and is then dropped")
{
    Target target;
    DWORD_PTR count = 12345;
    CHECK(tarnwell::sendToTarget(target.hwnd, kClipCount, 0, 0, &count));
    CHECK(count == 0);

    bool taken = true;
    CHECK(returnsWhileHeld(target, [&] { taken = tarnwell::sendToTarget(target.hwnd, WM_FRAME_CLIP, 0, 0); }));
    CHECK_FALSE(taken);
    // Answering again is noticed at the caller's next message.
    CHECK(waitFor([&] { return tarnwell::targetAnswers(target.hwnd); }, 3000));
    // The system dropped it, as it drops a close asked of a window that did
    // not take it in time: nothing is carried out long after the click.
    CHECK(target.clipCount() == 0);
}

TEST_CASE("a window that let one request time out is not waited on again until it answers")
{
    Target target;
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // One bound runs out; each further call would take another if it waited,
    // and the system counts the window as hung only after five seconds.
    bool anyTaken = true;
    CHECK(returnsWhileHeld(
        target,
        [&] {
            anyTaken = tarnwell::targetAnswers(target.hwnd);
            anyTaken |= tarnwell::placeTarget(target.hwnd, 10, 10, 300, 200, flags);
            anyTaken |= tarnwell::showTarget(target.hwnd, SW_SHOWMINIMIZED);
            anyTaken |= tarnwell::postSystemCommand(target.hwnd, SC_MINIMIZE);
            anyTaken |= tarnwell::sendToTarget(target.hwnd, WM_CLOSE, 0, 0);
            anyTaken |= tarnwell::targetIcon(target.hwnd, ICON_SMALL) != nullptr;
        },
        tarnwell::kTargetWaitMs + 1500));
    CHECK_FALSE(anyTaken);

    // Once it has answered, it is waited on again, and none of the dropped
    // requests was carried out.
    CHECK(waitFor([&] { return tarnwell::targetAnswers(target.hwnd); }, 3000));
    CHECK(IsWindow(target.hwnd));
    CHECK_FALSE(IsIconic(target.hwnd));
    CHECK(rectText(target.rect()) == rectText(makeRect(100, 100, 500, 400)));
    CHECK(tarnwell::placeTarget(target.hwnd, 120, 110, 400, 300, flags));
    CHECK(rectText(target.rect()) == rectText(makeRect(120, 110, 520, 410)));
}

TEST_CASE("a clip request that a window does not take in time is carried out once it answers, in order")
{
    Hooked hooked;
    Target target;
    RECT box;
    REQUIRE_FALSE(windowRegionBox(target.hwnd, box));

    SUBCASE("one request")
    {
        CHECK(returnsWhileHeld(target, [&] { tarnwell::sendClip(target.hwnd, CLIP_CAPTION); }));
        CHECK(settlesAt(target, 1));
        CHECK(windowRegionBox(target.hwnd, box));
    }
    SUBCASE("the last of two wins")
    {
        CHECK(returnsWhileHeld(target, [&] {
            tarnwell::sendClip(target.hwnd, CLIP_CAPTION);
            tarnwell::sendClip(target.hwnd, UNCLIP_CAPTION);
        }));
        CHECK(settlesAt(target, 2));
        CHECK_FALSE(windowRegionBox(target.hwnd, box));

        CHECK(returnsWhileHeld(target, [&] {
            tarnwell::sendClip(target.hwnd, UNCLIP_CAPTION);
            tarnwell::sendClip(target.hwnd, CLIP_CAPTION);
        }));
        CHECK(settlesAt(target, 4));
        CHECK(windowRegionBox(target.hwnd, box));
    }
    SUBCASE("a window that answers is clipped at once, once")
    {
        tarnwell::sendClip(target.hwnd, CLIP_CAPTION);
        CHECK(windowRegionBox(target.hwnd, box));
        CHECK(settlesAt(target, 1));
    }
}

TEST_CASE("a window that answers is moved and shown before the call returns; one that does not is left alone")
{
    Target target;
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;

    CHECK(tarnwell::placeTarget(target.hwnd, 140, 120, 420, 310, flags));
    // Under Wine the asynchronous request goes ahead of the catch-up wait.
    CHECK(rectText(target.rect()) == rectText(makeRect(140, 120, 560, 430)));
    CHECK(tarnwell::showTarget(target.hwnd, SW_SHOWMAXIMIZED));
    CHECK(IsZoomed(target.hwnd));
    CHECK(tarnwell::showTarget(target.hwnd, SW_RESTORE));
    CHECK_FALSE(IsZoomed(target.hwnd));

    bool moved = true, shown = true;
    CHECK(returnsWhileHeld(target, [&] {
        moved = tarnwell::placeTarget(target.hwnd, 10, 10, 300, 200, flags);
        shown = tarnwell::showTarget(target.hwnd, SW_SHOWMINIMIZED);
    }));
    CHECK_FALSE(moved);
    CHECK_FALSE(shown);
    // Nothing was left queued for it.
    caughtUp(target);
    pump(200);
    CHECK(rectText(target.rect()) == rectText(makeRect(140, 120, 560, 430)));
    CHECK_FALSE(IsIconic(target.hwnd));
}

TEST_CASE("window-menu commands are posted: a move loop in the window does not hold the caller")
{
    Target target;
    const DWORD thread = GetWindowThreadProcessId(target.hwnd, nullptr);
    auto inMoveLoop = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMOVESIZE);
    };
    auto endMoveLoop = [&] { PostMessageW(target.hwnd, WM_KEYDOWN, VK_ESCAPE, 0); };

    // The loop runs until the window gets Escape; a call that waited for the
    // command to finish would still be running when the watch sends it.
    struct Watch {
        std::function<void()> endLoop;
        std::atomic<bool> fired{false};
        HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        static DWORD WINAPI run(void* p)
        {
            auto* w = static_cast<Watch*>(p);
            if (WaitForSingleObject(w->done, kHoldLimitMs) == WAIT_TIMEOUT) {
                w->fired = true;
                w->endLoop();
            }
            return 0;
        }
    } watch{endMoveLoop};
    const vcl::UniqueKernelHandle done(watch.done);
    const vcl::UniqueKernelHandle watcher(CreateThread(nullptr, 0, Watch::run, &watch, 0, nullptr));
    CHECK(tarnwell::postSystemCommand(target.hwnd, SC_MOVE));
    CHECK(waitFor(inMoveLoop, 5000));
    CHECK_FALSE(watch.fired);
    SetEvent(watch.done);
    WaitForSingleObject(watcher.get(), INFINITE);
    endMoveLoop();
    CHECK(waitFor([&] { return !inMoveLoop(); }, 5000));

    // One that does not answer gets no command to carry out later.
    bool handed = true;
    CHECK(returnsWhileHeld(target, [&] { handed = tarnwell::postSystemCommand(target.hwnd, SC_MINIMIZE); }));
    CHECK_FALSE(handed);
    caughtUp(target);
    pump(300);
    CHECK_FALSE(IsIconic(target.hwnd));
    CHECK(tarnwell::postSystemCommand(target.hwnd, SC_MINIMIZE));
    CHECK(waitFor([&] { return IsIconic(target.hwnd) != FALSE; }, 5000));
}
