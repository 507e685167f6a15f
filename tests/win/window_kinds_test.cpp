// Windows of the kinds programs really make, chosen by the settings: which of
// them get a frame, what a frame leaves them when it goes, and what the
// caption buttons and the window menu ask of them. The target program
// (tests/win/programs/tw_target.cpp) makes each kind and tells what reached it.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "glass/GlassFrame.h"
#include "hook/EventCodes.h"
#include "hook/FrameMessages.h"
#include "tests/win/support/HiddenOwner.h"
#include "tests/win/support/TargetWindow.h"
#include "tests/win/support/WinTestSupport.h"
#include "tracking/FrameManager.h"

using namespace tarnwell;
using namespace wintest;

namespace {

// What the target program answers (tw_target.cpp).
constexpr UINT kClipCount = WM_APP + 7;
constexpr UINT kLastClip = WM_APP + 9;
constexpr UINT kLastCommand = WM_APP + 11;

LRESULT ask(HWND target, UINT question)
{
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(target, question, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    return static_cast<LRESULT>(answer);
}

// The program named in the settings: a copy of the target under its own name.
const wchar_t kProgram[] = L"kinds.exe";

FrameSettings settingsNamingTheProgram()
{
    FrameSettingsText text;
    text.programs = kProgram;
    return frameSettingsFrom(text);
}

struct Kinds {
    HiddenOwner owner;
    FrameManager manager{&owner, settingsNamingTheProgram()};
    std::wstring exe = targetCopy(kProgram);
    ~Kinds() { manager.destroyAllFrames(); }

    // A target started with args, reported shown.
    TargetWindow shown(const std::wstring& args)
    {
        TargetWindow t(args, exe);
        REQUIRE(t.hwnd != nullptr);
        // The report comes once the window shows, as the hook sends it.
        REQUIRE(waitFor([&] { return IsWindowVisible(t.hwnd) != FALSE; }, 10000));
        manager.handleWindowEvent(t.hwnd, EventCode::Shown);
        return t;
    }
};

// The middle of caption button i on the frame's top edge window.
POINT buttonMiddle(const GlassFrame& g, int i)
{
    const GlassFrame::CaptionButton& b = g.buttons()[i];
    const Placement p = buttonDrawRect(b.shape(), b.left, b.top);
    return {p.x + p.width / 2, p.y + p.height / 2};
}

void click(GlassFrame& g, int button)
{
    const POINT at = buttonMiddle(g, button);
    vcl::TObject* top = g.edgePanel(EdgeTop);
    g.edgeMouseMove(top, {}, at.x, at.y);
    g.edgeMouseDown(top, vcl::mbLeft, {}, at.x, at.y);
    g.edgeMouseUp(top, vcl::mbLeft, {}, at.x, at.y);
}

bool menuSeen = false;

void CALLBACK closeMenuSeen(HWND, UINT, UINT_PTR, DWORD)
{
    const HWND menu = findTopLevel("#32768");
    if (menu && IsWindowVisible(menu)) {
        menuSeen = true;
        EndMenu();
    }
}

// Whether a right click on the title opens a menu. The menu's own loop runs
// inside the click; a timer there sees the menu and closes it.
bool menuOnRightClick(GlassFrame& g)
{
    menuSeen = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, closeMenuSeen);
    vcl::TObject* top = g.edgePanel(EdgeTop);
    g.edgeMouseDown(top, vcl::mbRight, {}, 120, 20);
    g.edgeMouseUp(top, vcl::mbRight, {}, 120, 20);
    KillTimer(nullptr, timer);
    return menuSeen;
}

}  // namespace

TEST_CASE("only windows a frame suits get one: no tool window, no window shaped by its program")
{
    Kinds k;
    struct Row {
        const wchar_t* args;
        bool framed;
    };
    const Row rows[] = {
        {L"plain", true},
        {L"small tool", false},
        {L"ellipse shaped", false},
        {L"bare nosysmenu", true},
    };
    for (const Row& r : rows) {
        CAPTURE(std::string(r.args, r.args + wcslen(r.args)));
        TargetWindow t = k.shown(r.args);
        CHECK(k.manager.hasFrame(t.hwnd) == r.framed);
        // Nothing was cut from a window left without a frame.
        CHECK((ask(t.hwnd, kClipCount) > 0) == r.framed);
    }
    // The shaped window keeps its own region.
    TargetWindow shaped = k.shown(L"ellipse shaped");
    RECT box{};
    REQUIRE(windowRegionBox(shaped.hwnd, box));
    CHECK(box.top == 0);  // its ellipse, not a cut below the caption
}

TEST_CASE("a framed window its program shapes loses the frame and keeps its shape")
{
    Kinds k;
    TargetWindow t = k.shown(L"skinnable");
    REQUIRE(k.manager.hasFrame(t.hwnd));
    // The program sets a skin's shape of its own (here from outside, as the
    // window's thread carries it out either way).
    REQUIRE(SetWindowRgn(t.hwnd, CreateEllipticRgn(0, 0, 500, 350), TRUE));
    k.manager.handleWindowEvent(t.hwnd, EventCode::PosChanged);
    CHECK_FALSE(k.manager.hasFrame(t.hwnd));
    RECT box{};
    CHECK(windowRegionBox(t.hwnd, box));
    CHECK(box.top == 0);
    // Shown again, it stays as its program shaped it.
    k.manager.handleWindowEvent(t.hwnd, EventCode::Shown);
    CHECK_FALSE(k.manager.hasFrame(t.hwnd));
}

