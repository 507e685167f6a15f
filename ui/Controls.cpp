#include "ui/Controls.h"

#include <windowsx.h>

#include <algorithm>

#include "ui/Exception.h"

namespace vcl {

namespace {
TApplication theApplication;

const wchar_t kBindingProperty[] = L"TarnwellControl";

TShiftState shiftFrom(WPARAM keys)
{
    TShiftState s = 0;
    if (keys & MK_SHIFT) s |= ssShift;
    if (keys & MK_CONTROL) s |= ssCtrl;
    if (keys & MK_LBUTTON) s |= ssLeft;
    if (keys & MK_RBUTTON) s |= ssRight;
    if (keys & MK_MBUTTON) s |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
    return s;
}
}  // namespace

TApplication* Application = &theApplication;

// --- TComponent --------------------------------------------------------------

TComponent::TComponent(TComponent* owner) : owner_(owner)
{
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    DestroyComponents();
    if (owner_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) delete components_.back();  // each removes itself
}

HCURSOR CursorHandle(TCursor c)
{
    LPCWSTR id = MAKEINTRESOURCEW(32512);  // IDC_ARROW
    switch (c) {
    case crSizeNS: id = MAKEINTRESOURCEW(32645); break;  // IDC_SIZENS
    case crSizeWE: id = MAKEINTRESOURCEW(32644); break;  // IDC_SIZEWE
    case crSizeNESW: id = MAKEINTRESOURCEW(32643); break;  // IDC_SIZENESW
    case crSizeNWSE: id = MAKEINTRESOURCEW(32642); break;  // IDC_SIZENWSE
    case crHandPoint: id = MAKEINTRESOURCEW(32649); break;  // IDC_HAND
    default: break;
    }
    return LoadCursorW(nullptr, id);
}

// --- TWinControl -------------------------------------------------------------

LRESULT CALLBACK StdWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* control = static_cast<TWinControl*>(GetPropW(hwnd, kBindingProperty));
    if (!control && msg == WM_NCCREATE) {
        control = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (control) {
            control->hwnd_ = hwnd;
            SetPropW(hwnd, kBindingProperty, control);
        }
    }
    if (!control) return DefWindowProcW(hwnd, msg, wParam, lParam);
    return control->Dispatch(msg, wParam, lParam);
}

LRESULT CALLBACK TWinControl::SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return StdWndProc(hwnd, msg, wParam, lParam);
}

LRESULT TWinControl::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = hwnd_;
    LRESULT result = 0;
    try {
        result = WndProc(msg, wParam, lParam);
    } catch (const std::exception& e) {
        Application->HandleException(e);
    } catch (...) {
        Application->HandleException(Exception(L""));
    }
    if (msg == WM_NCDESTROY) {
        // The window is gone; the object may live on without it.
        RemovePropW(hwnd, kBindingProperty);
        if (hwnd_ == hwnd) hwnd_ = nullptr;
    }
    return result;
}

TWinControl::TWinControl(TComponent* owner) : TComponent(owner) {}

TWinControl::~TWinControl()
{
    destroying_ = true;
    // Children are destroyed with the window; detach them from this object first.
    for (TWinControl* child : children_) child->parent_ = nullptr;
    children_.clear();
    SetParent(nullptr);
    DestroyHandle();
}

void TWinControl::DestroyHandle()
{
    if (!hwnd_) return;
    HWND h = hwnd_;
    DestroyWindow(h);
    if (hwnd_ == h) {  // not ours any more even if the window refused to go
        RemovePropW(h, kBindingProperty);
        hwnd_ = nullptr;
    }
}

void TWinControl::CreateParams(TCreateParams& params)
{
    params.className = L"TarnwellControl";
    // One class serves every control of our own: a second click in quick
    // succession comes as a double-click (the window procedure hands it on as
    // a press with ssDouble, and to OnDblClick).
    params.classStyle = CS_DBLCLKS;
}

