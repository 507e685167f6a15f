// One owning wrapper for every kind of Win32 handle, so that no handle of
// the program is released by hand.
#pragma once

#include <windows.h>

#include <utility>

namespace vcl {

template <typename T, typename Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(T h) : h_(h) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& o) noexcept : h_(std::exchange(o.h_, T{})) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept
    {
        if (this != &o) reset(std::exchange(o.h_, T{}));
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    T get() const { return h_; }
    explicit operator bool() const { return h_ != T{}; }
    T release() { return std::exchange(h_, T{}); }
    void reset(T h = T{})
    {
        T old = std::exchange(h_, h);
        if (old != T{}) Traits::close(old);
    }

private:
    T h_{};
};

struct DcTraits { static void close(HDC h) { DeleteDC(h); } };
struct IconTraits { static void close(HICON h) { DestroyIcon(h); } };
struct MenuTraits { static void close(HMENU h) { DestroyMenu(h); } };
struct KernelHandleTraits { static void close(HANDLE h) { CloseHandle(h); } };
struct WindowTraits { static void close(HWND h) { DestroyWindow(h); } };
struct LibraryTraits { static void close(HMODULE h) { FreeLibrary(h); } };

struct BitmapTraits { static void close(HBITMAP h) { DeleteObject(h); } };
struct FontTraits { static void close(HFONT h) { DeleteObject(h); } };
struct BrushTraits { static void close(HBRUSH h) { DeleteObject(h); } };
struct RegionTraits { static void close(HRGN h) { DeleteObject(h); } };
using UniqueBitmap = UniqueHandle<HBITMAP, BitmapTraits>;
using UniqueFont = UniqueHandle<HFONT, FontTraits>;
using UniqueBrush = UniqueHandle<HBRUSH, BrushTraits>;
using UniqueRegion = UniqueHandle<HRGN, RegionTraits>;
using UniqueDC = UniqueHandle<HDC, DcTraits>;
using UniqueIcon = UniqueHandle<HICON, IconTraits>;
using UniqueMenu = UniqueHandle<HMENU, MenuTraits>;
using UniqueKernelHandle = UniqueHandle<HANDLE, KernelHandleTraits>;
using UniqueLibrary = UniqueHandle<HMODULE, LibraryTraits>;

// A device context of a window, given back with ReleaseDC.
class WindowDC {
public:
    explicit WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    ~WindowDC()
    {
        if (dc_) ReleaseDC(hwnd_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// Selects an object into a DC and puts the previous one back when it goes.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj ? SelectObject(dc, obj) : nullptr) {}
    ~ScopedSelect()
    {
        if (old_) SelectObject(dc_, old_);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// Saves a DC's state (clip, selections, modes) and restores it when it goes,
// also when the drawing in between raises.
class SavedDcState {
public:
    explicit SavedDcState(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~SavedDcState()
    {
        if (saved_) RestoreDC(dc_, saved_);
    }
    SavedDcState(const SavedDcState&) = delete;
    SavedDcState& operator=(const SavedDcState&) = delete;

private:
    HDC dc_;
    int saved_;
};

}  // namespace vcl
