// Construction, destruction and skin reading of a frame, and its windows as a whole.
#include "glass/CaptionButtonTable.h"
#include "glass/GlassFrame.h"

#include "glass/TargetCalls.h"
#include "hook/FrameMessages.h"

namespace tarnwell {

using namespace vcl;
using namespace tarnwell;

namespace {

void addExStyle(HWND hwnd, LONG bits)
{
    SetWindowLongW(hwnd, GWL_EXSTYLE, GetWindowLongW(hwnd, GWL_EXSTYLE) | bits);
}

void removeChildStyle(HWND hwnd)
{
    SetWindowLongW(hwnd, GWL_STYLE, GetWindowLongW(hwnd, GWL_STYLE) & ~WS_CHILD);
}

// A frame window: no component of owner (the frame alone frees it), and a
// child of owner's window until showFrame detaches it.
std::unique_ptr<FramePanel> framePanel(TWinControl* owner)
{
    auto panel = std::make_unique<FramePanel>(nullptr);
    panel->SetParent(owner);
    return panel;
}

}  // namespace

GlassFrame::GlassFrame(TWinControl* owner_) : owner(owner_)
{
    for (int e = 0; e < 4; ++e) {
        skin[e] = std::make_unique<TBitmap>();
        panels_.edges[e] = framePanel(owner);
    }
    compose = std::make_unique<TBitmap>();
    panels_.title = framePanel(owner);
    panels_.glow = framePanel(owner);

    for (int e = 0; e < 4; ++e)
        for (int s = 0; s < 3; ++s) skinSlices[e][s] = kSkinSlices[e][s];

    for (int i = 0; i < kButtonCount; ++i) {
        const CaptionButtonRow& row = kCaptionButtons[i];
        overlay[i] = std::make_unique<TBitmap>();
        overlay[i]->SetPixelFormat(pf32bit);
        buttons_[i].image->LoadFromFile(skinFile(row.face));
        buttons_[i].offsetX = row.shape.offsetX;
        buttons_[i].offsetY = row.shape.offsetY;
        buttons_[i].width = row.shape.width;
        buttons_[i].height = row.shape.height;
    }

    for (int e = 0; e < 4; ++e) {
        FramePanel* p = edgePanel(e);
        HWND h = p->Handle();
        addExStyle(h, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
        removeChildStyle(h);
        p->SetCaption(L"");
        p->Tag = e;
        p->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { edgeMouseMove(s, sh, x, y); };
        p->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            edgeMouseDown(s, b, sh, x, y);
        };
        p->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            edgeMouseUp(s, b, sh, x, y);
        };
        p->OnTimer = [this](TObject* s, UINT_PTR timer) { edgeRestTimer(s, timer); };
        p->OnCaptureLost = [this](TObject*) { endDrag(); };
        if (e == EdgeLeft || e == EdgeRight) p->Cursor = crSizeWE;
        if (e == EdgeBottom) p->Cursor = crSizeNS;
    }
    addExStyle(buttonPanel()->Handle(), WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
    removeChildStyle(buttonPanel()->Handle());
    buttonPanel()->SetCaption(L"");
    // With the layered style that showFrame adds, the mouse passes through.
    addExStyle(titlePanel()->Handle(), WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT);
    removeChildStyle(titlePanel()->Handle());
    titlePanel()->SetCaption(L"");

    edgeLayout_.laidOut(captionHeightFrom(GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CXEDGE)));
}

GlassFrame::~GlassFrame()
{
    // The caption comes back before any frame window goes: the target never
    // stands without both.
    tarnwell::sendClip(target, UNCLIP_CAPTION);
    for (auto& edge : panels_.edges) edge.reset();
    panels_.title.reset();
    panels_.glow.reset();
    // Once every frame window has gone: the target paints what they covered.
    tarnwell::sendToTarget(target, WM_PAINT, 0, 0);
    // The bitmaps and a menu of the frame's own go with the members.
}

std::array<FramePanel*, 6> GlassFrame::panels() const
{
    return {edgePanel(0), edgePanel(1), edgePanel(2), edgePanel(3), titlePanel(), buttonPanel()};
}

bool GlassFrame::ownsWindow(HWND window) const
{
    for (FramePanel* p : panels())
        if (p && p->HandleAllocated() && p->Handle() == window) return true;
    return false;
}

void GlassFrame::hide()
{
    for (FramePanel* p : panels())
        if (p && p->HandleAllocated()) ShowWindow(p->Handle(), SW_HIDE);
}

std::wstring skinFile(const wchar_t* name)
{
    return std::wstring(L"LIB\\") + name;
}

void GlassFrame::loadSkin()
{
    skin[EdgeTop]->LoadFromFile(L"LIB\\Top.tmg");
    skin[EdgeBottom]->LoadFromFile(L"LIB\\Bottom.tmg");
    skin[EdgeLeft]->LoadFromFile(L"LIB\\Left.tmg");
    skin[EdgeRight]->LoadFromFile(L"LIB\\Right.tmg");
    for (int i = 0; i < kButtonCount; ++i) overlay[i]->LoadFromFile(skinFile(kCaptionButtons[i].glow));
}

}  // namespace tarnwell
