// Forms and their controls, in this process: window size and placement, the
// close query, the timer, label painting, the simple message box and the
// error box of an event handler.
#include <doctest/doctest.h>

#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"
#include "ui/Exception.h"
#include "ui/Forms.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using namespace vcl;
using namespace wintest;

namespace {

// A thread timer that watches for this process's message box while a modal
// loop runs, notes its caption and text, and answers it with OK.
struct BoxWatcher {
    // A timer callback receives no pointer of the caller's, so tick finds its watcher here. Only
    // one watcher may live at a time, because a second would replace the first and either
    // destructor clears the pointer.
    static BoxWatcher* active;
    bool seen = false;
    std::wstring caption;
    std::wstring text;
    UINT_PTR id;

    BoxWatcher()
    {
        active = this;
        // With no window, SetTimer ignores the id passed in and returns a new one, which KillTimer
        // needs. The ticks arrive through whichever message loop runs on this thread, including a
        // message box's own.
        id = SetTimer(nullptr, 0, 20, &BoxWatcher::tick);
    }
    ~BoxWatcher()
    {
        KillTimer(nullptr, id);
        active = nullptr;
    }
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (!active || active->seen) return;
        HWND box = findTopLevel("#32770", GetCurrentProcessId());
        if (!box || !IsWindowVisible(box)) return;
        active->seen = true;
        active->caption = windowTextW(box);
        active->text = messageBoxText(box);
        // Posted last, after caption and text have been read, because OK destroys the box.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
};
BoxWatcher* BoxWatcher::active = nullptr;

// A point outside the clipping region gives CLR_INVALID, which equals no RGB value, so a
// comparison fails instead of matching by chance.
COLORREF clientPixel(HWND hwnd, int x, int y)
{
    const WindowDC dc(hwnd);
    return GetPixel(dc.get(), x, y);
}

// Leaves no quit request behind for the next test.
void forgetTermination()
{
    MSG msg;
    // The filter takes out quit messages alone and leaves others queued. The flag below needs its
    // own reset, since the Application object outlives each test.
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    Application->Terminated = false;
}

}  // namespace

TEST_CASE("a form's client area has the size asked for, with either border")
{
    struct Case {
        TFormBorderStyle border;
        // Every bit of present must be set in the window's style, and no bit of absent.
        DWORD present;
        DWORD absent;
    };
    const Case cases[] = {
        {bsSizeable, WS_THICKFRAME | WS_SYSMENU, WS_MAXIMIZEBOX | WS_MINIMIZEBOX},
        {bsDialog, WS_SYSMENU | WS_CAPTION, WS_THICKFRAME},
    };
    for (const Case& c : cases) {
        CAPTURE(c.border);
        TForm form(nullptr);
        form.BorderStyle = c.border;
        form.BorderIcons = biSystemMenu;
        form.SetClientSize(413, 111);
        form.Show();
        RECT client;
        GetClientRect(form.Handle(), &client);
        // A client rectangle starts at 0,0, so right and bottom are its width and height.
        CHECK(client.right == 413);
        CHECK(client.bottom == 111);
        const DWORD style = static_cast<DWORD>(GetWindowLongW(form.Handle(), GWL_STYLE));
        // Compared with the whole mask because WS_CAPTION is two bits, and a plain non-zero test
        // would pass with one of them.
        CHECK((style & c.present) == c.present);
        CHECK((style & c.absent) == 0);
        CHECK((GetClassLongW(form.Handle(), GCL_STYLE) & CS_DBLCLKS) != 0);
    }
}

TEST_CASE("a desktop-centred form is centred when shown")
{
    TForm form(nullptr);
    form.Position = poDesktopCenter;
    form.SetClientSize(300, 200);
    form.Show();
    RECT r;
    GetWindowRect(form.Handle(), &r);
    // The virtual screen's origin can be negative: with a second 1920-pixel monitor on the left,
    // -1920 + 3840 / 2 gives a centre of 0.
    const int centreX = GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) / 2;
    const int centreY = GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN) / 2;
    // Both centres come from integer halving, so they may differ by one pixel.
    CHECK(std::abs((r.left + r.right) / 2 - centreX) <= 1);
    CHECK(std::abs((r.top + r.bottom) / 2 - centreY) <= 1);
}

