// A frame around a window of another process: its windows, where they sit,
// their z-order, the clip requests, the title glass and what it leaves behind.
#include <doctest/doctest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cwchar>
#include <utility>
#include <string>
#include <vector>

#include "glass/Blur.h"
#include "glass/CaptionButtonTable.h"
#include "glass/CaptionButtons.h"
#include "glass/GlassFrame.h"
#include "glass/FrameGeometry.h"
#include "glass/FrameLook.h"
#include "glass/ScreenCopyCheck.h"
#include "glass/TargetShape.h"
#include "hook/FrameMessages.h"
#include "tests/win/support/GlassFrameTestApi.h"
#include "tests/win/support/HiddenOwner.h"
#include "tests/win/support/LookOnScreen.h"
#include "tests/win/support/TargetWindow.h"
#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"
#include "ui/Exception.h"

using namespace tarnwell;
using namespace wintest;

namespace {

using Owner = HiddenOwner;

struct Target : TargetWindow {
    explicit Target(const wchar_t* args = L"framed") : TargetWindow(args)
    {
        REQUIRE(process.started());
        REQUIRE(hwnd != nullptr);
        place({200, 150, 500, 350});
        pump(100);
    }
    LRESULT clipRequests() { return SendMessageA(hwnd, WM_APP + 7, 0, 0); }
};

struct Framed {
    Owner owner;
    Target target;
    GlassFrame* glass = nullptr;
    explicit Framed(const wchar_t* targetArgs = L"framed") : target(targetArgs)
    {
        glass = new GlassFrame(&owner);
        glass->target = target.hwnd;
        glass->showFrame();
    }
    ~Framed() { delete glass; }
    HWND edge(int e) { return glass->edgePanel(e)->Handle(); }
    HWND titleWindow() { return glass->titlePanel()->Handle(); }
    IntRect targetRect()
    {
        RECT r;
        GetWindowRect(target.hwnd, &r);
        return IntRect{r.left, r.top, r.right, r.bottom};
    }
};

RECT rectOf(HWND h)
{
    RECT r;
    GetWindowRect(h, &r);
    return r;
}

RECT rectOf(const Placement& p)
{
    return makeRect(p.x, p.y, p.x + p.width, p.y + p.height);
}

// Whether window stands in front of other in the z-order.
bool inFrontOf(HWND window, HWND other)
{
    for (HWND w = GetWindow(window, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == other) return true;
    return false;
}

bool keptAbove(HWND window)
{
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

}  // namespace

TEST_CASE("a shown frame is five top-level layered tool windows around the target")
{
    Framed f;
    const IntRect t = f.targetRect();
    const int H = f.glass->edgeLayout().captionHeight();
    CHECK(H == GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXEDGE) + 1);

    for (int e = 0; e < 4; ++e) {
        CAPTURE(e);
        HWND h = f.edge(e);
        const LONG ex = GetWindowLongW(h, GWL_EXSTYLE), style = GetWindowLongW(h, GWL_STYLE);
        CHECK((ex & WS_EX_LAYERED) != 0);
        CHECK((ex & WS_EX_TOOLWINDOW) != 0);
        CHECK((ex & WS_EX_NOACTIVATE) != 0);
        CHECK((style & WS_CHILD) == 0);
        CHECK(GetAncestor(h, GA_PARENT) == GetDesktopWindow());
        CHECK(IsWindowVisible(h));
        CHECK(f.glass->edgePanel(e)->Tag == e);
        CHECK(rectText(rectOf(h)) == rectText(rectOf(edgePlacement(e, t, H, f.glass->skinSlices))));
    }
    CHECK(f.glass->edgePanel(EdgeTop)->Cursor == vcl::crDefault);
    CHECK(f.glass->edgePanel(EdgeLeft)->Cursor == vcl::crSizeWE);
    CHECK(f.glass->edgePanel(EdgeRight)->Cursor == vcl::crSizeWE);
    CHECK(f.glass->edgePanel(EdgeBottom)->Cursor == vcl::crSizeNS);

    HWND title = f.titleWindow();
    const LONG titleEx = GetWindowLongW(title, GWL_EXSTYLE);
    CHECK((titleEx & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)) ==
          (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE));
    CHECK(GetAncestor(title, GA_PARENT) == GetDesktopWindow());
    CHECK(rectText(rectOf(title)) == rectText(rectOf(titlePanelPlacement(t, H, f.glass->skinSlices))));

    // No button is hot on a new frame, so the glow window is hidden.
    CHECK_FALSE(IsWindowVisible(f.glass->buttonPanel()->Handle()));
    CHECK(std::wstring(f.glass->titleGlass().title()) == L"QuorvaneWindowClass");
}

TEST_CASE("each edge lies directly below the target, the title panel directly below the top edge")
{
    // Read right after the show: under Wine the target's process may later
    // restack its own window from the X server's order, until the frame's next
    // paint puts the edges back below it.
    Framed f;
    // Painted 0 to 3, each put right under the target: the last painted is the highest.
    std::vector<HWND> expected = {f.edge(EdgeRight), f.edge(EdgeBottom), f.edge(EdgeLeft), f.edge(EdgeTop),
                                  f.titleWindow()};
    HWND h = f.target.hwnd;
    for (size_t i = 0; i < expected.size(); ++i) {
        CAPTURE(i);
        h = GetWindow(h, GW_HWNDNEXT);
        CHECK(h == expected[i]);
    }
}

