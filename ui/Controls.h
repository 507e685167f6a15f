// Components and windowed controls: the part of our class-library layer that
// owns windows. A component frees what it owns; a windowed control creates its
// window on first use of Handle() and dispatches its messages to virtual
// WndProc. Errors that leave an event handler are shown by the application.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Graphics.h"

namespace vcl {

LRESULT CALLBACK StdWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class TObject {
public:
    virtual ~TObject() = default;
};

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    // Frees every component it still owns, newest first, then leaves its owner.
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    // Frees every component it owns, newest first; the component itself stays.
    void DestroyComponents();
    size_t ComponentCount() const { return components_.size(); }
    TComponent* Component(size_t i) const { return components_[i]; }
    int Tag = 0;

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64;

// The class library's cursor numbers.
enum TCursor : int {
    crDefault = 0, crArrow = -2, crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crHandPoint = -21
};
HCURSOR CursorHandle(TCursor c);

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int X, int Y)>;

struct TCreateParams {
    std::wstring className;        // our own class, registered on first use
    const wchar_t* systemClass = nullptr;  // or a system class (BUTTON, EDIT), subclassed
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    UINT classStyle = 0;
    HICON icon = nullptr;
};

class TWinControl : public TComponent {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    HWND Handle();
    bool HandleAllocated() const { return hwnd_ != nullptr; }

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);

    // Position relative to the parent's client area; screen coordinates for
    // a window without parent. Read from the window itself once it exists.
    int Left();
    int Top();
    int Width();
    int Height();
    void SetBounds(int left, int top, int width, int height);
    void SetClientSize(int width, int height);

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);

    std::wstring Caption() const;
    void SetCaption(const std::wstring& text);

    TColor Color = clBtnFace;
    TCursor Cursor = crDefault;
    TFont Font;
    bool DoubleBuffered = false;

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

protected:
    virtual void CreateParams(TCreateParams& params);
    // Every message of the window; the base does the mouse, cursor and
    // font handling and passes the rest to DefaultHandler.
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandler(UINT msg, WPARAM wParam, LPARAM lParam);
    // After the window exists: the place for settings made through messages.
    virtual void CreateWnd() {}
    void DestroyHandle();

    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    // Which buttons capture the mouse while held (the class library's rule: the left one).
    virtual bool CapturesOn(TMouseButton button) const { return button == mbLeft; }

private:
    friend LRESULT CALLBACK StdWndProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
    void CreateHandle();

    HWND hwnd_ = nullptr;
    WNDPROC systemProc_ = nullptr;
    TWinControl* parent_ = nullptr;
    std::vector<TWinControl*> children_;
    bool visible_ = true;
    bool enabled_ = true;
    std::wstring caption_;
    RECT bounds_{0, 0, 0, 0};
    bool destroying_ = false;
};

// A control that paints itself: the client area is filled with Color and
// Paint draws on Canvas; with DoubleBuffered the two happen off screen and
// reach the window in one copy.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    TCanvas& Canvas() { return canvas_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    virtual void PaintWindow(HDC dc);
    virtual void Paint() {}

    TCanvas canvas_;
};

class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* owner);
    bool ParentBackground = true;
};

// The application: its title, the message loop, and the standard error box.
// As a component it can own the program's forms.
class TApplication : public TComponent {
public:
    TApplication() : TComponent(nullptr) {}
    std::wstring Title;
    // The first form created; closing it ends Run.
    TWinControl* MainForm = nullptr;
    // Shows the main form and handles messages until the application is
    // terminated (WM_QUIT).
    void Run();
    // Handles every pending message, then returns.
    void ProcessMessages();
    // The standard error box: the message of the error, captioned with Title.
    void ShowException(const std::exception& e);
    // Called by window procedures for an error that leaves an event handler.
    void HandleException(const std::exception& e) { ShowException(e); }
    bool Terminated = false;
    void Terminate();
};

extern TApplication* Application;

}  // namespace vcl
