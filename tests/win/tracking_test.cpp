// The frame manager with real windows: which windows it decorates, its list,
// the title passes, and events that arrive nested inside its own walks.
#include <doctest/doctest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "glass/FireGlass.h"
#include "hook/FrameMessages.h"
#include "tests/win/support/HiddenOwner.h"
#include "tests/win/support/WinTestSupport.h"
#include "tracking/QuorvaneWM.h"

using namespace tarnwell;
using namespace wintest;

namespace {

// Stands in for the control window: owner of the frames' panels, and the
// receiver of window events, which it hands to its manager.
struct Owner : HiddenOwner {
    QuorvaneWM* manager = nullptr;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == WM_FRAME_EVENT) {
            if (manager) manager->handleWindowEvent(reinterpret_cast<HWND>(wp), static_cast<int32_t>(lp));
            return 0;
        }
        return vcl::TCustomControl::WndProc(msg, wp, lp);
    }
};

// A captioned window in a process started from a copy of the test target
// under the given file name.
struct Program {
    ChildProcess process;
    HWND hwnd = nullptr;
    explicit Program(const std::wstring& exeName, const wchar_t* title = L"program")
    {
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        std::wstring dir = std::wstring(tmp) + L"tarnwell-programs";
        CreateDirectoryW(dir.c_str(), nullptr);
        std::wstring exe = dir + L"\\" + exeName;
        CopyFileW((programFolder() + L"tw_target.exe").c_str(), exe.c_str(), FALSE);
        process = ChildProcess(L"\"" + exe + L"\" " + title);
        REQUIRE(process.started());
        waitFor([&] { return (hwnd = findTopLevel("TarnwellTestTarget", process.id())) != nullptr; }, 10000);
        REQUIRE(hwnd != nullptr);
        pump(50);
    }
};

std::vector<HWND> listed(QuorvaneWM& m)
{
    std::vector<HWND> out;
    for (FrameNode* n = m.frames; n; n = n->next) out.push_back(n->glass->target);
    return out;
}

}  // namespace

TEST_CASE("windows are decorated when their program's path contains notepad.exe")
{
    Owner owner;
    QuorvaneWM manager(&owner);
    struct Row { const wchar_t* exe; bool decorated; };
    const Row rows[] = {
        {L"notepad.exe", true},
        {L"MYNOTEPAD.EXE", true},
        {L"notepad.exe.other.exe", true},
        {L"notes.exe", false},
    };
    for (const Row& row : rows) {
        CAPTURE(std::string(row.exe, row.exe + wcslen(row.exe)));
        Program p(row.exe);
        manager.handleWindowEvent(p.hwnd, EVENT_SHOWN);
        CHECK(manager.hasFrame(p.hwnd) == row.decorated);
        manager.handleWindowEvent(p.hwnd, EVENT_SHOWN);  // shown again: still one frame
        const std::vector<HWND> all = listed(manager);
        CHECK(std::count(all.begin(), all.end(), p.hwnd) == (row.decorated ? 1 : 0));
    }
    manager.destroyAllFrames();
}

TEST_CASE("frames are listed newest first, pruned when hidden, and counted in the caption")
{
    Owner owner;
    QuorvaneWM manager(&owner);
    Program a(L"notepad.exe", L"first"), b(L"notepad.exe", L"second");
    CHECK(manager.addFrame(a.hwnd));
    CHECK(manager.addFrame(b.hwnd));
    CHECK_FALSE(manager.addFrame(a.hwnd));
    CHECK(listed(manager) == std::vector<HWND>{b.hwnd, a.hwnd});
    CHECK(manager.frameCount == 2);

    manager.updateFrames(a.hwnd, true);
    CHECK(owner.Caption() == L"Vellumar : Windows 2");

    ShowWindow(a.hwnd, SW_HIDE);
    manager.pruneFrames();
    CHECK(listed(manager) == std::vector<HWND>{b.hwnd});
    CHECK(manager.frameCount == 1);

    // An event about a window without a full caption prunes too.
    SendMessageW(b.hwnd, WM_CLOSE, 0, 0);
    b.process.waitExit(5000);
    manager.handleWindowEvent(reinterpret_cast<HWND>(owner.Handle()), EVENT_PAINT);
    CHECK(listed(manager).empty());
    CHECK(manager.frameCount == 0);
    manager.destroyAllFrames();
}

TEST_CASE("every fifth refresh pass re-reads the title of the newest frame only")
{
    Owner owner;
    QuorvaneWM manager(&owner);
    Program a(L"notepad.exe", L"older"), b(L"notepad.exe", L"newer");
    manager.addFrame(a.hwnd);
    manager.addFrame(b.hwnd);
    SetWindowTextW(a.hwnd, L"older renamed");
    SetWindowTextW(b.hwnd, L"newer renamed");
    refreshCount = 0;
    for (int i = 0; i < 4; ++i) manager.refreshAll();
    CHECK(std::wstring(manager.findFrame(b.hwnd)->title) == L"newer");
    manager.refreshAll();
    CHECK(std::wstring(manager.findFrame(b.hwnd)->title) == L"newer renamed");
    CHECK(std::wstring(manager.findFrame(a.hwnd)->title) == L"older");
    CHECK(refreshCount == 0);
    manager.destroyAllFrames();
}