TEST_CASE("the frame asks for a new clip only when the target's rectangle changed")
{
    Framed f;
    const LRESULT afterShow = f.target.clipRequests();
    CHECK(afterShow == 1);  // the first paint finds the rectangle changed from all zero
    for (int e = 0; e < 4; ++e) f.glass->paintEdge(e, true);
    CHECK(f.target.clipRequests() == afterShow);

    SetWindowPos(f.target.hwnd, nullptr, 260, 180, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int e = 0; e < 4; ++e) f.glass->paintEdge(e, true);
    CHECK(f.target.clipRequests() == afterShow + 1);
    // The frame followed.
    CHECK(rectText(rectOf(f.edge(EdgeTop))) ==
          rectText(rectOf(edgePlacement(EdgeTop, f.targetRect(), f.glass->edgeLayout().captionHeight(), f.glass->skinSlices))));

    SUBCASE("an edge only placed keeps its picture and moves")
    {
        SetWindowPos(f.target.hwnd, nullptr, 0, 0, 520, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        const int composeWidth = f.glass->compose->Width();
        f.glass->paintEdge(EdgeRight, false);
        CHECK(f.glass->compose->Width() == composeWidth);
        CHECK(rectText(rectOf(f.edge(EdgeRight))) ==
              rectText(rectOf(edgePlacement(EdgeRight, f.targetRect(), f.glass->edgeLayout().captionHeight(), f.glass->skinSlices))));
    }
}

TEST_CASE("a target too short for its side edges does not fail")
{
    Framed f(L"short border");  // a popup: no minimum height
    SetWindowPos(f.target.hwnd, nullptr, 0, 0, 300, f.glass->edgeLayout().captionHeight() + 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int e = 0; e < 4; ++e) f.glass->paintEdge(e, true);
    f.glass->refreshGlass();
    RECT r = rectOf(f.edge(EdgeLeft));
    CHECK(r.bottom - r.top == 0);
}

TEST_CASE("the title glass copies the screen behind the title area")
{
    Framed f;
    f.glass->refreshGlass();
    vcl::TBitmap& cap = f.glass->titleGlass().capture();
    const int w = f.glass->titlePanel()->Width(), h = f.glass->titlePanel()->Height();
    // The top edge skin's 40 rows less the 11 the title panel leaves to the edge above it.
    REQUIRE(h == 29);
    CHECK(cap.Width() == w);
    CHECK(cap.Height() == h + 2);
    CHECK(f.glass->titleGlass().captureLevel() == 2);
    CHECK(f.glass->titlePanel()->shownBitmap == &cap);
    CHECK_FALSE(glassLayer.refreshBusy);

    // Row h lies below the frame's top edge, where the target's client area
    // shows: a plain copy of it, never blurred. Row h + 1 is never written.
    const uint32_t green = 0x0014B43C;
    const uint32_t* row = cap.ScanLine(h);
    int greens = 0;
    for (int x = 8; x < w - 12; ++x) greens += (row[x] & 0x00FFFFFF) == green;
    CHECK(greens == w - 20);
    const uint32_t* spare = cap.ScanLine(h + 1);
    CHECK(std::all_of(spare, spare + w, [](uint32_t p) { return p == 0; }));

    SUBCASE("an unchanged panel size keeps the bitmap")
    {
        uint32_t* before = cap.ScanLine(0);
        f.glass->refreshGlass();
        CHECK(cap.ScanLine(0) == before);
    }
    SUBCASE("a refresh while another runs changes nothing")
    {
        cap.ScanLine(h)[10] = 0x12345678;
        GlassFrameTestApi::setCaptureLevel(*f.glass, 0);
        glassLayer.refreshBusy = true;
        f.glass->refreshGlass();
        glassLayer.refreshBusy = false;
        CHECK(cap.ScanLine(h)[10] == 0x12345678);
        CHECK(f.glass->titleGlass().captureLevel() == 0);
    }
    SUBCASE("a destroyed target changes nothing")
    {
        f.target.process.terminate();
        REQUIRE(waitFor([&] { return !IsWindow(f.target.hwnd); }, 5000));
        cap.ScanLine(h)[10] = 0x12345678;
        GlassFrameTestApi::setCaptureLevel(*f.glass, 0);
        f.glass->refreshGlass();
        CHECK(cap.ScanLine(h)[10] == 0x12345678);
        CHECK(f.glass->titleGlass().captureLevel() == 0);
        CHECK_FALSE(glassLayer.refreshBusy);
    }
}

TEST_CASE("the title panel lets the mouse through")
{
    Framed f;
    f.glass->refreshGlass();
    ShowWindow(f.edge(EdgeTop), SW_HIDE);  // the top edge lies over the whole title panel
    RECT r = rectOf(f.titleWindow());
    POINT inside{(r.left + r.right) / 2, r.top + 5};
    pump(50);
    CHECK(WindowFromPoint(inside) != f.titleWindow());
}

TEST_CASE("the glass is blurred once, or twice in realtime mode after a full capture")
{
    Framed f;
    GlassFrameTestApi::setTitle(*f.glass, L"");  // no text: only the blur changes the picture
    const int w = 40, h = 29;
    auto pattern = [&](vcl::TBitmap& b) {
        b.SetSize(w, h + 2);
        for (int y = 0; y < h + 2; ++y)
            for (int x = 0; x < w; ++x) b.ScanLine(y)[x] = ((x * 37 + y * 91) % 256) * 0x010101u;
    };
    auto blurredTimes = [&](int times) {
        vcl::TBitmap b;
        pattern(b);
        for (int i = 0; i < times; ++i) GlassFrame::blurGlass(b, 0, 0, w, h);
        return std::vector<uint32_t>(b.ScanLine(0), b.ScanLine(0) + w * (h + 2));
    };
    struct Row { tarnwell::RenderMode mode; int32_t level; int times; };
    constexpr tarnwell::RenderMode slow = tarnwell::RenderMode::Slow, realtime = tarnwell::RenderMode::Realtime;
    const Row rows[] = {{slow, 2, 1}, {realtime, 2, 2}, {realtime, 0, 1}, {slow, 0, 1}};
    const tarnwell::RenderMode savedMode = glassLayer.renderMode;
    for (const Row& row : rows) {
        CAPTURE(row.mode);
        CAPTURE(row.level);
        vcl::TBitmap b;
        pattern(b);
        glassLayer.renderMode = row.mode;
        GlassFrameTestApi::setCaptureLevel(*f.glass, row.level);
        f.glass->drawGlowTitle(b, kGlowTitleOrigin.x, kGlowTitleOrigin.y, w, h);
        CHECK(std::vector<uint32_t>(b.ScanLine(0), b.ScanLine(0) + w * (h + 2)) == blurredTimes(row.times));
    }
    glassLayer.renderMode = savedMode;
}

TEST_CASE("destroying a frame gives the caption back first and asks for a repaint last")
{
    // The target lives in another thread of this process so that its window
    // procedure can look at the frame windows as each message arrives.
    struct Seen {
        std::vector<HWND> frameWindows;
        int unclipWithAllWindows = 0, unclips = 0, paintsWithNoWindow = 0, paints = 0;
    };
    static Seen seen;
    seen = Seen{};
    static HWND targetWindow = nullptr;
    struct Thread {
        static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM wp, LPARAM lp)
        {
            auto alive = [] {
                int n = 0;
                for (HWND w : seen.frameWindows) n += IsWindow(w) ? 1 : 0;
                return n;
            };
            if (m == WM_FRAME_CLIP && lp == UNCLIP_CAPTION) {
                ++seen.unclips;
                if (alive() == static_cast<int>(seen.frameWindows.size())) ++seen.unclipWithAllWindows;
            }
            if (m == WM_PAINT && wp == 0 && !seen.frameWindows.empty()) {
                ++seen.paints;
                if (alive() == 0) ++seen.paintsWithNoWindow;
            }
            return DefWindowProcW(h, m, wp, lp);
        }
        static DWORD WINAPI run(void*)
        {
            WNDCLASSW wc{};
            wc.lpfnWndProc = proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"OrderTarget";
            RegisterClassW(&wc);
            targetWindow = CreateWindowExW(0, L"OrderTarget", L"order", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300,
                                           400, 300, nullptr, nullptr, wc.hInstance, nullptr);
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
            return 0;
        }
    };
    const vcl::UniqueKernelHandle thread(CreateThread(nullptr, 0, Thread::run, nullptr, 0, nullptr));
    REQUIRE(waitFor([] { return targetWindow != nullptr; }, 5000));
    {
        Owner owner;
        GlassFrame* glass = new GlassFrame(&owner);
        glass->target = targetWindow;
        glass->showFrame();
        for (int e = 0; e < 4; ++e) seen.frameWindows.push_back(glass->edgePanel(e)->Handle());
        seen.frameWindows.push_back(glass->titlePanel()->Handle());
        seen.frameWindows.push_back(glass->buttonPanel()->Handle());
        delete glass;
    }
    CHECK(seen.unclips == 1);
    CHECK(seen.unclipWithAllWindows == 1);
    CHECK(seen.paints == 1);
    CHECK(seen.paintsWithNoWindow == 1);
    PostMessageW(targetWindow, WM_QUIT, 0, 0);
    PostThreadMessageW(GetThreadId(thread.get()), WM_QUIT, 0, 0);
    WaitForSingleObject(thread.get(), 3000);
}

