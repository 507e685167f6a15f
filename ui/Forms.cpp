#include "ui/Forms.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ui/Exception.h"
#include "ui/Handles.h"

namespace vcl {

namespace {

// A control's notification, sent back by the form to the control that sent
// it, so that the control answers its own clicks. In the range that Windows
// leaves to the application's private messages.
constexpr UINT CN_COMMAND = 0xBC00 + WM_COMMAND;

constexpr UINT kTimerId = 1;
constexpr UINT kLabelTextFormat = DT_EXPANDTABS | DT_NOPREFIX;

bool isButtonPress(UINT msg)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// The system's own controls track the mouse themselves; the layer's mouse
// events would swallow the messages they need.
bool isMouseMessage(UINT msg)
{
    return msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK;
}

void takeFont(TFont& to, const TFont& from)
{
    to.Name = from.Name;
    to.Height = from.Height;
    to.Color = from.Color;
    to.Charset = from.Charset;
    to.Bold = from.Bold;
}

}  // namespace

// --- TGraphicControl ---------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* owner) : TComponent(owner) {}

TGraphicControl::~TGraphicControl()
{
    SetParent(nullptr);
}

void TGraphicControl::SetParent(TForm* parent)
{
    if (parent == parent_) return;
    if (parent_) {
        Invalidate();
        auto& list = parent_->graphics_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->graphics_.push_back(this);
        Invalidate();
    }
}

void TGraphicControl::SetBounds(int left, int top, int width, int height)
{
    const RECT fresh{left, top, left + std::max(width, 0), top + std::max(height, 0)};
    if (EqualRect(&fresh, &bounds_)) return;
    Invalidate();
    bounds_ = fresh;
    Invalidate();
}

void TGraphicControl::SetVisible(bool v)
{
    if (v == visible_) return;
    visible_ = v;
    Invalidate();
}

void TGraphicControl::Invalidate()
{
    if (parent_ && parent_->HandleAllocated()) InvalidateRect(parent_->Handle(), &bounds_, TRUE);
}

// --- TLabel ------------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner)
{
    Font.Name = L"Tahoma";
    Font.Height = -11;
    Font.Color = clWindowText;
}

void TLabel::SetCaption(const std::wstring& text)
{
    if (text == caption_) return;
    caption_ = text;
    AdjustBounds();
    Invalidate();
}

void TLabel::AdjustBounds()
{
    if (!AutoSize) return;
    WindowDC screen(nullptr);
    ScopedSelect font(screen.get(), Font.Handle());
    RECT r{0, 0, 0, 0};
    DrawTextW(screen.get(), caption_.c_str(), static_cast<int>(caption_.size()), &r, kLabelTextFormat | DT_CALCRECT);
    SetBounds(Left(), Top(), r.right - r.left, r.bottom - r.top);
}

void TLabel::Paint(HDC dc)
{
    RECT r{0, 0, Width(), Height()};
    if (!Transparent) {
        UniqueBrush brush(CreateSolidBrush(ColorToRGB(Color)));
        FillRect(dc, &r, brush.get());
    }
    ScopedSelect font(dc, Font.Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Font.Color));
    DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &r, kLabelTextFormat);
}

// --- TImage ------------------------------------------------------------------

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {}

void TImage::PictureChanged()
{
    if (AutoSize && Picture.Width() > 0 && Picture.Height() > 0)
        SetBounds(Left(), Top(), Picture.Width(), Picture.Height());
    Invalidate();
}

void TImage::Paint(HDC dc)
{
    const int w = Picture.Width(), h = Picture.Height();
    if (w <= 0 || h <= 0) return;
    HDC source = Picture.Canvas().Handle();
    if (Stretch) {
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, 0, 0, Width(), Height(), source, 0, 0, w, h, SRCCOPY);
    } else {
        BitBlt(dc, 0, 0, w, h, source, 0, 0, SRCCOPY);
    }
}

