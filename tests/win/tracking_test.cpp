// The frame manager with real windows: which windows it decorates, its list,
// the title passes, and events that arrive nested inside its own walks.
#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "glass/GlassFrame.h"
#include "glass/FrameHold.h"
#include "hook/EventCodes.h"
#include "hook/FrameMessages.h"
#include "tests/win/support/FramePlaces.h"
#include "tests/win/support/HiddenOwner.h"
#include "tests/win/support/Notepads.h"
#include "tests/win/support/TargetWindow.h"
#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"
#include "tracking/FrameManager.h"

using namespace tarnwell;
using namespace wintest;

namespace {

// Stands in for the control window: owner of the frames' panels, and the
// receiver of window events, which it hands to its manager.
// WM_APP + 20 sent to it runs onRequest, as a click on a button of the
// program would run its handler.
struct Owner : HiddenOwner {
    FrameManager* manager = nullptr;
    std::function<void()> onRequest;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == WM_FRAME_EVENT) {
            if (manager) manager->handleWindowEvent(reinterpret_cast<HWND>(wp), static_cast<int32_t>(lp));
            return 0;
        }
        if (msg == WM_APP + 20) {
            if (onRequest) onRequest();
            return 0;
        }
        return vcl::TCustomControl::WndProc(msg, wp, lp);
    }
};

// A captioned window in a process started from a copy of the test target
// under the given file name.
struct Program : TargetWindow {
    explicit Program(const std::wstring& exeName, const wchar_t* title = L"program")
        : TargetWindow(title, targetCopy(exeName))
    {
        REQUIRE(process.started());
        REQUIRE(hwnd != nullptr);
        pump(50);
    }
};

// Every edge window stands where the geometry table puts it around the
// target's rectangle as it is now.
void checkFrameAround(GlassFrame* glass)
{
    for (int e = 0; e < 4; ++e) {
        CAPTURE(e);
        CHECK(sameRect(windowRect(glass->edgePanel(e)->Handle()), expectedEdge(glass->target, e)));
    }
}

std::vector<HWND> listed(FrameManager& m)
{
    std::vector<HWND> out;
    for (const FrameNode& n : m.frames()) out.push_back(n.glass->target);
    return out;
}

}  // namespace

TEST_CASE("windows are decorated when their program's path contains notepad.exe")
{
    Owner owner;
    FrameManager manager(&owner);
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
        manager.handleWindowEvent(p.hwnd, EventCode::Shown);
        CHECK(manager.hasFrame(p.hwnd) == row.decorated);
        manager.handleWindowEvent(p.hwnd, EventCode::Shown);  // shown again: still one frame
        const std::vector<HWND> all = listed(manager);
        CHECK(std::count(all.begin(), all.end(), p.hwnd) == (row.decorated ? 1 : 0));
    }
    manager.destroyAllFrames();
}

TEST_CASE("frames are listed newest first, pruned when hidden, and counted in the caption")
{
    Owner owner;
    FrameManager manager(&owner);
    Program a(L"notepad.exe", L"first"), b(L"notepad.exe", L"second");
    CHECK(manager.addFrame(a.hwnd));
    CHECK(manager.addFrame(b.hwnd));
    CHECK_FALSE(manager.addFrame(a.hwnd));
    CHECK(listed(manager) == std::vector<HWND>{b.hwnd, a.hwnd});
    CHECK(manager.frameCount() == 2);

    manager.updateFrames(a.hwnd, true);
    CHECK(owner.Caption() == L"Vellumar : Windows 2");

    // The count is written whenever it changes, not only when a frame is laid out.
    ShowWindow(a.hwnd, SW_HIDE);
    manager.pruneFrames();
    CHECK(listed(manager) == std::vector<HWND>{b.hwnd});
    CHECK(manager.frameCount() == 1);
    CHECK(owner.Caption() == L"Vellumar : Windows 1");

    // An event about a window without a full caption prunes too.
    SendMessageW(b.hwnd, WM_CLOSE, 0, 0);
    b.process.waitExit(5000);
    manager.handleWindowEvent(reinterpret_cast<HWND>(owner.Handle()), EventCode::Paint);
    CHECK(listed(manager).empty());
    CHECK(manager.frameCount() == 0);
    CHECK(owner.Caption() == L"Vellumar : Windows 0");
    manager.destroyAllFrames();
}

