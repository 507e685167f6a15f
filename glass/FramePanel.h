// The panel of which every frame window is made: a native window with mouse
// events, a tag and a cursor, whose own painting is one copy of shownBitmap.
#pragma once

#include <functional>

#include "ui/Controls.h"

namespace tarnwell {

class FramePanel : public vcl::TCustomPanel {
public:
    explicit FramePanel(vcl::TComponent* owner);
    ~FramePanel() override;

    // Drawn by Paint one row below the top; never owned by the panel.
    vcl::TBitmap* shownBitmap = nullptr;

    // Runs on each timer message of the window (a timer set on its handle
    // with SetTimer and no callback): the timer's identifier and the panel.
    std::function<void(vcl::TObject* sender, UINT_PTR timer)> OnTimer;
    // Runs when the panel loses the mouse capture (to another window, to a
    // menu it owns, to a ReleaseCapture elsewhere), not when it lets it go on
    // its own left button's release.
    std::function<void(vcl::TObject* sender)> OnCaptureLost;

    // Draws shownBitmap, if set: from a paint message into the white-filled buffer,
    // or, called directly, straight onto the window.
    void Paint() override;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void PaintWindow(HDC dc) override;

private:
    bool releasing_ = false;  // letting the capture go on the left button's release
};

}  // namespace tarnwell
