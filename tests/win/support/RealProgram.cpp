#include "tests/win/support/RealProgram.h"

#include <string>

#include "ui/Handles.h"

namespace wintest {

bool RealProgram::launch(const std::wstring& workingDir, const std::wstring& exe)
{
    path = exe;
    control = nullptr;
    launchFault.clear();
    const DWORD begun = GetTickCount();
    process = ChildProcess(L"\"" + exe + L"\"", workingDir);
    if (!process.started()) {
        launchFault = "the program could not be started (CreateProcess error " +
                      std::to_string(process.startError()) + ")";
        return false;
    }
    DWORD exitCode = STILL_ACTIVE;
    const bool up = waitFor(
        [&] {
            control = findTopLevel("TZephlux", process.id());
            if (shown()) return true;
            exitCode = process.waitExit(0);
            return exitCode != STILL_ACTIVE;
        },
        15000) && exitCode == STILL_ACTIVE;
    if (up) return true;
    const std::string after = " after " + std::to_string(GetTickCount() - begun) + " ms";
    if (exitCode != STILL_ACTIVE)
        launchFault = "the program ended with exit code " + std::to_string(exitCode) + after;
    else
        launchFault = std::string(control ? "the control window stayed hidden" : "no control window") + after;
    return false;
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