TEST_CASE("a framed window that goes full screen loses its frame and its cut, and gets both back with its caption")
{
    Kinds k;
    TargetWindow t = k.shown(L"player");
    REQUIRE(k.manager.hasFrame(t.hwnd));
    const LONG style = GetWindowLongW(t.hwnd, GWL_STYLE);

    // Full screen, as players and browsers go: no caption, the whole monitor.
    SetWindowLongW(t.hwnd, GWL_STYLE, style & ~WS_CAPTION & ~WS_THICKFRAME);
    SetWindowPos(t.hwnd, HWND_TOP, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                 SWP_FRAMECHANGED | SWP_NOACTIVATE);
    k.manager.handleWindowEvent(t.hwnd, EventCode::PosChanged);
    CHECK_FALSE(k.manager.hasFrame(t.hwnd));
    CHECK(ask(t.hwnd, kLastClip) == UNCLIP_CAPTION);
    CHECK(k.manager.frameCount() == 0);

    // Back in a window with its caption: framed and cut again at that report.
    SetWindowLongW(t.hwnd, GWL_STYLE, style);
    SetWindowPos(t.hwnd, nullptr, 200, 150, 500, 350, SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER);
    k.manager.handleWindowEvent(t.hwnd, EventCode::PosChanged);
    CHECK(k.manager.hasFrame(t.hwnd));
    CHECK(ask(t.hwnd, kLastClip) == CLIP_CAPTION);

    // A window made a child of another loses its frame the same way.
    TargetWindow host = k.shown(L"host");
    SetWindowLongW(t.hwnd, GWL_STYLE, (style & ~WS_POPUP) | WS_CHILD);
    SetParent(t.hwnd, host.hwnd);
    k.manager.handleWindowEvent(t.hwnd, EventCode::PosChanged);
    CHECK_FALSE(k.manager.hasFrame(t.hwnd));
    CHECK(k.manager.hasFrame(host.hwnd));
}

TEST_CASE("the caption buttons send the window its own commands")
{
    Kinds k;
    struct Row {
        const wchar_t* args;
        int button;
        LRESULT command;
        // What the window did with it: hidden (to the tray), maximised, still open.
        bool hidden, zoomed;
    };
    const Row rows[] = {
        {L"traykeeper tray", ButtonMinimise, SC_MINIMIZE, true, false},
        {L"grower", ButtonMaximise, SC_MAXIMIZE, false, true},
        {L"asker keepopen", ButtonClose, SC_CLOSE, false, false},
    };
    for (const Row& r : rows) {
        CAPTURE(std::string(r.args, r.args + wcslen(r.args)));
        TargetWindow t = k.shown(r.args);
        GlassFrame* g = k.manager.findFrame(t.hwnd);
        REQUIRE(g != nullptr);
        click(*g, r.button);
        CHECK(waitFor([&] { return ask(t.hwnd, kLastCommand) == r.command; }, 10000));
        CHECK(waitFor([&] { return (IsWindowVisible(t.hwnd) == FALSE) == r.hidden; }, 10000));
        CHECK(IsWindow(t.hwnd));
        // A program that keeps itself in the tray is not minimised behind its back.
        CHECK_FALSE(IsIconic(t.hwnd));
        CHECK(waitFor([&] { return (IsZoomed(t.hwnd) != FALSE) == r.zoomed; }, 10000));
        if (r.zoomed) {
            // The second click restores, with the window's own command.
            k.manager.handleWindowEvent(t.hwnd, EventCode::PosChanged);  // laid out maximised
            if ((g = k.manager.findFrame(t.hwnd)) != nullptr) click(*g, ButtonMaximise);
            CHECK(waitFor([&] { return ask(t.hwnd, kLastCommand) == SC_RESTORE; }, 10000));
            CHECK(waitFor([&] { return IsZoomed(t.hwnd) == FALSE; }, 10000));
        }
    }
}

TEST_CASE("a window without a window menu gets none from its frame either")
{
    Kinds k;
    TargetWindow plain = k.shown(L"plain");
    TargetWindow bare = k.shown(L"bare nosysmenu");
    GlassFrame* withMenu = k.manager.findFrame(plain.hwnd);
    GlassFrame* without = k.manager.findFrame(bare.hwnd);
    REQUIRE(withMenu != nullptr);
    REQUIRE(without != nullptr);
    CHECK_FALSE(menuOnRightClick(*without));
    CHECK(menuOnRightClick(*withMenu));
}

TEST_CASE("windows open before the start are framed then, restored, maximised and minimised, and counted")
{
    HiddenOwner owner;
    const std::wstring exe = targetCopy(kProgram);
    TargetWindow restored(L"restored", exe), maximised(L"maximised", exe), minimised(L"minimised", exe);
    TargetWindow other(L"other");  // a program the settings do not name
    REQUIRE(restored.hwnd != nullptr);
    REQUIRE(other.hwnd != nullptr);
    ShowWindow(maximised.hwnd, SW_MAXIMIZE);
    ShowWindow(minimised.hwnd, SW_MINIMIZE);
    REQUIRE(waitFor([&] { return IsZoomed(maximised.hwnd) && IsIconic(minimised.hwnd); }, 10000));

    FrameManager manager(&owner, settingsNamingTheProgram());
    manager.frameOpenWindows();
    CHECK(manager.hasFrame(restored.hwnd));
    CHECK(manager.hasFrame(maximised.hwnd));
    CHECK(manager.hasFrame(minimised.hwnd));
    CHECK_FALSE(manager.hasFrame(other.hwnd));
    CHECK(manager.frameCount() == 3);
    CHECK(owner.Caption() == L"Vellumar : Windows 3");
    manager.destroyAllFrames();
}
