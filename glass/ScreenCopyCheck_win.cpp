#include "glass/ScreenCopyCheck.h"

#include "ui/Handles.h"

namespace tarnwell {

ScreenCopyCheck screenCopyCheck;

namespace {

// The probe: 2 x 2 pixels at the primary screen's top-left corner.
constexpr int kProbeSize = 2;

// The colour of the screen's corner pixel now, as a copy shows it.
uint32_t cornerPixel()
{
    uint32_t pixel = 0;
    vcl::UniqueDC memory(CreateCompatibleDC(nullptr));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = -1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    vcl::UniqueBitmap one(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !one || !bits) return 0;
    {
        vcl::ScopedSelect select(memory.get(), one.get());
        vcl::WindowDC screen(GetDesktopWindow());
        // Without CAPTUREBLT: the copy the title glass takes.
        BitBlt(memory.get(), 0, 0, 1, 1, screen.get(), 0, 0, SRCCOPY);
        GdiFlush();
        pixel = *static_cast<const uint32_t*>(bits) & 0x00FFFFFF;
    }
    return pixel;
}

// A colour far from c in every channel.
uint32_t farFrom(uint32_t c)
{
    return (c ^ 0x00808080) & 0x00FFFFFF;
}

}  // namespace

ScreenCopyCheck::~ScreenCopyCheck()
{
    endProbe();
}

void ScreenCopyCheck::start(uint32_t nowMs)
{
    endProbe();
    startedAt_ = nowMs;
    colour_ = farFrom(cornerPixel());
    // A system class: the probe needs no behaviour of its own. Click-through,
    // never activated, kept above every window so that nothing covers it.
    probe_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT,
                             L"STATIC", L"", WS_POPUP, 0, 0, kProbeSize, kProbeSize, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (!probe_) {
        // Without a probe nothing can be learnt: the copy stays as it is.
        decide(ScreenCopies::LeaveLayeredOut);
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = kProbeSize;
    info.bmiHeader.biHeight = -kProbeSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    vcl::UniqueDC memory(CreateCompatibleDC(nullptr));
    vcl::UniqueBitmap picture(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !picture || !bits) {
        decide(ScreenCopies::LeaveLayeredOut);
        return;
    }
    for (int i = 0; i < kProbeSize * kProbeSize; ++i) static_cast<uint32_t*>(bits)[i] = 0xFF000000u | colour_;
    vcl::ScopedSelect select(memory.get(), picture.get());
    POINT at{0, 0}, from{0, 0};
    SIZE size{kProbeSize, kProbeSize};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(probe_, nullptr, &at, &size, memory.get(), &from, 0, &blend, ULW_ALPHA);
    SetWindowPos(probe_, HWND_TOPMOST, 0, 0, kProbeSize, kProbeSize, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

ScreenCopies ScreenCopyCheck::step(uint32_t nowMs)
{
    if (result_ != ScreenCopies::Unknown) return result_;
    if (!probe_) {
        start(nowMs);
        if (result_ != ScreenCopies::Unknown) return result_;
    }
    if (cornerPixel() == colour_) decide(ScreenCopies::ShowLayered);
    else if (nowMs - startedAt_ >= kProbeBoundMs) decide(ScreenCopies::LeaveLayeredOut);
    return result_;
}

void ScreenCopyCheck::decide(ScreenCopies answer)
{
    endProbe();
    result_ = answer;
    ++decisions_;
}

void ScreenCopyCheck::endProbe()
{
    if (probe_) DestroyWindow(probe_);
    probe_ = nullptr;
}

void ScreenCopyCheck::restart()
{
    endProbe();
    result_ = ScreenCopies::Unknown;
    ++decisions_;
}

void ScreenCopyCheck::force(ScreenCopies answer)
{
    if (answer == ScreenCopies::Unknown) restart();
    else decide(answer);
}

}  // namespace tarnwell