TEST_CASE("a refused close query keeps the main form; an allowed one ends the application")
{
    TForm form(nullptr);
    REQUIRE(Application->MainForm == &form);
    form.SetClientSize(200, 100);
    form.Show();
    int asked = 0;
    form.OnCloseQuery = [&](TObject*, bool& canClose) {
        ++asked;
        canClose = false;
    };
    // Sent, not posted, so the handler has run before the checks. The system command is the second
    // route to a close, and each route must ask exactly once.
    SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
    SendMessageW(form.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    CHECK(asked == 2);
    CHECK(IsWindowVisible(form.Handle()));
    CHECK_FALSE(Application->Terminated);

    form.OnCloseQuery = nullptr;
    SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
    CHECK(Application->Terminated);
    forgetTermination();
}

TEST_CASE("a timer restarts only when its interval really changes")
{
    // doctest runs the case anew for each subcase, so each starts with a fresh timer and a zero
    // count.
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };

    SUBCASE("the same interval again leaves the count running")
    {
        timer.SetInterval(150);
        // Restarting on every write would keep it from ever firing.
        const DWORD start = GetTickCount();
        // Unsigned subtraction stays right when the tick count wraps. The interval is rewritten
        // about every 20 ms, well inside its 150 ms, and 1200 ms leaves room for several periods.
        while (GetTickCount() - start < 1200 && ticks < 2) {
            timer.SetInterval(150);
            pump(20);
        }
        CHECK(ticks >= 2);
    }
    SUBCASE("a new interval takes effect at once")
    {
        // Ten minutes: any tick within the 3 second wait must come from the 50 ms interval.
        timer.SetInterval(600000);
        pump(100);
        timer.SetInterval(50);
        CHECK(waitFor([&] { return ticks >= 2; }, 3000));
    }
    SUBCASE("a disabled timer does not fire")
    {
        timer.SetInterval(30);
        timer.SetEnabled(false);
        pump(300);
        CHECK(ticks == 0);
    }
}

TEST_CASE("a label is drawn by its form on its own opaque background")
{
    TForm form(nullptr);
    form.Color = clWhite;
    form.DoubleBuffered = true;
    form.SetClientSize(200, 100);
    TLabel label(&form);
    label.SetParent(&form);
    // Starts at one pixel square, so the size required below can only come from setting the
    // caption.
    label.SetBounds(20, 30, 1, 1);
    label.Color = clSkyBlue;
    label.SetCaption(L"        ");  // blanks only: every pixel of the label is background
    REQUIRE(label.Width() > 10);
    REQUIRE(label.Height() > 5);

    form.Show();
    UpdateWindow(form.Handle());
    pump(100);
    CHECK(clientPixel(form.Handle(), label.Left() + label.Width() / 2, label.Top() + label.Height() / 2) ==
          RGB(166, 202, 240));
    // Three pixels past the label's right edge the form's own white must show, so the label's
    // colour ends with its bounds.
    CHECK(clientPixel(form.Handle(), label.Left() + label.Width() + 3, label.Top()) == RGB(255, 255, 255));
}

TEST_CASE("ShowMessage shows the text in a box captioned with the application's title")
{
    Application->Title = L"Forms Title";
    // Must exist before the call below, which blocks until the box is answered.
    BoxWatcher watcher;
    ShowMessage(L"a message for the user");
    CHECK(watcher.seen);
    CHECK((watcher.caption == L"Forms Title"));
    CHECK((watcher.text == L"a message for the user"));
}

TEST_CASE("an error leaving an event handler is shown in the error box and the loop goes on")
{
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::wstring shown;
    };
    const Case cases[] = {
        {"class library's error", [] { throw Exception(L"the handler failed"); }, L"the handler failed"},
        {"any other error", [] { throw 42; }, L""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        Application->Title = L"Forms Title";
        TForm form(nullptr);
        REQUIRE(Application->MainForm == &form);
        form.SetClientSize(200, 100);

        TTimer failing(&form);
        failing.SetInterval(30);
        failing.OnTimer = [&](TObject*) {
            // Disabled before the throw so that the error occurs once; the timer would otherwise
            // fire again inside the error box's own loop.
            failing.SetEnabled(false);
            c.fail();
        };
        // Declared before the closer, whose handler refers to it, and so destroyed after it.
        BoxWatcher watcher;
        // Closes the main form once the box has gone: proof that the loop still runs.
        TTimer closer(&form);
        closer.SetInterval(30);
        bool closedByLoop = false;
        closer.OnTimer = [&](TObject*) {
            // Having been seen is not enough: the OK is only posted, so the box may still be up
            // for a while.
            if (!watcher.seen || findTopLevel("#32770", GetCurrentProcessId())) return;
            closedByLoop = true;
            form.Close();
        };
        // Ends Run after 15 seconds if the box never appears or never goes. The checks then fail
        // instead of the test hanging.
        TTimer guard(&form);
        guard.SetInterval(15000);
        guard.OnTimer = [&](TObject*) { Application->Terminate(); };

        Application->Run();
        CHECK(watcher.seen);
        CHECK((watcher.caption == L"Forms Title"));
        CHECK((watcher.text == c.shown));
        CHECK(closedByLoop);
        // Without this the next row would start with the application already terminated.
        forgetTermination();
    }
}
