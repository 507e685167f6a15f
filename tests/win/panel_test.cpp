// The frame panel on a real window: what a paint message and a direct Paint
// draw, and which mouse presses capture the mouse.
#include <doctest/doctest.h>

#include <vector>

#include "glass/FramePanel.h"
#include "tests/win/support/HiddenOwner.h"
#include "tests/win/support/WinTestSupport.h"

using namespace tarnwell;

using namespace wintest;

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF, kRed = 0x00FF0000, kBlack = 0x00000000;

using Owner = HiddenOwner;

// A panel made a top-level window the way the frame makes its panels.
struct ShownPanel {
    Owner owner;
    FramePanel panel{&owner};
    ShownPanel()
    {
        panel.SetParent(&owner);
        panel.SetBounds(50, 50, 40, 20);
        HWND h = panel.Handle();
        SetWindowLongW(h, GWL_EXSTYLE, GetWindowLongW(h, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
        SetWindowLongW(h, GWL_STYLE, GetWindowLongW(h, GWL_STYLE) & ~WS_CHILD);
        ::SetParent(h, nullptr);
        SetWindowPos(h, HWND_TOPMOST, 50, 50, 40, 20, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        pump(50);
    }
    void paintMessage()
    {
        RedrawWindow(panel.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    // The window's pixels, read back through its own device context.
    std::vector<uint32_t> pixels()
    {
        vcl::TBitmap copy;
        copy.SetSize(40, 20);
        vcl::WindowDC dc(panel.Handle());
        BitBlt(copy.Canvas().Handle(), 0, 0, 40, 20, dc.get(), 0, 0, SRCCOPY);
        GdiFlush();
        std::vector<uint32_t> out;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) out.push_back(copy.ScanLine(y)[x] & 0x00FFFFFF);
        return out;
    }
    void fillWindow(uint32_t colour)
    {
        vcl::WindowDC dc(panel.Handle());
        vcl::UniqueBrush brush(CreateSolidBrush(RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF)));
        RECT r{0, 0, 40, 20};
        FillRect(dc.get(), &r, brush.get());
    }
};

void fill(vcl::TBitmap& b, int w, int h, uint32_t colour)
{
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.ScanLine(y)[x] = colour;
}

}  // namespace

TEST_CASE("a paint message fills the panel white and draws its shown bitmap one row down, clipped")
{
    ShownPanel s;
    SUBCASE("without a bitmap the panel is white")
    {
        s.paintMessage();
        for (uint32_t p : s.pixels()) CHECK(p == kWhite);
    }
    SUBCASE("a larger bitmap is clipped, not scaled, and never covers the first row")
    {
        vcl::TBitmap b;
        b.SetSize(60, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) b.ScanLine(y)[x] = static_cast<uint32_t>((x * 4) << 8 | (y * 6));
        s.panel.shownBitmap = &b;
        s.paintMessage();
        auto px = s.pixels();
        for (int x = 0; x < 40; ++x) CHECK(px[static_cast<size_t>(x)] == kWhite);
        for (int y = 1; y < 20; ++y)
            for (int x = 0; x < 40; x += 7) CHECK(px[static_cast<size_t>(y * 40 + x)] == (b.ScanLine(y - 1)[x] & 0xFFFFFF));
    }
    SUBCASE("a smaller bitmap leaves white on the right and at the bottom")
    {
        vcl::TBitmap b;
        fill(b, 10, 5, kRed);
        s.panel.shownBitmap = &b;
        s.paintMessage();
        auto px = s.pixels();
        CHECK(px[1 * 40 + 0] == kRed);
        CHECK(px[5 * 40 + 9] == kRed);
        CHECK(px[5 * 40 + 10] == kWhite);
        CHECK(px[6 * 40 + 0] == kWhite);
        CHECK(px[19 * 40 + 39] == kWhite);
    }
}

TEST_CASE("Paint called directly draws only the bitmap, over what the window showed")
{
    ShownPanel s;
    s.fillWindow(kBlack);
    vcl::TBitmap b;
    fill(b, 10, 5, kRed);
    s.panel.Paint();  // no bitmap yet: nothing drawn
    CHECK(s.pixels()[0] == kBlack);

    s.panel.shownBitmap = &b;
    s.panel.Paint();
    auto px = s.pixels();
    CHECK(px[1 * 40 + 3] == kRed);
    CHECK(px[0 * 40 + 3] == kBlack);   // no white fill
    CHECK(px[10 * 40 + 30] == kBlack);
}

TEST_CASE("destroying a panel leaves its bitmap alone")
{
    vcl::TBitmap b;
    fill(b, 4, 4, kRed);
    {
        FramePanel p(nullptr);
        p.shownBitmap = &b;
        p.Handle();
    }
    CHECK(b.Width() == 4);
    CHECK((b.ScanLine(3)[3] & 0xFFFFFF) == kRed);
}

TEST_CASE("a left press captures the mouse until the left release; other buttons do not")
{
    ShownPanel s;
    HWND h = s.panel.Handle();
    struct Seen { vcl::TObject* sender; vcl::TMouseButton button; int x, y; };
    std::vector<Seen> downs, ups, moves;
    s.panel.OnMouseDown = [&](vcl::TObject* o, vcl::TMouseButton b, vcl::TShiftState, int x, int y) { downs.push_back({o, b, x, y}); };
    s.panel.OnMouseUp = [&](vcl::TObject* o, vcl::TMouseButton b, vcl::TShiftState, int x, int y) { ups.push_back({o, b, x, y}); };
    s.panel.OnMouseMove = [&](vcl::TObject* o, vcl::TShiftState, int x, int y) { moves.push_back({o, vcl::mbLeft, x, y}); };

    SendMessageW(h, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 4));
    CHECK(GetCapture() != h);
    SendMessageW(h, WM_RBUTTONUP, 0, MAKELPARAM(3, 4));
    SendMessageW(h, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(3, 4));
    CHECK(GetCapture() != h);
    SendMessageW(h, WM_MBUTTONUP, 0, MAKELPARAM(3, 4));

    SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    CHECK(GetCapture() == h);
    // Moves outside the panel arrive with coordinates outside its client area.
    SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-7, 30));
    SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(-7, 30));
    CHECK(GetCapture() != h);

    REQUIRE(downs.size() == 3);
    CHECK(downs[0].button == vcl::mbRight);
    CHECK(downs[1].button == vcl::mbMiddle);
    CHECK(downs[2].button == vcl::mbLeft);
    CHECK(downs[2].sender == &s.panel);
    CHECK(downs[2].x == 5);
    CHECK(downs[2].y == 6);
    REQUIRE(moves.size() == 1);
    CHECK(moves[0].x == -7);
    CHECK(moves[0].y == 30);
    REQUIRE(ups.size() == 3);
    CHECK(ups[2].button == vcl::mbLeft);
}