void LoadBitmapResource(TBitmap& bitmap, const wchar_t* name)
{
    UniqueBitmap source(static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (!source) {
        const DWORD code = GetLastError();
        const std::wstring shown =
            IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<uintptr_t>(name)) : std::wstring(name);
        throw Exception(L"Cannot load the bitmap resource \"" + shown + L"\": " + SysErrorMessage(code));
    }
    BITMAP info{};
    GetObjectW(source.get(), sizeof info, &info);
    const int w = info.bmWidth, h = std::abs(info.bmHeight);
    bitmap.SetSize(w, h);
    UniqueDC dc(CreateCompatibleDC(nullptr));
    if (!dc) RaiseLastOSError(L"CreateCompatibleDC");
    ScopedSelect select(dc.get(), source.get());
    BitBlt(bitmap.Canvas().Handle(), 0, 0, w, h, dc.get(), 0, 0, SRCCOPY);
}

// --- TButton, TEdit ----------------------------------------------------------

TButton::TButton(TComponent* owner) : TWinControl(owner) {}

void TButton::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    params.systemClass = L"BUTTON";
    params.style = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON;
    // Here rather than in the constructor: the parent is set afterwards.
    if (ParentFont && Parent()) takeFont(Font, Parent()->Font);
}

void TButton::Click()
{
    if (OnClick) OnClick(this);
}

LRESULT TButton::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == CN_COMMAND) {
        if (HIWORD(wParam) == BN_CLICKED) Click();
        return 0;
    }
    if (isMouseMessage(msg)) return DefaultHandler(msg, wParam, lParam);
    return TWinControl::WndProc(msg, wParam, lParam);
}

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {}

void TEdit::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    params.systemClass = L"EDIT";
    params.style = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | ES_AUTOHSCROLL;
    params.exStyle = WS_EX_CLIENTEDGE;
    if (ParentFont && Parent()) takeFont(Font, Parent()->Font);
}

LRESULT TEdit::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (isMouseMessage(msg)) return DefaultHandler(msg, wParam, lParam);
    return TWinControl::WndProc(msg, wParam, lParam);
}

// --- TForm -------------------------------------------------------------------

TForm::TForm(TComponent* owner, std::wstring className) : TCustomControl(owner), className_(std::move(className))
{
    SetVisible(false);
    Color = clBtnFace;
    Font.Name = L"Tahoma";
    Font.Height = -11;
    if (!Application->MainForm) Application->MainForm = this;
}

TForm::~TForm()
{
    // The graphic controls may outlive the form's own part (they are freed
    // with its components); they must not reach back into it.
    for (TGraphicControl* g : graphics_) g->parent_ = nullptr;
    graphics_.clear();
    if (Application->MainForm == this) Application->MainForm = nullptr;
}

void TForm::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    params.className = className_;
    params.classStyle = CS_DBLCLKS;
    params.icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");  // null when the program has none
    DWORD style = WS_CLIPCHILDREN | WS_CAPTION;
    DWORD exStyle = 0;
    if (BorderStyle == bsDialog) {
        style |= WS_POPUP | DS_MODALFRAME;
        exStyle |= WS_EX_DLGMODALFRAME;
        if (BorderIcons & biSystemMenu) style |= WS_SYSMENU;
    } else {
        style |= WS_OVERLAPPED | WS_THICKFRAME;
        if (BorderIcons & biSystemMenu) {
            style |= WS_SYSMENU;
            if (BorderIcons & biMinimize) style |= WS_MINIMIZEBOX;
            if (BorderIcons & biMaximize) style |= WS_MAXIMIZEBOX;
        }
    }
    params.style = style;
    params.exStyle = exStyle;
}

void TForm::CreateWnd()
{
    TCustomControl::CreateWnd();
    // Windowed controls made before the form's window get theirs now.
    for (size_t i = 0; i < ComponentCount(); ++i) {
        auto* control = dynamic_cast<TWinControl*>(Component(i));
        if (control && control->Parent() == this) control->Handle();
    }
}

