// The program killed while a frame shows. Under Wine the hook of a killed
// program stays in force as long as the Wine server runs and reports every
// event a second time to any program started later: this test runs after all
// others (the build orders it so).
#include <doctest/doctest.h>

#include "tests/win/reliability_support.h"

using namespace reltest;
using namespace tarnwell;

TEST_CASE("Notepad stays usable when the program is killed while its frame shows")
{
    Running running;
    HWND notepad = running.notepad;
    REQUIRE(TerminateProcess(running.program.process.handle(), 1));
    REQUIRE(running.program.process.waitExit(10000) != STILL_ACTIVE);

    // It answers, moves and closes as any window does.
    DWORD_PTR ignored = 0;
    CHECK(SendMessageTimeoutW(notepad, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored) != 0);
    SetWindowPos(notepad, nullptr, 200, 220, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r{};
    GetWindowRect(notepad, &r);
    CHECK(r.left == 200);
    CHECK(r.top == 220);
    // Its caption does not come back: the region was set inside Notepad, and
    // the hook that could give it back went with the program.
    CHECK(clippedToFrame(notepad));

    const DWORD pid = processOf(notepad);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    PostMessageW(notepad, WM_CLOSE, 0, 0);
    CHECK(waitFor([&] { return !IsWindow(notepad); }, 10000));
    CHECK(WaitForSingleObject(process, 10000) == WAIT_OBJECT_0);
    CloseHandle(process);
    running.notepad = nullptr;
}