TEST_CASE("frames built and destroyed, and a frame that cannot be built, leave nothing behind")
{
    Owner owner;
    Target target;
    auto buildAndDestroy = [&] {
        GlassFrame* g = new GlassFrame(&owner);
        g->target = target.hwnd;
        g->showFrame();
        g->refreshGlass();
        delete g;
    };
    buildAndDestroy();  // first use loads fonts, classes and cursors once
    const DWORD gdi = gdiObjects(), user = userObjects();
    REQUIRE(gdi > 0);  // the counts must be real for the comparisons to mean anything
    REQUIRE(user > 0);
    const size_t components = owner.ComponentCount();
    for (int i = 0; i < 5; ++i) buildAndDestroy();
    CHECK(gdiObjects() == gdi);
    CHECK(userObjects() == user);
    CHECK(owner.ComponentCount() == components);
    {
        // The frame alone owns its panels: none of them is a component of
        // its owner, which would free it a second time.
        GlassFrame living(&owner);
        CHECK(owner.ComponentCount() == components);
    }

    SUBCASE("a missing button sprite")
    {
        // A working folder whose LIB lacks Close.tmg.
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        std::wstring dir = std::wstring(tmp) + L"tarnwell-nosprite";
        CreateDirectoryW(dir.c_str(), nullptr);
        CreateDirectoryW((dir + L"\\LIB").c_str(), nullptr);
        for (const wchar_t* name : {L"Min.tmg", L"Max.tmg"})
            CopyFileW((programFolder() + L"LIB\\" + name).c_str(), (dir + L"\\LIB\\" + name).c_str(), FALSE);
        DeleteFileW((dir + L"\\LIB\\Close.tmg").c_str());
        wchar_t previous[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, previous);
        SetCurrentDirectoryW(dir.c_str());
        std::wstring message;
        for (int i = 0; i < 3; ++i) {
            try {
                GlassFrame g(&owner);
                FAIL("the frame was built without its sprite");
            } catch (const vcl::Exception& e) {
                message = e.Message();
            }
        }
        SetCurrentDirectoryW(previous);
        CHECK(message.find(L"LIB\\Close.tmg") != std::wstring::npos);
        CHECK(gdiObjects() == gdi);
        CHECK(userObjects() == user);
        CHECK(owner.ComponentCount() == components);
    }
}

namespace {
// Takes every GDI handle the process can still get, so that the next creation
// of a bitmap, context or font fails; gives them back when it goes.
struct GdiExhausted {
    std::vector<vcl::UniqueRegion> held;
    GdiExhausted()
    {
        while (held.size() < 1000000) {
            HRGN r = CreateRectRgn(0, 0, 1, 1);
            if (!r) break;
            held.emplace_back(r);
        }
    }
    void giveBack(size_t n)
    {
        for (; n > 0 && !held.empty(); --n) held.pop_back();
    }
    ~GdiExhausted() { giveBack(held.size()); }
};
}  // namespace

TEST_CASE("a refresh or a direct paint whose objects cannot be made leaves nothing set, bound or held")
{
    Framed f;
    f.glass->refreshGlass();
    const DWORD gdi = gdiObjects();

    SUBCASE("the title glass")
    {
        f.glass->titleGlass().capture().SetSize(1, 1);  // the next refresh must make a new bitmap
        GlassFrameTestApi::setCaptureLevel(*f.glass, 0);
        bool raised = false;
        {
            GdiExhausted full;
            try {
                f.glass->refreshGlass();
            } catch (const vcl::Exception&) {
                raised = true;
            }
        }
        CHECK(raised);
        CHECK_FALSE(glassLayer.refreshBusy);
        f.glass->refreshGlass();  // and the glass refreshes again
        CHECK(f.glass->titleGlass().captureLevel() == 2);
        CHECK(f.glass->titleGlass().capture().Width() == f.glass->titlePanel()->Width());
        CHECK(gdiObjects() == gdi);
    }
    SUBCASE("the title panel drawn directly")
    {
        FramePanel& panel = *f.glass->titlePanel();
        vcl::TBitmap fresh;
        fresh.SetSize(8, 8);  // no context of its own yet: drawing it makes one
        panel.shownBitmap = &fresh;
        bool raised = false;
        {
            // The window's own context may need a handle too: one more is
            // given back at each try until the drawing itself fails.
            GdiExhausted full;
            for (int tries = 0; tries < 4 && !raised; ++tries) {
                full.giveBack(tries ? 1 : 0);
                try {
                    panel.Paint();
                } catch (const vcl::Exception&) {
                    raised = true;
                }
                CHECK(panel.Canvas().Handle() == nullptr);
            }
        }
        CHECK(raised);
        panel.shownBitmap = nullptr;
    }
}