void TWinControl::CreateHandle()
{
    TCreateParams params;
    CreateParams(params);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!params.systemClass) {
        WNDCLASSEXW existing{};
        existing.cbSize = sizeof existing;
        if (!GetClassInfoExW(instance, params.className.c_str(), &existing)) {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.style = params.classStyle;
            wc.lpfnWndProc = StdWndProc;
            wc.hInstance = instance;
            wc.hCursor = CursorHandle(crArrow);
            wc.hIcon = params.icon;
            wc.lpszClassName = params.className.c_str();
            if (!RegisterClassExW(&wc)) RaiseLastOSError(L"RegisterClassEx");
        }
    }
    DWORD style = params.style;
    if (visible_) style |= WS_VISIBLE;
    else style &= ~WS_VISIBLE;
    if (!enabled_) style |= WS_DISABLED;
    HWND parentWindow = parent_ ? parent_->Handle() : nullptr;
    if (!parentWindow) style &= ~WS_CHILD;
    HWND hwnd = CreateWindowExW(params.exStyle, params.systemClass ? params.systemClass : params.className.c_str(),
                                caption_.c_str(), style, bounds_.left, bounds_.top, bounds_.right - bounds_.left,
                                bounds_.bottom - bounds_.top, parentWindow, nullptr, instance, this);
    if (!hwnd) RaiseLastOSError(L"CreateWindowEx");
    if (params.systemClass) {
        hwnd_ = hwnd;
        SetPropW(hwnd, kBindingProperty, this);
        systemProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWinControl::SubclassProc)));
    }
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(Font.Handle()), FALSE);
    CreateWnd();
}

HWND TWinControl::Handle()
{
    if (!hwnd_) CreateHandle();
    return hwnd_;
}

void TWinControl::SetParent(TWinControl* parent)
{
    if (parent == parent_) return;
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (hwnd_ && !destroying_) ::SetParent(hwnd_, parent_ ? parent_->Handle() : nullptr);
}

namespace {
RECT placeOf(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    if (parent && parent != GetDesktopWindow()) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}
}  // namespace

int TWinControl::Left() { return hwnd_ ? placeOf(hwnd_).left : bounds_.left; }
int TWinControl::Top() { return hwnd_ ? placeOf(hwnd_).top : bounds_.top; }
int TWinControl::Width()
{
    RECT r = hwnd_ ? placeOf(hwnd_) : bounds_;
    return r.right - r.left;
}
int TWinControl::Height()
{
    RECT r = hwnd_ ? placeOf(hwnd_) : bounds_;
    return r.bottom - r.top;
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    bounds_ = RECT{left, top, left + width, top + height};
    if (hwnd_) SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::SetClientSize(int width, int height)
{
    TCreateParams params;
    CreateParams(params);
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, hwnd_ ? static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)) : params.style, FALSE,
                       hwnd_ ? static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE)) : params.exStyle);
    SetBounds(Left(), Top(), r.right - r.left, r.bottom - r.top);
}