TEST_CASE("every fifth refresh pass re-reads the title of the newest frame only")
{
    Owner owner;
    FrameManager manager(&owner);
    Program a(L"notepad.exe", L"older"), b(L"notepad.exe", L"newer");
    manager.addFrame(a.hwnd);
    manager.addFrame(b.hwnd);
    SetWindowTextW(a.hwnd, L"older renamed");
    SetWindowTextW(b.hwnd, L"newer renamed");
    managerState.reset();
    for (int i = 0; i < FrameManager::kTitlePassEvery - 1; ++i) manager.refreshAll();
    CHECK(std::wstring(manager.findFrame(b.hwnd)->titleGlass().title()) == L"newer");
    manager.refreshAll();
    CHECK(std::wstring(manager.findFrame(b.hwnd)->titleGlass().title()) == L"newer renamed");
    CHECK(std::wstring(manager.findFrame(a.hwnd)->titleGlass().title()) == L"older");
    CHECK(managerState.refreshCount == 0);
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
// Other things the window can do when a clip request reaches it: report code
// `reportOnUnclip` about itself after resizing itself when its caption is
// given back, or ask the control window (WM_APP + 20) to run its request.
int32_t reportOnUnclip = 0;
bool requestOnClip = false;
// Or, at the next clip request, move itself to `moveTo` or take the caption
// `renameTo`, and report that as the hook would.
bool moveOnClip = false;
RECT moveTo{};
const wchar_t* renameTo = nullptr;
// Or, at the next clip request, come to the front and report its activation.
bool activateOnClip = false;
// Or carry out moves and resizes only when WM_APP + 31 is posted to it, as a
// window of another thread does on Windows with an asynchronous request: the
// request is posted, and messages sent after it are handled first. Each is
// reported once carried out.
bool deferMoves = false;
bool applyingDeferred = false;
bool hasDeferred = false;
WINDOWPOS deferred{};
DWORD deferredAt = 0;  // GetTickCount when the last move or resize was held for later
std::vector<LPARAM> clips;  // every clip request, in order
std::vector<SIZE> clipSizes;  // the window's size at each request to cut its caption
// Or, once each, run in the window's thread when a request to cut its caption,
// to give it back, or for its text reaches it: what other windows do while
// the manager waits on this one.
std::function<void(HWND)> onClip, onUnclip, onGetText;

void runOnce(std::function<void(HWND)>& action, HWND h)
{
    if (!action) return;
    const std::function<void(HWND)> run = std::move(action);
    action = nullptr;
    run(h);
}

LRESULT CALLBACK proc(HWND h, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_FRAME_CLIP) clips.push_back(lp);
    if (m == WM_FRAME_CLIP && lp == CLIP_CAPTION) {
        RECT r;
        GetWindowRect(h, &r);
        clipSizes.push_back(SIZE{r.right - r.left, r.bottom - r.top});
    }
    if (m == WM_WINDOWPOSCHANGING && deferMoves && !applyingDeferred) {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lp);
        constexpr UINT kStill = SWP_NOMOVE | SWP_NOSIZE;
        if ((wp->flags & kStill) != kStill) {
            deferred = *wp;
            hasDeferred = true;
            deferredAt = GetTickCount();
            wp->flags |= kStill;
        }
    }
    if (m == WM_GETTEXT) runOnce(onGetText, h);
    if (m == WM_FRAME_CLIP && lp == CLIP_CAPTION) runOnce(onClip, h);
    if (m == WM_FRAME_CLIP && lp == UNCLIP_CAPTION) runOnce(onUnclip, h);
    if (m == WM_APP + 31 && hasDeferred) {
        hasDeferred = false;
        applyingDeferred = true;
        SetWindowPos(h, nullptr, deferred.x, deferred.y, deferred.cx, deferred.cy,
                     (deferred.flags & (SWP_NOMOVE | SWP_NOSIZE)) | SWP_NOZORDER | SWP_NOACTIVATE);
        applyingDeferred = false;
        SendMessageW(control, WM_FRAME_EVENT, reinterpret_cast<WPARAM>(h), wireCode(EventCode::PosChanged));
    }
    if (m == WM_FRAME_CLIP && lp == UNCLIP_CAPTION && reportOnUnclip) {
        const int32_t code = reportOnUnclip;
        reportOnUnclip = 0;
        RECT r;
        GetWindowRect(h, &r);
        SetWindowPos(h, nullptr, 0, 0, r.right - r.left + 30, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_FRAME_EVENT, reinterpret_cast<WPARAM>(h), code);
    }
    if (m == WM_FRAME_CLIP && lp == CLIP_CAPTION && moveOnClip) {
        moveOnClip = false;
        SetWindowPos(h, nullptr, moveTo.left, moveTo.top, moveTo.right - moveTo.left, moveTo.bottom - moveTo.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_FRAME_EVENT, reinterpret_cast<WPARAM>(h), wireCode(EventCode::PosChanged));
    }
    if (m == WM_FRAME_CLIP && lp == CLIP_CAPTION && renameTo) {
        SetWindowTextW(h, renameTo);
        renameTo = nullptr;
        SendMessageW(control, WM_FRAME_EVENT, reinterpret_cast<WPARAM>(h), wireCode(EventCode::SetText));
    }
    if (m == WM_FRAME_CLIP && lp == CLIP_CAPTION && activateOnClip) {
        activateOnClip = false;
        SetForegroundWindow(h);
        SendMessageW(control, WM_FRAME_EVENT, reinterpret_cast<WPARAM>(h), wireCode(EventCode::NcActivate));
    }
    if (m == WM_FRAME_CLIP && lp == CLIP_CAPTION && requestOnClip) {
        requestOnClip = false;
        SendMessageW(control, WM_APP + 20, 0, 0);
    }
    if (m == WM_FRAME_CLIP && active) {
        ShowWindow(h, SW_HIDE);
        ++reports;
        // Reported as the hook reports it: a send the control window handles
        // while it waits for this clip request.
        SendMessageW(control, WM_FRAME_EVENT, reinterpret_cast<WPARAM>(h), wireCode(EventCode::Hidden));
        // Pruned, but the outer walk still holds the frame.
        if (edgeAliveAfterFirstPrune < 0) edgeAliveAfterFirstPrune = IsWindow(watchedEdge) ? 1 : 0;
    }
    return DefWindowProcW(h, m, wp, lp);
}

