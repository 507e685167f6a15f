#include "tests/win/support/RealProgram.h"

#include "ui/Handles.h"

namespace wintest {

bool RealProgram::launch(const std::wstring& workingDir, const std::wstring& exe)
{
    path = exe;
    control = nullptr;
    process = ChildProcess(L"\"" + exe + L"\"", workingDir);
    if (!process.started()) return false;
    return waitFor(
        [&] {
            control = findTopLevel("TZephlux", process.id());
            return shown();
        },
        15000);
}

void RealProgram::pressStart() const
{
    PostMessageW(FindWindowExW(control, nullptr, L"Button", nullptr), BM_CLICK, 0, 0);
}

HWND RealProgram::pressShutdown() const
{
    const HWND dialog = findTopLevel("TForm2", pid());
    const HWND button = dialog ? FindWindowExW(dialog, nullptr, L"Button", nullptr) : nullptr;
    if (!button) return nullptr;
    SetForegroundWindow(dialog);
    PostMessageW(button, BM_CLICK, 0, 0);
    return waitShown([&] { return findTopLevel("#32770", pid()); }, 15000);
}

int modeLabelWidth(HWND control)
{
    constexpr COLORREF kCream = RGB(255, 251, 240);
    constexpr int kSpan = 300;
    POINT p{40, 72 + 1};  // modeLabel's place in the control window's client area, one row down
    ClientToScreen(control, &p);
    const vcl::WindowDC screen(nullptr);
    const vcl::UniqueDC mem(CreateCompatibleDC(screen.get()));
    const vcl::UniqueBitmap row(CreateCompatibleBitmap(screen.get(), kSpan, 1));
    int run = 0;
    {
        const vcl::ScopedSelect selected(mem.get(), row.get());
        BitBlt(mem.get(), 0, 0, kSpan, 1, screen.get(), p.x, p.y, SRCCOPY);
        while (run < kSpan && GetPixel(mem.get(), run, 0) == kCream) ++run;
    }
    return run;
}

}  // namespace wintest