// A target in a thread of this process that hides itself when the frame asks
// it for a clip, and at once reports that to the manager: the nested event
// prunes the very frame the outer walk is working on.
namespace nested {
bool active = false;
HWND control = nullptr;
HWND window = nullptr;
HWND watchedEdge = nullptr;  // a window of the frame being pruned
int reports = 0;
int edgeAliveAfterFirstPrune = -1;

LRESULT CALLBACK proc(HWND h, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_FRAME_CLIP && active) {
        ShowWindow(h, SW_HIDE);
        ++reports;
        // Reported as the hook reports it: a send the control window handles
        // while it waits for this clip request.
        SendMessageW(control, WM_FRAME_EVENT, reinterpret_cast<WPARAM>(h), EVENT_HIDDEN);
        // Pruned, but the outer walk still holds the frame.
        if (edgeAliveAfterFirstPrune < 0) edgeAliveAfterFirstPrune = IsWindow(watchedEdge) ? 1 : 0;
    }
    return DefWindowProcW(h, m, wp, lp);
}

DWORD WINAPI run(void*)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"NestedTarget";
    RegisterClassW(&wc);
    window = CreateWindowExW(0, L"NestedTarget", L"nested", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 200, 400, 300,
                             nullptr, nullptr, wc.hInstance, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
}  // namespace nested

TEST_CASE("a frame pruned by a nested event during a walk is freed only after the walk")
{
    Owner owner;
    QuorvaneWM manager(&owner);
    owner.manager = &manager;
    nested::control = owner.Handle();
    HANDLE thread = CreateThread(nullptr, 0, nested::run, nullptr, 0, nullptr);
    REQUIRE(waitFor([] { return nested::window != nullptr; }, 5000));
    Program other(L"notepad.exe", L"other");

    struct Walk { const char* name; void (*run)(QuorvaneWM&, HWND); };
    const Walk walks[] = {
        {"refreshAll title pass", [](QuorvaneWM& m, HWND w) {
             SetWindowPos(w, nullptr, 0, 0, 420, 320, SWP_NOMOVE | SWP_NOZORDER);  // the repaint will clip
             refreshCount = 4;
             m.refreshAll();
         }},
        {"unclipAll", [](QuorvaneWM& m, HWND) { m.unclipAll(); }},
        {"updateFrames", [](QuorvaneWM& m, HWND w) {
             SetWindowPos(w, nullptr, 0, 0, 440, 330, SWP_NOMOVE | SWP_NOZORDER);
             m.updateFrames(w, true);
         }},
    };
    for (const Walk& walk : walks) {
        std::string name = walk.name;
        CAPTURE(name);
        ShowWindow(nested::window, SW_SHOWNOACTIVATE);
        nested::active = false;
        REQUIRE(manager.addFrame(other.hwnd));
        REQUIRE(manager.addFrame(nested::window));  // newest: walked first
        FireGlass* glass = manager.findFrame(nested::window);
        HWND edge = glass->edgePanel[0]->Handle();
        nested::watchedEdge = edge;
        nested::edgeAliveAfterFirstPrune = -1;
        nested::active = true;
        const int before = nested::reports;
        walk.run(manager, nested::window);
        nested::active = false;
        CHECK(nested::reports > before);
        CHECK(nested::edgeAliveAfterFirstPrune == 1);
        CHECK_FALSE(manager.hasFrame(nested::window));
        CHECK_FALSE(IsWindow(edge));  // freed once the walk was over
        CHECK(manager.hasFrame(other.hwnd));
        CHECK(manager.frameCount == 1);
        manager.destroyAllFrames();
        CHECK(manager.frames == nullptr);
        CHECK(manager.frameCount == 0);
    }
    owner.manager = nullptr;
    PostThreadMessageW(GetThreadId(thread), WM_QUIT, 0, 0);
    WaitForSingleObject(thread, 3000);
    CloseHandle(thread);
}

TEST_CASE("once captions are being given back, no window is cut or framed again")
{
    Owner owner;
    QuorvaneWM manager(&owner);
    Program shownLate(L"notepad.exe", L"late");
    manager.unclipAll();
    manager.handleWindowEvent(shownLate.hwnd, EVENT_SHOWN);
    CHECK_FALSE(manager.hasFrame(shownLate.hwnd));
    CHECK(SendMessageA(shownLate.hwnd, WM_APP + 7, 0, 0) == 0);  // no clip request reached it
    manager.destroyAllFrames();
}