namespace icons {
// A window in a thread of this process that counts the icon requests it gets
// and answers them as told: the small icon with `small`, after `delayMs`.
std::atomic<int> smallAsked{0}, bigAsked{0};
std::atomic<DWORD> delayMs{0};
HICON small = nullptr;
HWND window = nullptr;

LRESULT CALLBACK proc(HWND h, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_GETICON) {
        ++(wp == ICON_SMALL ? smallAsked : bigAsked);
        if (delayMs) Sleep(delayMs);
        return wp == ICON_SMALL ? reinterpret_cast<LRESULT>(small) : 0;
    }
    return DefWindowProcW(h, m, wp, lp);
}
}  // namespace icons

TEST_CASE("a window menu the frame builds for itself goes when the next one is built and when the frame goes")
{
    // Closes the window menu from inside its own loop, as a click elsewhere would.
    struct MenuCloser {
        static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }
        UINT_PTR id = SetTimer(nullptr, 0, 50, tick);
        ~MenuCloser() { KillTimer(nullptr, id); }
    } closer;
    Framed f;
    // The target's own menu could not be had: the frame builds one.
    f.glass->systemMenu = nullptr;
    auto openMenu = [&] {
        f.glass->edgeMouseDown(f.glass->edgePanel(EdgeTop), vcl::mbRight, vcl::TShiftState(), 100, 10);
        return f.glass->systemMenu;
    };
    const HMENU first = openMenu();
    REQUIRE(first != nullptr);
    CHECK(IsMenu(first));
    const HMENU second = openMenu();
    REQUIRE(second != nullptr);
    CHECK_FALSE(IsMenu(first));
    CHECK(IsMenu(second));
    delete f.glass;
    f.glass = nullptr;
    CHECK_FALSE(IsMenu(second));
}

namespace menuKey {
// The key that the window menu gets from inside its own loop, as a user's
// key press would reach it; 0 closes the menu without a command.
wchar_t key = 0;
HWND menuOwner = nullptr;
bool given = false;
void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (given) return;
    given = true;
    if (key) PostMessageW(menuOwner, WM_CHAR, key, 0);
    else EndMenu();
}
}  // namespace menuKey

TEST_CASE("a command chosen in the window menu of an inactive window reaches it in front; a dismissed menu gives the front back")
{
    struct Row { const char* name; wchar_t key; bool targetInFront; };
    const Row rows[] = {
        {"Maximize", L'x', true},
        {"Move", L'm', true},
        {"dismissed", 0, false},
    };
    for (const Row& row : rows) {
        const std::string name = row.name;
        CAPTURE(name);
        Framed f;
        f.glass->systemMenu = nullptr;  // as under Wine: the frame builds the menu
        Target other(L"other");
        // Another program's window is in front when the right click comes.
        SetForegroundWindow(other.hwnd);
        REQUIRE(waitFor([&] { return GetForegroundWindow() == other.hwnd; }, 5000));

        menuKey::key = row.key;
        menuKey::menuOwner = f.edge(EdgeTop);
        menuKey::given = false;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, menuKey::tick);
        f.glass->edgeMouseDown(f.glass->edgePanel(EdgeTop), vcl::mbRight, vcl::TShiftState(), 100, 10);
        KillTimer(nullptr, timer);
        REQUIRE(menuKey::given);

        // Where the front was when the command reached the window: 1 in front,
        // 2 behind another window, 0 no command came.
        LRESULT frontAtCommand = 0;
        if (row.targetInFront) {
            waitFor([&] { return (frontAtCommand = SendMessageW(f.target.hwnd, WM_APP + 10, 0, 0)) != 0; }, 5000);
            CHECK(frontAtCommand == 1);
            CHECK(waitFor([&] { return GetForegroundWindow() == f.target.hwnd; }, 2000));
        } else {
            CHECK(waitFor([&] { return GetForegroundWindow() == other.hwnd; }, 2000));
            pump(200);
            CHECK(SendMessageW(f.target.hwnd, WM_APP + 10, 0, 0) == 0);
        }
        // A keyboard move ends as a user ends it.
        if (row.key == L'm') PostMessageW(f.target.hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    }
}

TEST_CASE("the maximise button shows the face of the window's placement, however it got there")
{
    Framed f;
    auto showsFace = [&](const wchar_t* file) {
        vcl::TBitmap face;
        face.LoadFromFile(file);
        vcl::TBitmap& shown = *f.glass->buttons()[ButtonMaximise].image;
        if (shown.Width() != face.Width() || shown.Height() != face.Height()) return false;
        for (int y = 0; y < face.Height(); ++y)
            if (!std::equal(face.ScanLine(y), face.ScanLine(y) + face.Width(), shown.ScanLine(y))) return false;
        return true;
    };
    REQUIRE(showsFace(L"LIB\\Max.tmg"));
    // Maximised and restored by another program, as the window menu or the
    // keyboard would: the next composition of the top edge follows.
    for (auto [command, file] : {std::pair{SW_MAXIMIZE, L"LIB\\Restore.tmg"}, std::pair{SW_RESTORE, L"LIB\\Max.tmg"}}) {
        CAPTURE(command);
        ShowWindow(f.target.hwnd, command);
        pump(100);
        f.glass->paintEdge(EdgeTop, true);
        CHECK(showsFace(file));
    }
}

