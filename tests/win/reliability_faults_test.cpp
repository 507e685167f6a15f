// Faults of real processes around the running program: a framed Notepad is
// killed, the program itself stops answering, and files planted in its
// working folder try to pass for Notepad and for the hook library. (The
// program killed is reliability_killed_program_test.)
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "tests/win/support/RunningProgram.h"

using namespace reltest;
using namespace tarnwell;

namespace {

// Holds the program's GUI thread still, as a program that stops answering.
struct HeldStill {
    vcl::UniqueKernelHandle thread;
    explicit HeldStill(HWND window)
        : thread(OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(window, nullptr)))
    {
        REQUIRE(thread);
        REQUIRE(SuspendThread(thread.get()) != static_cast<DWORD>(-1));
    }
    ~HeldStill() { ResumeThread(thread.get()); }
};

// Loaded modules of a process, as full paths.
std::vector<std::wstring> modulesOf(DWORD pid)
{
    std::vector<std::wstring> paths;
    const vcl::UniqueKernelHandle p(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
    if (!p) return paths;
    HMODULE modules[512];
    DWORD bytes = 0;
    if (EnumProcessModules(p.get(), modules, sizeof modules, &bytes)) {
        for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
            wchar_t path[MAX_PATH] = {};
            if (GetModuleFileNameExW(p.get(), modules[i], path, MAX_PATH)) paths.push_back(path);
        }
    }
    return paths;
}

bool endsWithNoCase(const std::wstring& text, const std::wstring& tail)
{
    return text.size() >= tail.size() && sameFile(text.substr(text.size() - tail.size()), tail);
}

bool loads(DWORD pid, const std::wstring& library)
{
    for (const std::wstring& m : modulesOf(pid))
        if (sameFile(m, library)) return true;
    return false;
}

std::vector<std::wstring> hookLibrariesOf(DWORD pid)
{
    std::vector<std::wstring> found;
    for (const std::wstring& m : modulesOf(pid))
        if (endsWithNoCase(m, L"\\tarnwell.dll")) found.push_back(m);
    return found;
}

// A window of the planted program (a copy of tw_target.exe under the name
// notepad.exe in the working folder).
bool plantedProgramRan(const std::wstring& planted)
{
    for (HWND w : wintest::topLevelWindows("TarnwellTestTarget"))
        if (sameFile(imagePath(processOf(w)), planted)) return true;
    return false;
}

}  // namespace

TEST_CASE("a framed Notepad that is killed loses its frame at the next event; other frames stay")
{
    Running running;
    Program& program = running.program;
    Notepad other;
    running.frameBeside(other);
    REQUIRE(program.visibleFrameWindows() == 10);

    killProcess(processOf(running.notepad));
    REQUIRE_FALSE(IsWindow(running.notepad));
    running.notepad = nullptr;

    // Moving the other Notepad is the next event: it prunes the dead frame
    // and re-lays out the living one around its new place. Each move is given
    // time to be followed before the next one: moving again at every look
    // would keep the frame one move behind on a loaded machine.
    bool followed = false;
    for (int attempt = 0; attempt < 5 && !followed; ++attempt) {
        SetWindowPos(other.hwnd, nullptr, 660 + (attempt % 2 + 1) * 20, 140, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        followed = waitFor(
            [&] {
                return program.visibleFrameWindows() == 5 && program.whyNotFramed(other.hwnd).empty() &&
                       program.caption() == "Vellumar : Windows 1";
            },
            2000);
    }
    CHECK(followed);
    CHECK(program.frameWindows().size() == 6);
    CHECK(program.whyNotFramed(other.hwnd) == "");
    CHECK(program.running());
    CHECK(program.errorBox() == nullptr);
}

TEST_CASE("a program that stops answering holds no window of the desktop")
{
    Running running;
    Program& program = running.program;
    const wintest::TargetWindow other(L"bystander");
    const HWND bystander = other.hwnd;
    REQUIRE(bystander != nullptr);
    // The hook reports to the control window from every thread that gets one
    // of the reported messages: a caption change (12) and a move (71) here.
    DWORD_PTR ignored = 0;
    REQUIRE(SendMessageTimeoutW(bystander, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"before"), SMTO_NORMAL, 5000,
                                &ignored) != 0);

    {
        HeldStill hold(program.control);
        // Both windows still take a reported message and carry it out: the
        // report waits a bounded time for the program, not for ever.
        CHECK(SendMessageTimeoutW(bystander, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"while held"), SMTO_NORMAL,
                                  10000, &ignored) != 0);
        CHECK(wintest::windowTextW(bystander) == L"while held");
        CHECK(SendMessageTimeoutW(running.notepad, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"held - Notepad"),
                                  SMTO_NORMAL, 10000, &ignored) != 0);
        SetWindowPos(running.notepad, nullptr, 90, 150, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
        RECT r{};
        CHECK(waitFor([&] { return GetWindowRect(running.notepad, &r) && r.left == 90 && r.top == 150; }, 10000));
    }

    // Running again, the program catches up at the next event. Each move is
    // given time to be followed: one made every poll could stay ahead of a
    // program slowed down (by emulation, or a loaded machine) for ever.
    bool caughtUp = false;
    for (int step = 1; step <= 4 && !caughtUp; ++step) {
        SetWindowPos(running.notepad, nullptr, 90 + (step % 2) * 10, 150, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        caughtUp = waitFor([&] { return program.whyNotFramed(running.notepad).empty(); }, 5000);
    }
    CHECK(caughtUp);
    CHECK(program.running());
}

