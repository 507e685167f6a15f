// Forms and the controls placed on them: the top-level form, push button,
// edit box, label and picture, the timer, and the simple message box. Labels
// and pictures have no window of their own; the form draws them, back to front,
// beneath its windowed controls.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/Graphics.h"

namespace vcl {

enum TFormBorderStyle { bsSizeable, bsDialog };

using TBorderIcons = unsigned;
constexpr TBorderIcons biSystemMenu = 1, biMinimize = 2, biMaximize = 4;

enum TPosition { poDesigned, poDesktopCenter };

using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;

class TForm;

// A control without a window: it lives in its parent form's client area and
// is drawn by the form. Mouse buttons over it belong to it, not to the form.
class TGraphicControl : public TComponent {
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;

    TForm* Parent() const { return parent_; }
    void SetParent(TForm* parent);

    // In the parent's client coordinates.
    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.right - bounds_.left; }
    int Height() const { return bounds_.bottom - bounds_.top; }
    void SetBounds(int left, int top, int width, int height);
    RECT BoundsRect() const { return bounds_; }

    bool Visible() const { return visible_; }
    void SetVisible(bool v);

    // Asks the parent to redraw the control's area.
    void Invalidate();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;

protected:
    friend class TForm;
    // Draws on dc, whose origin is the control's top-left corner and whose
    // clipping keeps the drawing inside the control.
    virtual void Paint(HDC dc) = 0;

private:
    TForm* parent_ = nullptr;
    RECT bounds_{0, 0, 0, 0};
    bool visible_ = true;
};

// A line of text on an opaque background (unless Transparent). With AutoSize
// the label takes the size of its text, keeping its top-left corner.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& text);

    TFont Font;
    TColor Color = clBtnFace;
    bool Transparent = false;
    bool AutoSize = true;

    // Fits the size to the text with the present font (done by SetCaption).
    void AdjustBounds();

protected:
    void Paint(HDC dc) override;

private:
    std::wstring caption_;
};

// A picture. AutoSize gives the control the picture's size; Stretch scales
// the picture to the control, otherwise it is drawn unscaled at the top-left.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);

    TBitmap Picture;
    bool AutoSize = false;
    bool Stretch = false;

    // Call after the picture has been loaded or drawn on.
    void PictureChanged();

protected:
    void Paint(HDC dc) override;
};

// Reads a bitmap resource of the running program (any colour depth) into
// bitmap. Raises Exception naming the resource when it cannot.
void LoadBitmapResource(TBitmap& bitmap, const wchar_t* name);

// The system's push button. OnClick fires when it is clicked.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);
    // Takes the parent's font when the window is made.
    bool ParentFont = true;
    void Click();

protected:
    void CreateParams(TCreateParams& params) override;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// The system's single-line edit box; its text is the Caption.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    bool ParentFont = true;

protected:
    void CreateParams(TCreateParams& params) override;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// A top-level window. Created hidden; the first form created is the
// application's main form, and closing it ends the application's Run.
class TForm : public TCustomControl {
public:
    // className: the window class, by which other programs can find the form.
    explicit TForm(TComponent* owner, std::wstring className = L"TForm");
    ~TForm() override;

    // Style settings take effect when the window is made.
    TFormBorderStyle BorderStyle = bsSizeable;
    TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition Position = poDesigned;

    // Asked before the form closes; setting canClose to false keeps it.
    TCloseQueryEvent OnCloseQuery;

    // Makes the window and its controls if need be, shows it and brings it to
    // the front.
    void Show();
    // Closes the form if its close query allows: the main form terminates the
    // application, any other form is hidden.
    void Close();
    bool CloseQuery();

    // The graphic control at a client point, front-most first; null if none.
    TGraphicControl* ControlAtPos(POINT p) const;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Paint() override;

private:
    friend class TGraphicControl;
    void centreOnDesktop();

    std::wstring className_;
    std::vector<TGraphicControl*> graphics_;  // back to front
    bool placed_ = false;
};

// A timer on a hidden window of its own: OnTimer runs every Interval
// milliseconds while Enabled, as an ordinary message of the thread.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    UINT Interval() const { return interval_; }
    // Restarts the count only when the value differs from the present one.
    void SetInterval(UINT ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);

    TNotifyEvent OnTimer;

private:
    class Window;
    void updateTimer();
    Window* window_ = nullptr;  // owned as a component of the timer
    UINT interval_ = 1000;
    bool enabled_ = true;
};

// The simple message box: the text, one OK button, the application's title as
// caption; returns when the user has closed it.
void ShowMessage(const std::wstring& text);

}  // namespace vcl