TEST_CASE("the icon is asked for until one is found, and not again of a window that let a request time out")
{
    const ServedWindow served(icons::proc, L"IconTarget", L"icons", 250, 200, icons::window);
    REQUIRE(icons::window != nullptr);
    struct Row { const char* name; bool hasSmall; DWORD delayMs; int smallAsked; int bigAsked; };
    // Three compositions of the top edge: the show and two repaints.
    const Row rows[] = {
        {"a window with a small icon is not asked for its large one", true, 0, 3, 0},
        {"a window that answers too late is asked once", false, 400, 1, 0},
    };
    for (const Row& row : rows) {
        const std::string name = row.name;
        CAPTURE(name);
        icons::small = row.hasSmall ? LoadIconW(nullptr, MAKEINTRESOURCEW(32512)) : nullptr;
        icons::delayMs = row.delayMs;
        icons::smallAsked = 0;
        icons::bigAsked = 0;
        Owner owner;
        GlassFrame* glass = new GlassFrame(&owner);
        glass->target = icons::window;
        glass->showFrame();
        glass->paintEdge(EdgeTop, true);
        glass->paintEdge(EdgeTop, true);
        // Whatever was asked has been answered once the window takes this.
        SendMessageW(icons::window, WM_NULL, 0, 0);
        CHECK(icons::smallAsked == row.smallAsked);
        CHECK(icons::bigAsked == row.bigAsked);
        icons::delayMs = 0;
        delete glass;
    }
    SUBCASE("the copies of the icon's bitmaps that every look at it makes are given back")
    {
        icons::small = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));
        Owner owner;
        GlassFrame glass(&owner);
        glass.target = icons::window;
        glass.showFrame();
        const DWORD gdi = gdiObjects();
        REQUIRE(gdi > 0);
        for (int i = 0; i < 5; ++i) glass.paintEdge(EdgeTop, true);
        CHECK(gdiObjects() == gdi);
    }
}

TEST_CASE("the composed top edge: skin slices in place, caption and icon opaque, the sprite frame of each state, one glow")
{
    Framed f;  // its title is still "QuorvaneWindowClass"
    GlassFrame& g = *f.glass;
    g.paintEdge(EdgeTop, true);
    vcl::TBitmap& c = *g.compose;
    vcl::TBitmap& skin = *g.skin[EdgeTop];
    const int w = c.Width(), n = w - 1;  // the surface is one column wider than the edge
    const IntRect& startCap = g.skinSlices[EdgeTop][SliceStartCap];
    const IntRect& tile = g.skinSlices[EdgeTop][SliceMiddleTile];
    const IntRect& endCap = g.skinSlices[EdgeTop][SliceEndCap];
    REQUIRE(n < rectWidth(tile));  // one tile, at 0
    const int endCapAt = n - rectWidth(endCap);
    auto at = [&](int x, int y) { return c.ScanLine(y)[x]; };
    auto skinAt = [&](int x, int y) { return skin.ScanLine(y)[x]; };
    auto alpha = [](uint32_t p) { return p >> 24; };

    SUBCASE("the slices where nothing is drawn over them")
    {
        // What each place of the picture shows from the skin, where neither
        // the icon, the caption nor the buttons (minimise leftmost, close
        // rightmost) lie.
        const Placement leftButton = buttonDrawRect(kCaptionButtons[ButtonMinimise].shape, w, 0);
        const Placement rightButton = buttonDrawRect(kCaptionButtons[ButtonClose].shape, w, 0);
        const int height = c.Height() - 1;
        struct Area { const char* name; int left, top, right, bottom; const IntRect* slice; int sliceAt; };
        const Area areas[] = {
            {"start cap above the icon", 0, 0, rectWidth(startCap), kIconBox.y, &startCap, 0},
            {"tile above the caption", rectWidth(startCap), 0, endCapAt, kCaptionOrigin.y, &tile, 0},
            {"tile between icon and caption", kIconBox.x + kIconBox.width, 0, kCaptionOrigin.x, height, &tile, 0},
            {"end cap above the buttons", endCapAt, 0, n, leftButton.y, &endCap, endCapAt},
            {"end cap below the buttons", endCapAt, leftButton.y + leftButton.height, n, height, &endCap, endCapAt},
            {"end cap right of the buttons", rightButton.x + rightButton.width, 0, n, height, &endCap, endCapAt},
        };
        for (const Area& a : areas) {
            const std::string name = a.name;
            CAPTURE(name);
            int wrong = 0;
            for (int y = a.top; y < a.bottom; ++y)
                for (int x = a.left; x < a.right; ++x)
                    wrong += at(x, y) != skinAt(a.slice->left + x - a.sliceAt, a.slice->top + y);
            CHECK(wrong == 0);
        }
    }
    SUBCASE("caption and icon are opaque over the glass")
    {
        int opaqueText = 0, lessOpaque = 0;
        for (int y = kCaptionOrigin.y; y < c.Height() - 1; ++y)
            for (int x = kCaptionOrigin.x; x < endCapAt; ++x) {
                opaqueText += at(x, y) == 0xFF000000u;
                lessOpaque += alpha(at(x, y)) < alpha(skinAt(tile.left + x, y));
            }
        CHECK(opaqueText > 40);
        CHECK(lessOpaque == 0);
        int opaqueIcon = 0, glassUnder = 0;
        for (int y = kIconBox.y; y < kIconBox.y + kIconBox.height; ++y)
            for (int x = kIconBox.x; x < kIconBox.x + kIconBox.width; ++x) {
                glassUnder += alpha(skinAt(x < rectWidth(startCap) ? startCap.left + x : tile.left + x, y)) < 255;
                opaqueIcon += alpha(at(x, y)) == 255;
            }
        REQUIRE(glassUnder > 100);  // the skin alone would leave most of the place translucent
        CHECK(opaqueIcon > 100);
    }
    SUBCASE("each button shows the sprite frame of its state")
    {
        // A state's face is the frame at its index in the sprite strip.
        for (ButtonState state : {ButtonNormal, ButtonHot, ButtonPressed}) {
            CAPTURE(state);
            for (int i = 0; i < kButtonCount; ++i) GlassFrameTestApi::setButtonState(g, i, state);
            g.paintEdge(EdgeTop, true);
            for (int i = 0; i < kButtonCount; ++i) {
                CAPTURE(i);
                const GlassFrame::CaptionButton& b = g.buttons()[i];
                const Placement drawn = buttonDrawRect(kCaptionButtons[i].shape, w, 0);
                int wrong = 0;
                for (int y = 0; y < drawn.height; ++y)
                    for (int x = 0; x < drawn.width; ++x)
                        wrong += at(drawn.x + x, drawn.y + y) != b.image->ScanLine(y)[state * drawn.width + x];
                CHECK(wrong == 0);
            }
        }
    }
    SUBCASE("only the first hot button glows, and a pressed one not at all")
    {
        HWND glow = g.buttonPanel()->Handle();
        struct Row { ButtonState states[3]; int glowing; };  // -1: no glow
        const Row rows[] = {
            {{ButtonPressed, ButtonPressed, ButtonPressed}, -1},
            {{ButtonNormal, ButtonHot, ButtonNormal}, ButtonMinimise},
            {{ButtonHot, ButtonHot, ButtonNormal}, ButtonClose},
            {{ButtonPressed, ButtonNormal, ButtonHot}, ButtonMaximise},
        };
        for (const Row& row : rows) {
            CAPTURE(row.glowing);
            for (int i = 0; i < kButtonCount; ++i) GlassFrameTestApi::setButtonState(g, i, row.states[i]);
            g.paintEdge(EdgeTop, true);
            CHECK(IsWindowVisible(glow) == (row.glowing >= 0));
            if (row.glowing < 0) continue;
            const RECT top = rectOf(f.edge(EdgeTop));
            const vcl::TBitmap& image = *g.overlay[row.glowing];
            const Placement want = glowPlacement(kCaptionButtons[row.glowing].shape, top.left, top.top, w, image.Width(),
                                                 image.Height());
            CHECK(rectText(rectOf(glow)) == rectText(rectOf(want)));
        }
    }
}