TEST_CASE("a notepad.exe and a tarnwell.dll planted in the working folder are neither run nor loaded")
{
    // Stand-ins that would show themselves: a window program under Notepad's
    // name, and a copy of the hook library.
    const std::wstring work = workingFolder(L"tarnwell-planted");
    const std::wstring planted = work + L"\\notepad.exe";
    REQUIRE(CopyFileW((programFolder() + L"tw_target.exe").c_str(), planted.c_str(), FALSE));
    // Should the planted program run after all, it must not outlive the test.
    struct EndPlanted {
        const std::wstring& path;
        ~EndPlanted()
        {
            for (HWND w : wintest::topLevelWindows("TarnwellTestTarget"))
                if (sameFile(imagePath(processOf(w)), path)) killProcess(processOf(w));
        }
    } endPlanted{planted};
    REQUIRE(CopyFileW((programFolder() + L"tarnwell.dll").c_str(), (work + L"\\tarnwell.dll").c_str(), FALSE));
    REQUIRE_FALSE(plantedProgramRan(planted));

    SUBCASE("the program's own library and the system's Notepad are used")
    {
        Running running(work);
        CHECK(sameFile(imagePath(processOf(running.notepad)), systemNotepad()));
        wintest::pump(500);
        CHECK_FALSE(plantedProgramRan(planted));
        const std::vector<std::wstring> libraries = hookLibrariesOf(running.program.process.id());
        REQUIRE(libraries.size() == 1);
        CHECK(sameFile(libraries.front(), programFolder() + L"tarnwell.dll"));
    }
    SUBCASE("without a library of its own the program says so and loads none")
    {
        // A copy of the program in a folder that holds nothing else: a bare
        // library name would now find the planted one in the working folder.
        const std::wstring alone = scratchFolder(L"tarnwell-alone");
        REQUIRE(CopyFileW((programFolder() + L"Tarnwell.exe").c_str(), (alone + L"\\Tarnwell.exe").c_str(), FALSE));
        Program program(work, alone + L"\\Tarnwell.exe");
        REQUIRE_MESSAGE(program.control != nullptr, program.launchFault);
        const Notepads notepads;
        program.start();
        HWND box = nullptr;
        REQUIRE(waitFor([&] { return (box = program.errorBox()) != nullptr; }, 10000));
        const std::wstring text = wintest::messageBoxText(box);
        CAPTURE(std::string(text.begin(), text.end()));
        CHECK(text.find(alone + L"\\tarnwell.dll") != std::wstring::npos);
        CHECK_FALSE(loads(program.process.id(), work + L"\\tarnwell.dll"));
        PostMessageW(box, WM_COMMAND, IDOK, 0);

        // The start goes on: the system's Notepad opens, without a frame.
        HWND notepad = notepads.newWindow();
        REQUIRE(notepad != nullptr);
        CHECK(sameFile(imagePath(processOf(notepad)), systemNotepad()));
        wintest::pump(500);
        CHECK_FALSE(plantedProgramRan(planted));
        // (The hook of a program another test killed may still load the
        // library of its own folder here; the planted one never.)
        CHECK_FALSE(loads(program.process.id(), work + L"\\tarnwell.dll"));
        killProcess(processOf(notepad));
    }
}

TEST_CASE("the start runs once, also when the button is pressed again while its error box is up")
{
    // A copy of the program without a hook library: the start shows an error
    // box from inside the start sequence.
    const std::wstring alone = workingFolder(L"tarnwell-start-once");
    REQUIRE(CopyFileW((programFolder() + L"Tarnwell.exe").c_str(), (alone + L"\\Tarnwell.exe").c_str(), FALSE));
    Program program(alone, alone + L"\\Tarnwell.exe");
    REQUIRE_MESSAGE(program.control != nullptr, program.launchFault);
    HWND button = FindWindowExW(program.control, nullptr, L"Button", nullptr);
    REQUIRE(button != nullptr);
    const Notepads notepads;
    program.start();
    HWND box = nullptr;
    REQUIRE(waitFor([&] { return (box = program.errorBox()) != nullptr; }, 10000));
    // The box is modal to the program's own windows.
    CHECK_FALSE(IsWindowEnabled(program.control));

    // A second press, then a mark behind it in the same queue: once the mark
    // has been handled, so has the press, and any box it opened is up.
    PostMessageW(button, BM_CLICK, 0, 0);
    PostMessageW(button, BM_SETSTATE, TRUE, 0);
    REQUIRE(waitFor(
        [&] {
            DWORD_PTR state = 0;
            SendMessageTimeoutW(button, BM_GETSTATE, 0, 0, SMTO_NORMAL, 1000, &state);
            return (state & BST_PUSHED) != 0;
        },
        10000));
    size_t boxes = 0;
    for (HWND w : wintest::topLevelWindows("#32770", program.process.id())) boxes += IsWindowVisible(w) ? 1 : 0;
    CHECK(boxes == 1);

    PostMessageW(box, WM_COMMAND, IDOK, 0);
    HWND notepad = notepads.newWindow();
    REQUIRE(notepad != nullptr);
    CHECK(IsWindowEnabled(program.control));
    CHECK_FALSE(IsWindowEnabled(button));
    CHECK(program.errorBox() == nullptr);
    killProcess(processOf(notepad));
}
