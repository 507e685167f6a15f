// The hook library unloaded from a live process gives the windows of the
// unloading thread whose caption it cut their caption back. On Windows this is
// how the library learns that the program is gone: the system removes a dead
// thread's hooks and frees the library in the other processes. It runs under
// the loader lock, so the windows of other threads are left alone; one that
// waited for them would wait for ever on a thread that is not taking messages.
// This process loads the library once, so FreeLibrary unloads it.
#include <doctest/doctest.h>

#include "hook/FrameMessages.h"
#include "tests/win/support/StandInControl.h"
#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"

using namespace tarnwell;
using namespace wintest;

namespace {

HWND captionedWindow()
{
    return CreateWindowExA(0, "Static", "cut", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

void clip(HWND hwnd, LPARAM request)
{
    SendMessageA(hwnd, WM_FRAME_CLIP, reinterpret_cast<WPARAM>(hwnd), request);
}

bool regionBox(HWND hwnd, RECT& box)
{
    return windowRegionBox(hwnd, box);
}

struct Event {
    vcl::UniqueKernelHandle owner{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE h = owner.get();
    void set() { SetEvent(h); }
};

// A thread that cuts its own window, then stops taking messages (it waits on
// an event) until it is released.
struct Holder {
    Event clipped, release;
    HWND window = nullptr;
    static DWORD WINAPI run(void* p)
    {
        Holder& self = *static_cast<Holder*>(p);
        self.window = captionedWindow();
        clip(self.window, CLIP_CAPTION);
        self.clipped.set();
        WaitForSingleObject(self.release.h, INFINITE);
        DestroyWindow(self.window);
        return 0;
    }
};

// The thread that unloads the library: its window cut, and another one cut,
// given back and then given a region of its own.
struct Unloader {
    Event ready, go, done, finish;
    HMODULE library = nullptr;
    HWND cut = nullptr, givenBack = nullptr;
    static DWORD WINAPI run(void* p)
    {
        Unloader& self = *static_cast<Unloader*>(p);
        self.cut = captionedWindow();
        self.givenBack = captionedWindow();
        clip(self.cut, CLIP_CAPTION);
        clip(self.givenBack, CLIP_CAPTION);
        clip(self.givenBack, UNCLIP_CAPTION);
        SetWindowRgn(self.givenBack, CreateRectRgn(0, 0, 50, 40), TRUE);
        self.ready.set();
        WaitForSingleObject(self.go.h, INFINITE);
        FreeLibrary(self.library);
        self.done.set();
        // The windows stay until the checks are made.
        for (;;) {
            if (MsgWaitForMultipleObjects(1, &self.finish.h, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0) break;
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        }
        DestroyWindow(self.cut);
        DestroyWindow(self.givenBack);
        return 0;
    }
};

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_FRAME_EVENT) return 0;
    return DefWindowProcA(hwnd, msg, wp, lp);
}

bool signalled(const Event& e)
{
    return WaitForSingleObject(e.h, 0) == WAIT_OBJECT_0;
}

}  // namespace

TEST_CASE("unloading the hook library gives the unloading thread's windows their caption back, and only those")
{
    const std::wstring path = programFolder() + L"tarnwell.dll";
    // Under Wine the hook of a process that ended without removing it stays
    // in force and loads the library into every process, this one included.
    REQUIRE_MESSAGE(GetModuleHandleW(path.c_str()) == nullptr, "the hook of an ended process loaded the library");
    // The control window of this process, which the library looks up as it
    // loads; this thread takes the reports of the other two.
    StandInControl control(ControlProc);
    REQUIRE(control.ready());
    control.setHook();

    Holder holder;
    Unloader unloader;
    unloader.library = control.library();
    const vcl::UniqueKernelHandle holderThread(CreateThread(nullptr, 0, Holder::run, &holder, 0, nullptr));
    const vcl::UniqueKernelHandle unloaderThread(CreateThread(nullptr, 0, Unloader::run, &unloader, 0, nullptr));
    REQUIRE(waitFor([&] { return signalled(holder.clipped) && signalled(unloader.ready); }, 10000));
    RECT box;
    REQUIRE(regionBox(holder.window, box));
    REQUIRE(regionBox(unloader.cut, box));

    // The program is gone: its hook goes first, then the library.
    control.removeHook();
    unloader.go.set();
    const bool unloaded = waitFor([&] { return signalled(unloader.done); }, 5000);
    CHECK_MESSAGE(unloaded, "FreeLibrary waited on the thread that takes no messages");
    // The other thread's window keeps its cut.
    if (unloaded) CHECK(regionBox(holder.window, box));
    holder.release.set();  // lets a waiting FreeLibrary go on, so the test ends either way
    REQUIRE(waitFor([&] { return signalled(unloader.done); }, 10000));
    CHECK(GetModuleHandleW(path.c_str()) == nullptr);

    CHECK_FALSE(regionBox(unloader.cut, box));
    // A window given its caption back is forgotten: a region set since then
    // is not the library's to remove.
    REQUIRE(regionBox(unloader.givenBack, box));
    CHECK(rectText(box) == rectText(makeRect(0, 0, 50, 40)));

    unloader.finish.set();
    const HANDLE threads[2] = {holderThread.get(), unloaderThread.get()};
    WaitForMultipleObjects(2, threads, TRUE, 10000);
}