void TForm::Show()
{
    HWND hwnd = Handle();
    SetVisible(true);
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool TForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close()
{
    if (!CloseQuery()) return;
    if (Application->MainForm == this) Application->Terminate();
    else Hide();
}

TGraphicControl* TForm::ControlAtPos(POINT p) const
{
    for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it) {
        const RECT r = (*it)->BoundsRect();
        if ((*it)->Visible() && PtInRect(&r, p)) return *it;
    }
    return nullptr;
}

void TForm::centreOnDesktop()
{
    const int deskLeft = GetSystemMetrics(SM_XVIRTUALSCREEN), deskTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int deskWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN), deskHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const int w = Width(), h = Height();
    SetBounds(deskLeft + (deskWidth - w) / 2, deskTop + (deskHeight - h) / 2, w, h);
}

LRESULT TForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CLOSE:
        Close();
        return 0;
    case WM_SHOWWINDOW:
        if (wParam && !placed_) {
            placed_ = true;
            if (Position == poDesktopCenter) centreOnDesktop();
        }
        break;
    case WM_COMMAND:
        if (lParam) {
            SendMessageW(reinterpret_cast<HWND>(lParam), CN_COMMAND, wParam, lParam);
            return 0;
        }
        break;
    default:
        if (isButtonPress(msg)) {
            const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (TGraphicControl* control = ControlAtPos(p)) {
                if (msg == WM_LBUTTONDBLCLK && control->OnDblClick) control->OnDblClick(control);
                return 0;
            }
        }
        break;
    }
    return TCustomControl::WndProc(msg, wParam, lParam);
}

void TForm::Paint()
{
    HDC dc = Canvas().Handle();
    if (!dc) return;
    RECT clip{};
    GetClipBox(dc, &clip);
    for (TGraphicControl* g : graphics_) {
        const RECT r = g->BoundsRect();
        RECT overlap;
        if (!g->Visible() || !IntersectRect(&overlap, &r, &clip)) continue;
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
        g->Paint(dc);
        RestoreDC(dc, saved);
    }
}

// --- TTimer ------------------------------------------------------------------

class TTimer::Window : public TWinControl {
public:
    explicit Window(TTimer* timer) : TWinControl(timer), timer_(timer) { SetVisible(false); }

protected:
    void CreateParams(TCreateParams& params) override
    {
        TWinControl::CreateParams(params);
        params.className = L"TarnwellTimerWindow";
        params.style = WS_POPUP;
    }
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_TIMER) {
            if (timer_->OnTimer) timer_->OnTimer(timer_);
            return 0;
        }
        return TWinControl::WndProc(msg, wParam, lParam);
    }

private:
    TTimer* timer_;
};

TTimer::TTimer(TComponent* owner) : TComponent(owner), window_(new Window(this))
{
    updateTimer();
}

TTimer::~TTimer()
{
    delete window_;  // its window takes the system timer with it
    window_ = nullptr;
}

void TTimer::SetInterval(UINT ms)
{
    if (ms == interval_) return;
    interval_ = ms;
    updateTimer();
}

void TTimer::SetEnabled(bool e)
{
    if (e == enabled_) return;
    enabled_ = e;
    updateTimer();
}

void TTimer::updateTimer()
{
    HWND hwnd = window_->Handle();
    KillTimer(hwnd, kTimerId);
    if (enabled_ && interval_ > 0 && !SetTimer(hwnd, kTimerId, interval_, nullptr)) RaiseLastOSError(L"SetTimer");
}

// --- ShowMessage -------------------------------------------------------------

void ShowMessage(const std::wstring& text)
{
    // Task-modal: every window of the thread waits for the answer.
    MessageBoxW(nullptr, text.c_str(), Application->Title.c_str(), MB_OK | MB_TASKMODAL);
}

}  // namespace vcl