TEST_CASE("an inactive frame is paler: edges and glass more see-through, caption buttons faded unless hot")
{
    Framed f;  // left of the target lies the bare desktop
    GlassFrame& g = *f.glass;
    lookonscreen::Skin leftSkin;
    REQUIRE(lookonscreen::readSkin("LIB\\Left.tmg", leftSkin));
    // Read off the screen once the compositor shows the last update.
    auto edgeShows = [&](int from, int to) {
        int seen = -1;
        waitFor([&] { return (seen = lookonscreen::leftEdgeOpacity(rectOf(f.edge(EdgeLeft)), leftSkin)) >= from &&
                             seen <= to; },
                3000);
        CAPTURE(seen);
        CHECK(seen >= from);
        CHECK(seen <= to);
    };
    auto glassOpacity = [&] {
        BYTE alpha = 0;
        DWORD flags = 0;
        return GetLayeredWindowAttributes(f.titleWindow(), nullptr, &alpha, &flags) && (flags & LWA_ALPHA) ? alpha : -1;
    };
    // Each button's place on the top edge picture, composed anew (the four
    // edges share the surface), against its sprite frame as read or faded.
    auto face = [&](int i) {
        g.paintEdge(EdgeTop, true);
        const GlassFrame::CaptionButton& b = g.buttons()[i];
        const Placement at = buttonDrawRect(b.shape(), g.compose->Width(), 0);
        std::vector<uint32_t> drawn, sprite;
        for (int y = 0; y < at.height; ++y)
            for (int x = 0; x < at.width; ++x) {
                drawn.push_back(g.compose->ScanLine(at.y + y)[at.x + x]);
                sprite.push_back(b.image->ScanLine(y)[b.state * b.width + x]);
            }
        return std::make_pair(drawn, sprite);
    };
    auto faded = [](std::vector<uint32_t> pixels) {
        for (uint32_t& p : pixels) p = fadedPixel(p);
        return pixels;
    };
    const RECT top = rectOf(f.edge(EdgeTop));
    const DWORD gdi = gdiObjects();

    // The active look is the skins' own.
    CHECK(g.active);
    edgeShows(kActiveOpacity.edges - lookonscreen::kOpacityTolerance, kActiveOpacity.edges + lookonscreen::kOpacityTolerance);
    CHECK(glassOpacity() == shownGlassOpacity(true, screenCopyCheck.recovering()));
    for (int i = 0; i < kButtonCount; ++i) CHECK(face(i).first == face(i).second);
    const int redActive = lookonscreen::closeButtonRedness(top);
    CHECK(redActive >= lookonscreen::kRedFace);

    const uint32_t composed = g.edgeLayout().edgesComposed();
    g.setActive(false);
    CHECK(g.edgeLayout().edgesComposed() == composed + 4);
    edgeShows(kInactiveOpacity.edges - lookonscreen::kOpacityTolerance, kInactiveOpacity.edges + lookonscreen::kOpacityTolerance);
    CHECK(glassOpacity() == kInactiveOpacity.glass);
    for (int i = 0; i < kButtonCount; ++i) {
        CAPTURE(i);
        CHECK(face(i).first != face(i).second);
        CHECK(face(i).first == faded(face(i).second));
    }
    int redInactive = 100;
    waitFor([&] { return (redInactive = lookonscreen::closeButtonRedness(top)) < lookonscreen::kGreyFace; }, 3000);
    CAPTURE(redActive);
    CHECK(redInactive < lookonscreen::kGreyFace);

    SUBCASE("under the pointer a button shows its own face and its glow, the close button red")
    {
        GlassFrameTestApi::setButtonState(g, ButtonClose, ButtonHot);
        CHECK(face(ButtonClose).first == face(ButtonClose).second);
        CHECK(IsWindowVisible(g.buttonPanel()->Handle()));
        CHECK(face(ButtonMinimise).first == faded(face(ButtonMinimise).second));
        int redHot = 0;
        waitFor([&] { return (redHot = lookonscreen::closeButtonRedness(top)) >= lookonscreen::kRedFace; }, 3000);
        CHECK(redHot >= lookonscreen::kRedFace);
        GlassFrameTestApi::setButtonState(g, ButtonClose, ButtonPressed);
        CHECK(face(ButtonClose).first == face(ButtonClose).second);
    }
    SUBCASE("active again, the frame is as before; the same look again composes nothing")
    {
        g.setActive(true);
        edgeShows(kActiveOpacity.edges - lookonscreen::kOpacityTolerance, kActiveOpacity.edges + lookonscreen::kOpacityTolerance);
        CHECK(glassOpacity() == shownGlassOpacity(true, screenCopyCheck.recovering()));
        for (int i = 0; i < kButtonCount; ++i) CHECK(face(i).first == face(i).second);
        const uint32_t after = g.edgeLayout().edgesComposed();
        g.setActive(true);
        CHECK(g.edgeLayout().edgesComposed() == after);
        for (int i = 0; i < 5; ++i) {
            g.setActive(false);
            g.setActive(true);
        }
        CHECK(gdiObjects() == gdi);
    }
}

namespace {

// Mirrors a window of another process, as a right-to-left Windows mirrors its
// programs' windows.
void mirror(HWND hwnd)
{
    SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump(100);
}

std::vector<std::string> framePlaces(Framed& f)
{
    std::vector<std::string> places;
    for (int e = 0; e < 4; ++e) places.push_back(rectText(rectOf(f.edge(e))));
    places.push_back(rectText(rectOf(f.titleWindow())));
    return places;
}

void paintFrame(GlassFrame& glass)
{
    GlassFrame::MeasureOnce once(glass);
    for (int e = 0; e < 4; ++e) glass.paintEdge(e, true);
}

}  // namespace

