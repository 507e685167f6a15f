// The program itself, driven from outside as a user would: the control
// window before the start, the start button, the shutdown dialog and the
// program's exit.
#include <doctest/doctest.h>

#include "hook/EventCodes.h"
#include "hook/FrameMessages.h"
#include "tests/win/support/Notepads.h"
#include "tests/win/support/RealProgram.h"
#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace wintest;

namespace {

// Starts the real program and goes no further unless its process runs and its control window is
// there. The two lookups search afresh at each call and only among this process's windows, so they
// give null until the window exists and can be polled with waitShown.
struct Program : RealProgram {
    Program() : RealProgram(programFolder())
    {
        REQUIRE(process.started());
        REQUIRE(control != nullptr);
    }
    HWND dialog() const { return findTopLevel("TForm2", process.id()); }
    // #32770 is the system's own class for dialogs, which message boxes share.
    HWND messageBox() const { return findTopLevel("#32770", process.id()); }
};

HWND childOfClass(HWND parent, const wchar_t* cls)
{
    return FindWindowExW(parent, nullptr, cls, nullptr);
}

// The first width the label is seen with. The program is held still while
// the screen is read, so a slow reader cannot miss the first state.
int firstModeLabelWidth(HWND control)
{
    DWORD threadId = GetWindowThreadProcessId(control, nullptr);
    const vcl::UniqueKernelHandle thread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, threadId));
    REQUIRE(thread);
    int width = 0;
    // Elapsed time is taken as an unsigned difference, which stays right even if the tick count
    // wraps to zero during the wait.
    const DWORD start = GetTickCount();
    while (width == 0 && GetTickCount() - start < 10000) {
        SuspendThread(thread.get());
        width = modeLabelWidth(control);
        ResumeThread(thread.get());
        // The pause comes after the resume, so the program gets time to paint between two looks.
        // If no label is seen within 10 seconds the width stays 0, which fails the caller's lower
        // bound.
        if (width == 0) Sleep(2);
    }
    return width;
}

}  // namespace

TEST_CASE("the control window before the start")
{
    Program program;
    HWND control = program.control;

    SUBCASE("it shows its name and 0%, then the governor's first mode")
    {
        // Measured before any other check, because the 0% gives way to the mode name by itself and
        // time spent elsewhere could miss it.
        const int first = firstModeLabelWidth(control);
        CHECK(windowText(control) == "Vellumar System Build0423");
        // "0%" in the label's font is about 29 pixels wide; "Realtime Mode" far wider.
        CHECK(first > 10);
        CHECK(first < 45);
        CHECK(waitFor([&] { return modeLabelWidth(control) > 80; }, 5000));
        HWND edit = childOfClass(control, L"Edit");
        REQUIRE(edit != nullptr);
        wchar_t text[64] = {};
        // The text is asked for by message because GetWindowText does not fetch a control's text
        // from another process.
        SendMessageW(edit, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
        CHECK((std::wstring(text) == L"notepad.exe"));
        CHECK_FALSE(IsWindowEnabled(edit));
        CHECK(IsWindowEnabled(childOfClass(control, L"Button")));
    }
    SUBCASE("closing it ends the program with exit code 0")
    {
        // Posted, not sent: the test goes straight on to wait for the exit instead of for the
        // window's answer.
        PostMessageW(control, WM_CLOSE, 0, 0);
        CHECK(program.process.waitExit(10000) == 0);
    }
    SUBCASE("a window event changes nothing")
    {
        // Sent before the start button is pressed, and naming the control window itself.
        // SendMessageW returns once the message is handled, so the result is the program's own
        // answer.
        const LRESULT result = SendMessageW(control, tarnwell::WM_FRAME_EVENT, reinterpret_cast<WPARAM>(control),
                                            tarnwell::wireCode(tarnwell::EventCode::PosChanged));
        CHECK(result == 0);
        pump(200);
        CHECK(IsWindow(control));
        CHECK(windowText(control) == "Vellumar System Build0423");
    }
    SUBCASE("a double-click closes it only where the picture does not lie")
    {
        // The point (100, 100) lies on the picture, so the program must still be running after the
        // pump; the zero wait below only asks for its state.
        PostMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 100));
        pump(300);
        REQUIRE(program.process.waitExit(0) == STILL_ACTIVE);

        // Enlarged beyond the 640 x 476 of the picture in the client area.
        SetWindowPos(control, nullptr, 0, 0, 760, 560, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // x = 680 is past the picture's 640 columns while y = 20 is still within its rows: the
        // bare strip to its right, which exists only since the enlargement.
        PostMessageW(control, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(680, 20));
        CHECK(program.process.waitExit(10000) == 0);
    }
}