// The nested target on a thread of its own.
struct Served : ServedWindow {
    Served() : ServedWindow(proc, L"NestedTarget", L"nested", 200, 200, window) {}
};
}  // namespace nested

TEST_CASE("a frame pruned by a nested event during a walk is freed only after the walk")
{
    Owner owner;
    FrameManager manager(&owner);
    owner.manager = &manager;
    nested::control = owner.Handle();
    const nested::Served served;
    REQUIRE(nested::window != nullptr);
    Program other(L"notepad.exe", L"other");

    struct Walk { const char* name; void (*run)(FrameManager&, HWND); };
    const Walk walks[] = {
        {"refreshAll title pass", [](FrameManager& m, HWND w) {
             SetWindowPos(w, nullptr, 0, 0, 420, 320, SWP_NOMOVE | SWP_NOZORDER);  // the repaint will clip
             managerState.refreshCount = FrameManager::kTitlePassEvery - 1;  // the next pass reads titles
             m.refreshAll();
         }},
        {"updateFrames", [](FrameManager& m, HWND w) {
             SetWindowPos(w, nullptr, 0, 0, 440, 330, SWP_NOMOVE | SWP_NOZORDER);
             m.updateFrames(w, true);
         }},
        // Last: from here on the manager cuts no caption.
        {"unclipAll", [](FrameManager& m, HWND) { m.unclipAll(); }},
    };
    for (const Walk& walk : walks) {
        std::string name = walk.name;
        CAPTURE(name);
        ShowWindow(nested::window, SW_SHOWNOACTIVATE);
        nested::active = false;
        REQUIRE(manager.addFrame(other.hwnd));
        REQUIRE(manager.addFrame(nested::window));  // newest: walked first
        GlassFrame* glass = manager.findFrame(nested::window);
        HWND edge = glass->edgePanel(0)->Handle();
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
        CHECK(manager.frameCount() == 1);
        manager.destroyAllFrames();
        CHECK(manager.frames().empty());
        CHECK(manager.frameCount() == 0);
    }
    owner.manager = nullptr;
}

TEST_CASE("once captions are being given back, no window is cut or framed again")
{
    Owner owner;
    FrameManager manager(&owner);
    Program shownLate(L"notepad.exe", L"late");
    manager.unclipAll();
    manager.handleWindowEvent(shownLate.hwnd, EventCode::Shown);
    CHECK_FALSE(manager.hasFrame(shownLate.hwnd));
    CHECK(SendMessageA(shownLate.hwnd, WM_APP + 7, 0, 0) == 0);  // no clip request reached it
    manager.destroyAllFrames();
}

namespace {
// The nested target's thread, for one test.
struct NestedTarget {
    std::optional<nested::Served> served;
    explicit NestedTarget(HWND control)
    {
        nested::control = control;
        nested::clips.clear();
        nested::clipSizes.clear();
        served.emplace();
        REQUIRE(nested::window != nullptr);
    }
    ~NestedTarget()
    {
        nested::reportOnUnclip = 0;
        nested::requestOnClip = false;
        nested::moveOnClip = false;
        nested::renameTo = nullptr;
        nested::activateOnClip = false;
        nested::deferMoves = false;
        nested::onClip = nullptr;
        nested::onUnclip = nullptr;
        nested::onGetText = nullptr;
    }
};

// A manager with a frame around the nested target, reports routed to it.
struct FramedNested {
    Owner owner;
    FrameManager manager{&owner};
    NestedTarget target{owner.Handle()};
    GlassFrame* glass = nullptr;
    FramedNested()
    {
        owner.manager = &manager;
        REQUIRE(manager.addFrame(nested::window));
        glass = manager.findFrame(nested::window);
    }
    ~FramedNested()
    {
        owner.manager = nullptr;
        manager.destroyAllFrames();
    }
};
}  // namespace

TEST_CASE("once captions are being given back, a report arriving meanwhile cuts none again")
{
    // The window grows while its caption is given back and reports that at
    // once: the report reaches the manager while unclipAll waits on it.
    struct Row { const char* name; EventCode code; };
    const Row rows[] = {{"position change", EventCode::PosChanged}, {"caption change", EventCode::SetText}};
    for (const Row& row : rows) {
        const std::string name = row.name;
        CAPTURE(name);
        Owner owner;
        FrameManager manager(&owner);
        owner.manager = &manager;
        NestedTarget target(owner.Handle());
        REQUIRE(manager.addFrame(nested::window));
        REQUIRE(nested::clips == std::vector<LPARAM>{CLIP_CAPTION});
        nested::reportOnUnclip = wireCode(row.code);
        manager.unclipAll();
        CHECK(nested::reportOnUnclip == 0);  // the report was made
        CHECK(nested::clips == std::vector<LPARAM>{CLIP_CAPTION, UNCLIP_CAPTION});
        owner.manager = nullptr;
        manager.destroyAllFrames();
    }
}

