// A topmost pop-up window of the calling thread, without a taskbar button and
// never activated, that paints itself with a function the test gives: what
// tests and benchmarks put on the screen behind a frame's title area. Its
// paint message is sent, so the hook reports every repaint.
#pragma once

#include <windows.h>

#include <functional>

namespace wintest {

class PaintedWindow {
public:
    // Paints the part `dirty` (client coordinates) of the window.
    using Painter = std::function<void(HDC dc, const RECT& dirty)>;

    // At place (screen coordinates); shown at once unless told.
    PaintedWindow(const RECT& place, Painter paint, bool shown = true);
    ~PaintedWindow();
    PaintedWindow(const PaintedWindow&) = delete;
    PaintedWindow& operator=(const PaintedWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    // Shown without being activated, and painted.
    void show() const;
    // The whole window painted anew by a sent paint message.
    void repaint() const;

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    Painter paint_;
    HWND hwnd_ = nullptr;
};

}  // namespace wintest