void TWinControl::SetVisible(bool v)
{
    visible_ = v;
    if (!hwnd_) return;
    if (parent_) {
        // A control shows and hides in place: no activation, no change of z-order.
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (v ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    } else {
        ShowWindow(hwnd_, v ? SW_SHOW : SW_HIDE);
    }
}

void TWinControl::SetEnabled(bool e)
{
    enabled_ = e;
    if (hwnd_) EnableWindow(hwnd_, e);
}

std::wstring TWinControl::Caption() const
{
    if (!hwnd_) return caption_;
    int n = GetWindowTextLengthW(hwnd_);
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    s.resize(static_cast<size_t>(GetWindowTextW(hwnd_, &s[0], n + 1)));
    return s;
}

void TWinControl::SetCaption(const std::wstring& text)
{
    caption_ = text;
    if (hwnd_) SetWindowTextW(hwnd_, text.c_str());
}

LRESULT TWinControl::DefaultHandler(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (systemProc_) return CallWindowProcW(systemProc_, hwnd_, msg, wParam, lParam);
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

void TWinControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TWinControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TWinControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

LRESULT TWinControl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        TMouseButton b = (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)   ? mbLeft
                         : (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK) ? mbRight
                                                                              : mbMiddle;
        TShiftState shift = shiftFrom(wParam);
        if (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK) shift |= ssDouble;
        if (CapturesOn(b)) SetCapture(hwnd_);
        if (msg == WM_LBUTTONDBLCLK && OnDblClick) OnDblClick(this);
        MouseDown(b, shift, x, y);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        TMouseButton b = msg == WM_LBUTTONUP ? mbLeft : msg == WM_RBUTTONUP ? mbRight : mbMiddle;
        if (CapturesOn(b) && GetCapture() == hwnd_) ReleaseCapture();
        MouseUp(b, shiftFrom(wParam), x, y);
        return 0;
    }
    case WM_MOUSEMOVE:
        MouseMove(shiftFrom(wParam), x, y);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && Cursor != crDefault) {
            SetCursor(CursorHandle(Cursor));
            return TRUE;
        }
        break;
    case WM_SHOWWINDOW:
        visible_ = wParam != 0;
        break;
    case WM_MOUSEACTIVATE:
        // A window that must not be activated stays so under the mouse too,
        // also where the window manager does not look at the style itself.
        if (GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_NOACTIVATE) return MA_NOACTIVATE;
        break;
    default:
        break;
    }
    return DefaultHandler(msg, wParam, lParam);
}

// --- TCustomControl ----------------------------------------------------------

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

void TCustomControl::PaintWindow(HDC dc)
{
    canvas_.SetHandle(dc);
    Paint();
    canvas_.SetHandle(nullptr);
}

LRESULT TCustomControl::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_ERASEBKGND:
        if (DoubleBuffered) return 1;  // the paint fills the background off screen
        {
            RECT r;
            GetClientRect(Handle(), &r);
            UniqueBrush brush(CreateSolidBrush(ColorToRGB(Color)));
            ::FillRect(reinterpret_cast<HDC>(wParam), &r, brush.get());
        }
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        if (DoubleBuffered) {
            RECT r;
            GetClientRect(Handle(), &r);
            const int w = std::max<LONG>(r.right, 1), h = std::max<LONG>(r.bottom, 1);
            UniqueDC mem(CreateCompatibleDC(dc));
            UniqueBitmap buffer(CreateCompatibleBitmap(dc, w, h));
            if (mem && buffer) {
                ScopedSelect select(mem.get(), buffer.get());
                UniqueBrush brush(CreateSolidBrush(ColorToRGB(Color)));
                ::FillRect(mem.get(), &r, brush.get());
                PaintWindow(mem.get());
                BitBlt(dc, 0, 0, w, h, mem.get(), 0, 0, SRCCOPY);
            }
        } else {
            PaintWindow(dc);
        }
        EndPaint(Handle(), &ps);
        return 0;
    }
    default:
        return TWinControl::WndProc(msg, wParam, lParam);
    }
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {}

// --- TApplication ------------------------------------------------------------

void TApplication::ProcessMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            Terminated = true;
            PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the main loop
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void TApplication::Run()
{
    Terminated = false;
    if (MainForm) {
        MainForm->Handle();  // a hidden form has no window until it is first shown
        MainForm->Show();
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    Terminated = true;
}

void TApplication::ShowException(const std::exception& e)
{
    std::wstring text;
    if (auto* ours = dynamic_cast<const Exception*>(&e)) {
        text = ours->Message();
    } else {
        std::string s = e.what();
        text.assign(s.begin(), s.end());
    }
    // Task-modal: while it is up, none of the program's own windows takes
    // input. A click on them meanwhile would run a handler (the start, the
    // shutdown) in the middle of the work that raised the error.
    MessageBoxW(nullptr, text.c_str(), Title.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

void TApplication::Terminate()
{
    Terminated = true;
    PostQuitMessage(0);
}

}  // namespace vcl