TEST_CASE("a mirrored target gets the same frame as the plain one")
{
    Framed f;
    const std::vector<std::string> plain = framePlaces(f);
    const int plainCaption = f.glass->edgeLayout().captionHeight();
    mirror(f.target.hwnd);
    REQUIRE((GetWindowLongW(f.target.hwnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0);
    paintFrame(*f.glass);
    CHECK(f.glass->edgeLayout().captionHeight() == plainCaption);
    const std::vector<std::string> mirrored = framePlaces(f);
    for (size_t i = 0; i < plain.size(); ++i) {
        CAPTURE(i);
        CHECK(mirrored[i] == plain[i]);
    }
}

TEST_CASE("a change of the target's lines with its rectangle unchanged asks for a new cut")
{
    Framed f;
    const RECT before = rectOf(f.target.hwnd);
    const LRESULT cuts = f.target.clipRequests();
    // Without a sizing border its client part begins a row higher: the line moves.
    SetWindowLongW(f.target.hwnd, GWL_STYLE, GetWindowLongW(f.target.hwnd, GWL_STYLE) & ~WS_THICKFRAME);
    SetWindowPos(f.target.hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump(100);
    REQUIRE(sameRect(rectOf(f.target.hwnd), before));
    paintFrame(*f.glass);
    CHECK(f.target.clipRequests() == cuts + 1);
    CHECK(SendMessageA(f.target.hwnd, WM_APP + 9, 0, 0) == CLIP_CAPTION);
    // The frame meets the new line.
    CHECK(rectText(rectOf(f.edge(EdgeTop))) ==
          rectText(rectOf(frameLayout(measureTarget(f.target.hwnd, before), f.glass->skinSlices).edges[EdgeTop])));
    // Painted again as it is: no new cut.
    paintFrame(*f.glass);
    CHECK(f.target.clipRequests() == cuts + 1);
}

TEST_CASE("painting the whole frame measures the target once for each rectangle it finds")
{
    Framed f;
    uint32_t before = f.glass->edgeLayout().targetMeasures();
    paintFrame(*f.glass);
    CHECK(f.glass->edgeLayout().targetMeasures() == before + 1);
    // Each edge painted on its own measures for itself.
    before = f.glass->edgeLayout().targetMeasures();
    for (int e = 0; e < 4; ++e) f.glass->paintEdge(e, false);
    CHECK(f.glass->edgeLayout().targetMeasures() == before + 4);
    // Moved: the next pass measures once, at the new rectangle.
    SetWindowPos(f.target.hwnd, nullptr, 240, 170, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    before = f.glass->edgeLayout().targetMeasures();
    paintFrame(*f.glass);
    CHECK(f.glass->edgeLayout().targetMeasures() == before + 1);
    CHECK(f.glass->framePlaced());
}

TEST_CASE("a maximised frame, its hidden edges left behind in the z-order, counts as stacked once placed")
{
    Framed f;
    Target other(L"other");
    ShowWindow(f.target.hwnd, SW_MAXIMIZE);
    REQUIRE(waitFor([&] { return IsZoomed(f.target.hwnd) != FALSE; }, 5000));
    paintFrame(*f.glass);
    for (int e : {EdgeLeft, EdgeBottom, EdgeRight}) REQUIRE_FALSE(IsWindowVisible(f.edge(e)));
    // Another window comes between the target and its hidden edges; then the
    // target comes to the front and its frame is placed below it again.
    SetWindowPos(other.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(f.target.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pump(100);
    paintFrame(*f.glass);
    CHECK(GetWindow(f.target.hwnd, GW_HWNDNEXT) == f.edge(EdgeTop));
    CHECK(f.glass->framePlaced());
    CHECK(f.glass->frameStacked());
}

TEST_CASE("the minimise button's command minimises the window without bringing it to the front")
{
    // Windows minimises a window that has the front and gives the front to the
    // next window (SW_MINIMIZE), or activates the minimised window
    // (SW_SHOWMINIMIZED): typing then goes into a window no one sees. Wine
    // keeps a minimised window active either way, but activates one minimised
    // from behind another only with SW_SHOWMINIMIZED: that is what shows here.
    Framed f;
    Target other(L"other");
    SetForegroundWindow(other.hwnd);
    REQUIRE(waitFor([&] { return GetForegroundWindow() == other.hwnd; }, 5000));
    // Released on the pressed button (the press itself brings the window to
    // the front, as a press on its own caption does).
    GlassFrameTestApi::setButtonState(*f.glass, ButtonMinimise, ButtonPressed);
    const GlassFrame::CaptionButton& b = f.glass->buttons()[ButtonMinimise];
    const Placement drawn = buttonDrawRect(b.shape(), b.left, b.top);
    f.glass->edgeMouseUp(f.glass->edgePanel(EdgeTop), vcl::mbLeft, vcl::TShiftState(),
                         drawn.x + drawn.width / 2, drawn.y + drawn.height / 2);
    CHECK(waitFor([&] { return IsIconic(f.target.hwnd) != FALSE; }, 5000));
    pump(300);
    CHECK(GetForegroundWindow() == other.hwnd);
}

namespace {

// A drag of the target by its title, begun as the pointer begins one: the
// press reaches the top edge window, which takes the mouse capture.
struct TitleDrag {
    static constexpr int kGrabX = 150, kGrabY = 20;  // below the top rows: a move
    Framed f;
    HWND top = f.edge(EdgeTop);
    TitleDrag()
    {
        SendMessageW(top, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(kGrabX, kGrabY));
        REQUIRE(GetCapture() == top);
        REQUIRE(f.glass->drag().dragging());
    }
    ~TitleDrag()
    {
        if (GetCapture() == top) ReleaseCapture();
    }
    // The pointer over the title, dx right of the grab point, with the left
    // button held or not; not held back by the throttle.
    void move(int dx, bool held)
    {
        glassLayer.lastMoveTick = GetTickCount() - 1000;
        SendMessageW(top, WM_MOUSEMOVE, held ? MK_LBUTTON : 0, MAKELPARAM(kGrabX + dx, kGrabY));
    }
};

}  // namespace

TEST_CASE("a drag that lost the mouse capture, or whose button is no longer held, moves nothing more")
{
    SUBCASE("another window took the capture while the button was down")
    {
        TitleDrag drag;
        const RECT start = rectOf(drag.f.target.hwnd);
        // As the window menu or another window does: the release goes there.
        SetCapture(drag.f.titleWindow());
        ReleaseCapture();
        CHECK_FALSE(drag.f.glass->drag().dragging());
        // Pressed again elsewhere and brought over the title.
        drag.move(40, true);
        pump(100);
        CHECK(rectText(rectOf(drag.f.target.hwnd)) == rectText(start));
    }
    SUBCASE("plain moves of the pointer after a release the frame did not see")
    {
        TitleDrag drag;
        const RECT start = rectOf(drag.f.target.hwnd);
        drag.move(40, false);
        drag.move(80, false);
        pump(100);
        CHECK_FALSE(drag.f.glass->drag().dragging());
        CHECK(rectText(rectOf(drag.f.target.hwnd)) == rectText(start));
    }
    SUBCASE("a drag that goes on with the button held moves the window")
    {
        TitleDrag drag;
        const RECT start = rectOf(drag.f.target.hwnd);
        drag.move(40, true);
        CHECK(waitFor([&] { return rectOf(drag.f.target.hwnd).left == start.left + 40; }, 5000));
    }
}

TEST_CASE("a maximised window is neither moved nor resized by a drag, also one pressed before its frame was laid out anew")
{
    // Maximised by another program: the press comes before the frame has
    // followed (no report handled here), so it still shows the restored layout.
    struct Row { const char* name; int edge; int grabX, grabY, dx, dy; };
    const Row rows[] = {
        {"moved by the title", EdgeTop, 150, 20, 40, 30},
        {"resized from the top", EdgeTop, 150, 4, 0, -20},
        {"resized from the left", EdgeLeft, 8, 100, -25, 0},
        {"resized from the bottom", EdgeBottom, 100, 8, 0, 30},
        {"resized from the right", EdgeRight, 8, 100, 35, 0},
    };
    for (const Row& row : rows) {
        const std::string name = row.name;
        CAPTURE(name);
        Framed f;
        HWND edge = f.edge(row.edge);
        ShowWindow(f.target.hwnd, SW_MAXIMIZE);
        REQUIRE(waitFor([&] { return IsZoomed(f.target.hwnd) != FALSE; }, 5000));
        pump(100);
        const RECT maximised = rectOf(f.target.hwnd);
        // The title takes the press as a drag of the restored window it still
        // shows; a side edge may refuse it at once, as the style of a
        // maximised window gives no sizing: either way nothing may move.
        SendMessageW(edge, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.grabX, row.grabY));
        if (row.edge == EdgeTop) REQUIRE(f.glass->drag().dragging());
        glassLayer.lastMoveTick = GetTickCount() - 1000;
        SendMessageW(edge, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(row.grabX + row.dx, row.grabY + row.dy));
        pump(100);
        CHECK(IsZoomed(f.target.hwnd));
        CHECK(rectText(rectOf(f.target.hwnd)) == rectText(maximised));
        CHECK_FALSE(f.glass->drag().dragging());
        SendMessageW(edge, WM_LBUTTONUP, 0, MAKELPARAM(row.grabX + row.dx, row.grabY + row.dy));
    }
}

TEST_CASE("on a narrow window the title glass's caption and glow end before the caption buttons")
{
    // The buttons are see-through: a caption drawn on under them would show.
    Framed f;
    f.target.place({200, 150, 360, 350});
    pump(100);
    paintFrame(*f.glass);
    GlassFrameTestApi::setTitle(*f.glass, L"A caption far longer than so narrow a window can show");
    const RECT top = rectOf(f.edge(EdgeTop)), title = rectOf(f.titleWindow());
    int firstButton = INT_MAX;
    for (const GlassFrame::CaptionButton& b : f.glass->buttons())
        if (b.shown) firstButton = std::min(firstButton, buttonDrawRect(b.shape(), b.left, b.top).x);
    // Where the first button begins, in the title glass's own columns.
    const int buttonsFrom = firstButton - (title.left - top.left);
    const int w = title.right - title.left, h = title.bottom - title.top;
    REQUIRE(buttonsFrom > kGlowTitleOrigin.x);
    REQUIRE(buttonsFrom < w);

    vcl::TBitmap glass;
    glass.SetPixelFormat(vcl::pf32bit);
    glass.SetSize(w, h + 2);
    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w; ++x) glass.ScanLine(y)[x] = 0xFFFFFFFFu;
    f.glass->drawGlowTitle(glass, kGlowTitleOrigin.x, kGlowTitleOrigin.y, w, h);
    // Black text on white: a dark pixel is the caption.
    int darkBefore = 0, darkUnder = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((glass.ScanLine(y)[x] & 0xFF) < 128) ++(x < buttonsFrom ? darkBefore : darkUnder);
    CHECK(darkBefore > 0);
    CHECK(darkUnder == 0);
}

TEST_CASE("the frame of a window kept above others stands above them too, and comes down with it")
{
    Target other(L"other");
    Framed f;  // in front of the other window, its frame directly below it
    const auto frame = [&] {
        return std::vector<HWND>{f.edge(EdgeTop), f.edge(EdgeLeft), f.edge(EdgeBottom), f.edge(EdgeRight),
                                 f.titleWindow()};
    };
    struct Row { const char* name; HWND band; bool kept; };
    const Row rows[] = {{"kept above", HWND_TOPMOST, true}, {"given up", HWND_NOTOPMOST, false}};
    for (const Row& row : rows) {
        const std::string name = row.name;
        CAPTURE(name);
        SetWindowPos(f.target.hwnd, row.band, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        REQUIRE(waitFor([&] { return keptAbove(f.target.hwnd) == row.kept; }, 5000));
        // A frame left in the other band is out of place, even where it still
        // lies directly below its window.
        CHECK_FALSE(f.glass->frameStacked());
        paintFrame(*f.glass);
        // Checked at once: under Wine a pointer resting on the frame while
        // the stacking changes may lift the windows under it.
        CHECK(f.glass->frameStacked());
        for (HWND w : frame()) CHECK(keptAbove(w) == row.kept);
        // An ordinary window brought to the front covers the frame exactly
        // when it covers the window.
        SetWindowPos(other.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        REQUIRE(waitFor([&] { return inFrontOf(f.target.hwnd, other.hwnd) == row.kept; }, 5000));
        for (HWND w : frame()) CHECK(inFrontOf(w, other.hwnd) == row.kept);
    }
}