TEST_CASE("a report arriving while another is handled is handled after it")
{
    // The window moves (and is moved once more, or renamed, while the frame
    // cuts its caption for the first move): the report of that arrives inside
    // the first report's wait on the window, and must still be acted on.
    const RECT first = makeRect(120, 140, 560, 460), second = makeRect(40, 60, 520, 420);

    struct Row { const char* name; bool move; const wchar_t* rename; };
    const Row rows[] = {{"moved again", true, nullptr}, {"renamed", false, L"renamed meanwhile"}};
    for (const Row& row : rows) {
        const std::string name = row.name;
        CAPTURE(name);
        FramedNested framed;
        FrameManager& manager = framed.manager;
        GlassFrame* glass = framed.glass;
        SetWindowPos(nested::window, nullptr, first.left, first.top, first.right - first.left,
                     first.bottom - first.top, SWP_NOZORDER | SWP_NOACTIVATE);
        nested::moveOnClip = row.move;
        nested::moveTo = second;
        nested::renameTo = row.rename;
        manager.handleWindowEvent(nested::window, EventCode::PosChanged);
        CHECK_FALSE(nested::moveOnClip);  // the second move was made and reported
        CHECK(nested::renameTo == nullptr);

        CHECK(sameRect(windowRect(nested::window), row.move ? second : first));
        checkFrameAround(glass);
        if (row.rename) CHECK(std::wstring(glass->titleGlass().title()) == row.rename);
    }
}

TEST_CASE("reports of different kinds about different windows, arriving inside one event, are all acted on")
{
    // While the frame cuts the caption for the window's move, the window takes
    // a new caption, a second framed window moves and a third is hidden: three
    // reports that arrive inside the one event, each to be acted on after it.
    FramedNested framed;
    FrameManager& manager = framed.manager;
    Program moved(L"notepad.exe", L"moved"), hidden(L"notepad.exe", L"third");
    REQUIRE(manager.addFrame(moved.hwnd));
    REQUIRE(manager.addFrame(hidden.hwnd));
    const RECT movedTo = makeRect(60, 80, 520, 400);
    const HWND control = framed.owner.Handle();
    nested::onClip = [&](HWND h) {
        SetWindowTextW(h, L"renamed meanwhile");
        SendMessageW(control, WM_FRAME_EVENT, reinterpret_cast<WPARAM>(h), wireCode(EventCode::SetText));
        SetWindowPos(moved.hwnd, nullptr, movedTo.left, movedTo.top, movedTo.right - movedTo.left,
                     movedTo.bottom - movedTo.top, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_FRAME_EVENT, reinterpret_cast<WPARAM>(moved.hwnd), wireCode(EventCode::PosChanged));
        ShowWindow(hidden.hwnd, SW_HIDE);
        SendMessageW(control, WM_FRAME_EVENT, reinterpret_cast<WPARAM>(hidden.hwnd), wireCode(EventCode::Hidden));
    };
    SetWindowPos(nested::window, nullptr, 120, 140, 440, 320, SWP_NOZORDER | SWP_NOACTIVATE);
    manager.handleWindowEvent(nested::window, EventCode::PosChanged);
    REQUIRE_FALSE(nested::onClip);  // the three reports were made

    CHECK(std::wstring(framed.glass->titleGlass().title()) == L"renamed meanwhile");
    REQUIRE(sameRect(windowRect(moved.hwnd), movedTo));
    REQUIRE(manager.hasFrame(moved.hwnd));
    checkFrameAround(manager.findFrame(moved.hwnd));
    CHECK_FALSE(manager.hasFrame(hidden.hwnd));
    CHECK(manager.frameCount() == 2);
}

namespace {
// The windows directly below `window`, topmost first.
std::vector<HWND> windowsBelow(HWND window, size_t count)
{
    std::vector<HWND> out;
    for (HWND w = GetWindow(window, GW_HWNDNEXT); w && out.size() < count; w = GetWindow(w, GW_HWNDNEXT))
        out.push_back(w);
    return out;
}

// The frame's five shown windows lie directly below its target, in any order
// among themselves.
bool frameDirectlyBelow(GlassFrame* glass)
{
    std::vector<HWND> own = {glass->titlePanel()->Handle()};
    for (int e = 0; e < 4; ++e) own.push_back(glass->edgePanel(e)->Handle());
    std::vector<HWND> below = windowsBelow(glass->target, own.size());
    std::sort(own.begin(), own.end());
    std::sort(below.begin(), below.end());
    return below == own;
}

// A plain captioned window on a thread of its own.
struct PlainWindow {
    HWND created = nullptr;
    ServedWindow served{DefWindowProcW, L"PlainWindow", L"plain", 260, 240, created, 20000};
    HWND hwnd = served.hwnd();
    PlainWindow() { REQUIRE(hwnd != nullptr); }
};
}  // namespace