TEST_CASE("the start button shows the shutdown dialog, which alone ends the program")
{
    // Declared before the program, so it is destroyed after it.
    Notepads notepads;
    Program program;
    HWND control = program.control;
    HWND start = childOfClass(control, L"Button");
    REQUIRE(start != nullptr);

    PostMessageW(start, BM_CLICK, 0, 0);
    const HWND dialog = waitShown([&] { return program.dialog(); }, 10000);
    REQUIRE(dialog != nullptr);
    CHECK(windowText(dialog) == "Vellumar Form2");
    CHECK(waitFor([&] { return !IsWindowEnabled(start); }, 5000));

    CHECK(waitFor([&] { return !notepads.fresh().empty(); }, 20000));

    // Close box, system menu and Alt+F4 all come as these two.
    SendMessageW(dialog, WM_CLOSE, 0, 0);
    SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    pump(200);
    CHECK(IsWindowVisible(dialog));
    CHECK(IsWindowVisible(control));

    HWND stop = childOfClass(dialog, L"Button");
    REQUIRE(stop != nullptr);
    PostMessageW(stop, BM_CLICK, 0, 0);
    const HWND box = waitShown([&] { return program.messageBox(); }, 15000);
    REQUIRE(box != nullptr);
    CHECK(windowText(box) == "Vellumar");
    CHECK((messageBoxText(box) == L"Vellumar成功關閉！"));
    CHECK_FALSE(IsWindowVisible(control));
    CHECK_FALSE(IsWindowVisible(dialog));
    // The box is still unanswered here, so the windows are hidden but the process must live until
    // IDOK arrives.
    CHECK(program.process.waitExit(0) == STILL_ACTIVE);

    PostMessageW(box, WM_COMMAND, IDOK, 0);
    CHECK(program.process.waitExit(10000) == 0);
}

TEST_CASE("closing the control window while the effect runs gives the captions back and ends quietly")
{
    Notepads notepads;
    Program program;
    PostMessageW(childOfClass(program.control, L"Button"), BM_CLICK, 0, 0);

    HWND notepad = nullptr;
    RECT box;
    // The wait also fills in notepad. It ends only once that window carries a region, meaning its
    // caption is cut; closing any earlier would leave nothing to give back.
    REQUIRE(waitFor(
        [&] {
            const std::vector<DWORD> fresh = notepads.fresh();
            notepad = fresh.empty() ? nullptr : findTopLevel("Notepad", fresh.front());
            return notepad && windowRegionBox(notepad, box);
        },
        20000));

    PostMessageW(program.control, WM_CLOSE, 0, 0);
    // A message box would keep the program from ending.
    CHECK(program.process.waitExit(10000) == 0);
    CHECK(IsWindow(notepad));
    // No region at all means the whole window shows again, caption included.
    CHECK_FALSE(windowRegionBox(notepad, box));
}

TEST_CASE("the program carries its icon, its background picture and the visual-style manifest")
{
    // Mapped as data only: the resources can be read without running the program. The handle and
    // the manifest text below are good only while module lives.
    const vcl::UniqueLibrary module(
        LoadLibraryExW((programFolder() + L"Tarnwell.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    REQUIRE(module);
    const HMODULE exe = module.get();
    CHECK(FindResourceW(exe, L"MAINICON", MAKEINTRESOURCEW(14)) != nullptr);  // RT_GROUP_ICON

    const vcl::UniqueBitmap picture(
        static_cast<HBITMAP>(LoadImageW(exe, L"BACKGROUND", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    REQUIRE(picture);
    BITMAP info{};
    GetObjectW(picture.get(), sizeof info, &info);
    CHECK(info.bmWidth == 640);
    CHECK(std::abs(info.bmHeight) == 480);

    // In an executable, the manifest with id 1 is the one Windows applies when it creates the
    // process.
    HRSRC manifest = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    REQUIRE(manifest != nullptr);
    const char* text = static_cast<const char*>(LockResource(LoadResource(exe, manifest)));
    // Resource data carries no terminating zero, so the length comes from SizeofResource.
    const std::string content(text, SizeofResource(exe, manifest));
    CHECK(content.find("Microsoft.Windows.Common-Controls") != std::string::npos);
    CHECK(content.find("version=\"6.0.0.0\"") != std::string::npos);
}