TEST_CASE("a late report of a framed window brought to the front puts its frame back directly below it")
{
    // Another window comes in front of the framed one; then, while the manager
    // handles that window's report and reads the frames' captions, the framed
    // window is brought to the front itself. Its report (its stacking changed,
    // not its rectangle) arrives inside that event.
    PlainWindow other;
    FramedNested framed;
    FrameManager& manager = framed.manager;
    pump(200);
    SetWindowPos(other.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Under Wine the window's own thread may restack it once it has settled:
    // the frame is put back directly below it, as a report of that would.
    for (int e = 0; e < 4; ++e) framed.glass->paintEdge(e, true);
    const std::vector<HWND> belowOther = windowsBelow(other.hwnd, 1000);
    REQUIRE(std::find(belowOther.begin(), belowOther.end(), nested::window) != belowOther.end());
    REQUIRE(frameDirectlyBelow(framed.glass));
    const HWND control = framed.owner.Handle();
    nested::onGetText = [control](HWND h) {
        SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessageW(control, WM_FRAME_EVENT, reinterpret_cast<WPARAM>(h), wireCode(EventCode::PosChanged));
    };
    managerState.reset();  // no title pass repaints a top edge meanwhile
    manager.handleWindowEvent(other.hwnd, EventCode::PosChanged);
    REQUIRE_FALSE(nested::onGetText);  // the framed window came to the front and reported it

    CHECK(frameDirectlyBelow(framed.glass));
    CHECK(GetWindow(framed.glass->edgePanel(EdgeTop)->Handle(), GW_HWNDNEXT) == framed.glass->titlePanel()->Handle());
    checkFrameAround(framed.glass);
}

TEST_CASE("reports that arrive while a removed frame gives its caption back are handled in the same event")
{
    // The framed window is hidden; its frame goes at the end of that report's
    // event, and gives the caption back. A second framed window moves while
    // the window takes that request: its report must not wait for the next one.
    FramedNested framed;
    FrameManager& manager = framed.manager;
    Program moved(L"notepad.exe", L"moved");
    REQUIRE(manager.addFrame(moved.hwnd));
    const RECT movedTo = makeRect(60, 80, 520, 400);
    const HWND control = framed.owner.Handle();
    nested::onUnclip = [&](HWND) {
        SetWindowPos(moved.hwnd, nullptr, movedTo.left, movedTo.top, movedTo.right - movedTo.left,
                     movedTo.bottom - movedTo.top, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_FRAME_EVENT, reinterpret_cast<WPARAM>(moved.hwnd), wireCode(EventCode::PosChanged));
    };
    ShowWindow(nested::window, SW_HIDE);
    manager.handleWindowEvent(nested::window, EventCode::Hidden);
    REQUIRE_FALSE(nested::onUnclip);  // the caption was given back, and the move made and reported

    CHECK_FALSE(manager.hasFrame(nested::window));
    REQUIRE(sameRect(windowRect(moved.hwnd), movedTo));
    checkFrameAround(manager.findFrame(moved.hwnd));
}

namespace {
// Waits until the program has shown its window and waits for input: it takes
// the front as it shows, and must have done so before a test moves the front.
void settled(const Program& p)
{
    WaitForInputIdle(p.process.handle(), 10000);
    REQUIRE(waitFor([&] { return IsWindowVisible(p.hwnd) != FALSE; }, 5000));
}

// Brings window to the front as a click or a program would, and waits until it is there.
void bringToFront(HWND window)
{
    SetForegroundWindow(window);
    REQUIRE(waitFor([&] { return GetForegroundWindow() == window; }, 5000));
}
}  // namespace

TEST_CASE("an activation reported while another report is handled is followed after it")
{
    FramedNested framed;
    Program other(L"notes.exe", L"other");
    settled(other);
    bringToFront(other.hwnd);
    framed.manager.handleWindowEvent(other.hwnd, EventCode::Activate);
    REQUIRE_FALSE(framed.glass->active);

    // The window comes to the front while the frame waits on its clip request
    // for a move: the report meets the busy manager.
    SetWindowPos(nested::window, nullptr, 0, 0, 450, 320, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    nested::activateOnClip = true;
    framed.manager.handleWindowEvent(nested::window, EventCode::PosChanged);
    CHECK_FALSE(nested::activateOnClip);  // the report was made, nested
    CHECK(GetForegroundWindow() == nested::window);
    CHECK(framed.glass->active);
}

TEST_CASE("a resize step the window carries out later is cut and framed once, at the size it then has")
{
    // On Windows a drag step's request to a window of another thread is
    // posted, and the program's next message to it overtakes it: the window
    // still has its old size when placeTarget returns.
    struct Row { const char* name; int edge; int grabX, grabY, dx, dy; };
    const Row rows[] = {
        {"top side", EdgeTop, 200, 4, 0, -20},
        {"left side", EdgeLeft, 8, 100, -25, 0},
        {"bottom side", EdgeBottom, 100, 8, 0, 30},
        {"right side", EdgeRight, 8, 100, 35, 0},
    };
    for (const Row& row : rows) {
        const std::string name = row.name;
        CAPTURE(name);
        FramedNested framed;
        GlassFrame* glass = framed.glass;
        const RECT before = windowRect(nested::window);
        nested::clipSizes.clear();
        nested::deferMoves = true;

        FramePanel* edge = glass->edgePanel(row.edge);
        glass->edgeMouseDown(edge, vcl::mbLeft, vcl::ssLeft, row.grabX, row.grabY);
        glassLayer.lastMoveTick = GetTickCount() - 1000;  // not held back by the throttle
        glass->edgeMouseMove(edge, vcl::ssLeft, row.grabX + row.dx, row.grabY + row.dy);
        glass->edgeMouseUp(edge, vcl::mbLeft, vcl::ssLeft, row.grabX + row.dx, row.grabY + row.dy);
        CHECK(sameRect(windowRect(nested::window), before));  // asked, not yet carried out
        CHECK(nested::hasDeferred);
        checkFrameAround(glass);

        PostMessageW(nested::window, WM_APP + 31, 0, 0);
        REQUIRE(waitFor([&] { return !sameRect(windowRect(nested::window), before) && !nested::hasDeferred; },
                        5000));
        pump(100);  // its report

        const RECT after = windowRect(nested::window);
        const SIZE now{after.right - after.left, after.bottom - after.top};
        CHECK(now.cx == before.right - before.left + (row.edge == EdgeLeft ? -row.dx : row.dx));
        CHECK(now.cy == before.bottom - before.top + (row.edge == EdgeTop ? -row.dy : row.dy));
        REQUIRE_FALSE(nested::clipSizes.empty());
        for (const SIZE& cut : nested::clipSizes) CHECK((cut.cx == now.cx && cut.cy == now.cy));
        checkFrameAround(glass);
    }
}

namespace {
// A move of the nested target by its top edge, with the pointer captured as
// the panel captures it at a left press. The window carries out each step
// only when told (carryOut), as on Windows, where the step's request is posted
// and carried out after the step returned.
struct TitleDrag {
    static constexpr int kGrabX = 150, kGrabY = 20;  // below the top rows: a move
    FramedNested framed;
    FramePanel* top = framed.glass->edgePanel(EdgeTop);
    RECT start = windowRect(nested::window);
    TitleDrag()
    {
        nested::deferMoves = true;
        SetCapture(top->Handle());
        framed.glass->edgeMouseDown(top, vcl::mbLeft, vcl::ssLeft, kGrabX, kGrabY);
    }
    ~TitleDrag()
    {
        framed.glass->edgeMouseUp(top, vcl::mbLeft, vcl::TShiftState(), kGrabX, kGrabY);
        ReleaseCapture();
    }
    // The pointer at dx right of the grab point, the move handled or dropped
    // by the throttle.
    void handledMove(int dx)
    {
        glassLayer.lastMoveTick = GetTickCount() - 1000;
        framed.glass->edgeMouseMove(top, vcl::ssLeft, kGrabX + dx, kGrabY);
    }
    void droppedMove(int dx)
    {
        glassLayer.lastMoveTick = GetTickCount();
        framed.glass->edgeMouseMove(top, vcl::ssLeft, kGrabX + dx, kGrabY);
    }
    // Sent, not posted: no timer of this thread runs meanwhile, only the
    // window's report is handled.
    void carryOut() { SendMessageW(nested::window, WM_APP + 31, 0, 0); }
    RECT startMovedBy(int dx) const { return makeRect(start.left + dx, start.top, start.right + dx, start.bottom); }
};
}  // namespace

TEST_CASE("a drag step held back by the throttle is made from where the pointer stood on the screen")
{
    // The pointer goes 10 px right (handled), then 15 px more (dropped); the
    // first step is carried out, and the frame follows, before the pointer's
    // rest makes the owed step. Notepad must end 25 px right, under the pointer.
    TitleDrag drag;
    drag.handledMove(10);
    REQUIRE(nested::hasDeferred);
    drag.droppedMove(25);
    drag.carryOut();
    REQUIRE(sameRect(windowRect(nested::window), drag.startMovedBy(10)));
    checkFrameAround(drag.framed.glass);  // the top edge moved on since the step was held back

    REQUIRE(waitFor([] { return nested::hasDeferred; }, 5000));  // the owed step, at the rest
    drag.carryOut();
    CHECK(rectText(windowRect(nested::window)) == rectText(drag.startMovedBy(25)));
}

TEST_CASE("a drag step measures the window only where it was not measured; its report, once for the frame")
{
    TitleDrag drag;
    pump(100);  // the press's activation followed
    managerState.reset();  // no periodic title repaint within the report
    const uint32_t before = drag.framed.glass->edgeLayout().targetMeasures();
    // Asked, not yet carried out: the frame stands where the window, as last
    // measured, puts it.
    drag.handledMove(10);
    REQUIRE(nested::hasDeferred);
    CHECK(drag.framed.glass->edgeLayout().targetMeasures() == before);
    // Carried out: its report lays the four edges out from one measurement
    // (and the report of the new cut, which arrives meanwhile, is checked
    // afterwards with one more), not from one per edge.
    drag.carryOut();
    REQUIRE(sameRect(windowRect(nested::window), drag.startMovedBy(10)));
    const uint32_t measured = drag.framed.glass->edgeLayout().targetMeasures() - before;
    CHECK(measured >= 1);
    CHECK(measured <= 2);
    checkFrameAround(drag.framed.glass);
}

TEST_CASE("a drag step held back by the throttle is made as soon as the pointer rests")
{
    // The step is owed once the pointer has rested for the throttle's 40 ms.
    // The bound leaves room for a loaded machine and an emulated 32-bit run
    // (a timer of this thread that waits for a busy processor), yet a rest ten
    // times as long could not meet it.
    constexpr DWORD kRestBoundMs = 250;
    TitleDrag drag;
    drag.droppedMove(20);
    const DWORD heldAt = GetTickCount();
    REQUIRE(waitFor([] { return nested::hasDeferred; }, 5000));
    CHECK(nested::deferredAt - heldAt <= kRestBoundMs);
    drag.carryOut();
    CHECK(rectText(windowRect(nested::window)) == rectText(drag.startMovedBy(20)));
}

TEST_CASE("a window hidden and shown again while the list is held keeps the newer frame's cut")
{
    Owner owner;
    FrameManager manager(&owner);
    Program p(L"notepad.exe", L"again");
    manager.handleWindowEvent(p.hwnd, EventCode::Shown);
    REQUIRE(manager.hasFrame(p.hwnd));
    HWND oldEdge = manager.findFrame(p.hwnd)->edgePanel(0)->Handle();
    {
        FrameHold hold;  // as a walk of the list, or a frame's own mouse handler, holds it
        ShowWindow(p.hwnd, SW_HIDE);
        manager.handleWindowEvent(p.hwnd, EventCode::Hidden);
        CHECK_FALSE(manager.hasFrame(p.hwnd));
        ShowWindow(p.hwnd, SW_SHOWNOACTIVATE);
        manager.handleWindowEvent(p.hwnd, EventCode::Shown);
        REQUIRE(manager.hasFrame(p.hwnd));
        CHECK(IsWindow(oldEdge));  // marked only
    }
    manager.pruneFrames();  // the first walk after the hold destroys the old frame
    CHECK_FALSE(IsWindow(oldEdge));
    CHECK(listed(manager) == std::vector<HWND>{p.hwnd});
    CHECK(SendMessageA(p.hwnd, WM_APP + 9, 0, 0) == CLIP_CAPTION);
    manager.destroyAllFrames();
}

TEST_CASE("a shutdown run inside a walk takes the frames off the screen and the manager goes when the walk ends")
{
    // The shutdown's steps, run from inside the title pass: the newest frame's
    // clip request reaches a window that asks the control window for them, as
    // a click handled in an error box's loop inside the walk would.
    Owner owner;
    FrameManager* manager = new FrameManager(&owner);
    owner.manager = manager;
    NestedTarget target(owner.Handle());
    Program other(L"notepad.exe", L"other");
    REQUIRE(manager->addFrame(other.hwnd));
    REQUIRE(manager->addFrame(nested::window));
    std::vector<HWND> frameWindows;
    for (const FrameNode& n : manager->frames())
        for (int e = 0; e < 4; ++e) frameWindows.push_back(n.glass->edgePanel(e)->Handle());
    int visibleAfterShutdown = -1;
    owner.onRequest = [&] {
        FrameManager* m = owner.manager;
        m->unclipAll();
        m->destroyAllFrames();
        owner.manager = nullptr;
        FrameManager::dispose(m);
        visibleAfterShutdown = 0;
        for (HWND w : frameWindows) visibleAfterShutdown += IsWindowVisible(w) ? 1 : 0;
    };
    nested::requestOnClip = true;
    SetWindowPos(nested::window, nullptr, 0, 0, 430, 310, SWP_NOMOVE | SWP_NOZORDER);  // the repaint will clip
    managerState.refreshCount = FrameManager::kTitlePassEvery - 1;  // the next pass reads titles
    manager->refreshAll();  // the manager may be gone after this
    CHECK_FALSE(nested::requestOnClip);
    CHECK(visibleAfterShutdown == 0);
    for (HWND w : frameWindows) CHECK_FALSE(IsWindow(w));
    CHECK_FALSE(glassLayer.refreshBusy);
    CHECK_FALSE(managerState.eventBusy);
}

namespace {
// The system's Notepad with its Find dialog open.
struct NotepadFind {
    Notepad notepad;
    HWND main = notepad.hwnd, find = nullptr;
    NotepadFind()
    {
        REQUIRE(notepad.process.started());
        REQUIRE(main != nullptr);
        PostMessageW(main, WM_COMMAND, 0x120, 0);  // the Find command of the Notepad under test
        REQUIRE(waitFor(
            [&] {
                for (HWND w : topLevelWindows("#32770", notepad.process.id()))
                    if (IsWindowVisible(w)) find = w;
                return find != nullptr;
            },
            20000));
    }
};

// The pixels of the icon's place on a frame's top edge, freshly composed.
std::vector<uint32_t> iconPlace(GlassFrame& glass)
{
    glass.paintEdge(EdgeTop, true);
    std::vector<uint32_t> pixels;
    for (int y = kIconBox.y; y < kIconBox.y + kIconBox.height; ++y) {
        const uint32_t* row = glass.compose->ScanLine(y);
        pixels.insert(pixels.end(), row + kIconBox.x, row + kIconBox.x + kIconBox.width);
    }
    return pixels;
}
}  // namespace

TEST_CASE("Notepad's Find dialog is decorated by its root owner's program; Notepad shows its own icon")
{
    Owner owner;
    FrameManager manager(&owner);
    NotepadFind notepad;
    // Its own window and module are the dialog library's; its root owner is
    // Notepad's main window, and that decides.
    REQUIRE(GetAncestor(notepad.find, GA_ROOTOWNER) == notepad.main);
    REQUIRE((GetWindowLongW(notepad.find, GWL_STYLE) & WS_CAPTION) == WS_CAPTION);
    manager.handleWindowEvent(notepad.find, EventCode::Shown);
    REQUIRE(manager.hasFrame(notepad.find));

    // Notepad answers no icon request, and under Wine the class of another
    // process's window cannot be read: the program file's icon stands in, and
    // the frame does not pass it off as a window without an icon. A window of
    // a program file without icons shows the system's default.
    REQUIRE(manager.addFrame(notepad.main));
    Program plain(L"plain.exe", L"plain");
    REQUIRE(manager.addFrame(plain.hwnd));
    CHECK(iconPlace(*manager.findFrame(notepad.main)) != iconPlace(*manager.findFrame(plain.hwnd)));
    manager.destroyAllFrames();
}

TEST_CASE("a shown report made before the window is visible only prunes; a later one decorates it")
{
    Owner owner;
    FrameManager manager(&owner);
    Program p(L"notepad.exe", L"late hidden");
    REQUIRE_FALSE(IsWindowVisible(p.hwnd));
    manager.handleWindowEvent(p.hwnd, EventCode::Shown);
    CHECK_FALSE(manager.hasFrame(p.hwnd));
    CHECK(SendMessageA(p.hwnd, WM_APP + 7, 0, 0) == 0);  // its caption was not cut
    ShowWindow(p.hwnd, SW_SHOWNOACTIVATE);
    manager.handleWindowEvent(p.hwnd, EventCode::Shown);
    CHECK(manager.hasFrame(p.hwnd));
    CHECK(SendMessageA(p.hwnd, WM_APP + 9, 0, 0) == CLIP_CAPTION);
    manager.destroyAllFrames();
}

TEST_CASE("a change of the front window recomposes the frame that lost it and the one that gained it, no other")
{
    Owner owner;
    FrameManager manager(&owner);
    Program a(L"notepad.exe", L"first"), b(L"notepad.exe", L"second"), c(L"notepad.exe", L"third");
    Program other(L"notes.exe", L"other");
    for (const Program* p : {&a, &b, &c, &other}) settled(*p);
    bringToFront(other.hwnd);
    for (HWND w : {a.hwnd, b.hwnd, c.hwnd}) {
        ShowWindow(w, SW_SHOWNOACTIVATE);
        manager.handleWindowEvent(w, EventCode::Shown);
        REQUIRE(manager.hasFrame(w));
    }
    GlassFrame* frames[] = {manager.findFrame(a.hwnd), manager.findFrame(b.hwnd), manager.findFrame(c.hwnd)};
    for (GlassFrame* g : frames) CHECK_FALSE(g->active);

    // Each row: the window brought to the front, the window that reports it
    // and how, which frames then show active and how many edges of each were
    // composed for it.
    struct Row {
        const char* name;
        HWND front, reporter;
        EventCode code;
        bool active[3];
        uint32_t composed[3];
    };
    const Row rows[] = {
        {"the first, reporting its own activation", a.hwnd, a.hwnd, EventCode::Activate, {true, false, false}, {4, 0, 0}},
        {"the second, reported by the first as it loses the front", b.hwnd, a.hwnd, EventCode::NcActivate,
         {false, true, false}, {4, 4, 0}},
        {"the same again, reported by the second", b.hwnd, b.hwnd, EventCode::NcActivate, {false, true, false}, {0, 0, 0}},
        {"a program of another kind, reported by the second", other.hwnd, b.hwnd, EventCode::Activate,
         {false, false, false}, {0, 4, 0}},
        {"the third, reported by a window without a caption", c.hwnd, owner.Handle(), EventCode::NcActivate,
         {false, false, true}, {0, 0, 4}},
        // As while the frame's window menu is open: the third stays active.
        {"the top edge of the third's frame", frames[2]->edgePanel(EdgeTop)->Handle(),
         frames[2]->edgePanel(EdgeTop)->Handle(), EventCode::Activate, {false, false, true}, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        const std::string name = row.name;
        CAPTURE(name);
        uint32_t before[3];
        for (int i = 0; i < 3; ++i) before[i] = frames[i]->edgeLayout().edgesComposed();
        bringToFront(row.front);
        manager.handleWindowEvent(row.reporter, row.code);
        for (int i = 0; i < 3; ++i) {
            CAPTURE(i);
            CHECK(frames[i]->active == row.active[i]);
            CHECK(frames[i]->edgeLayout().edgesComposed() - before[i] == row.composed[i]);
        }
    }

    SUBCASE("a frame added for the window in front shows active from its first picture")
    {
        Program d(L"notepad.exe", L"fourth");
        settled(d);
        bringToFront(d.hwnd);
        manager.handleWindowEvent(d.hwnd, EventCode::Activate);
        manager.handleWindowEvent(d.hwnd, EventCode::Shown);
        REQUIRE(manager.hasFrame(d.hwnd));
        CHECK(manager.findFrame(d.hwnd)->active);
        // The show's four edges and the decoration's four: none composed
        // again for a change of look.
        CHECK(manager.findFrame(d.hwnd)->edgeLayout().edgesComposed() == 8);
        CHECK_FALSE(frames[2]->active);
    }
    manager.destroyAllFrames();
}
