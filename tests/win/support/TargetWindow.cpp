#include "tests/win/support/TargetWindow.h"

namespace wintest {

std::wstring targetProgram()
{
    return programFolder() + L"tw_target.exe";
}

std::wstring targetCopy(const std::wstring& fileName)
{
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    const std::wstring dir = std::wstring(tmp) + L"tarnwell-programs";
    CreateDirectoryW(dir.c_str(), nullptr);
    const std::wstring exe = dir + L"\\" + fileName;
    // A copy started by the test before may still be mapped for a moment
    // after its process ended: the copy is tried again until it takes.
    waitFor([&] { return CopyFileW(targetProgram().c_str(), exe.c_str(), FALSE) != FALSE; }, 5000);
    return exe;
}

TargetWindow::TargetWindow(const std::wstring& args, const std::wstring& exe, DWORD timeoutMs)
{
    start(args, exe, timeoutMs);
}

TargetWindow::TargetWindow(const std::wstring& args, const WindowPlace& where, const std::wstring& exe)
{
    if (start(args, exe)) place(where);
}

bool TargetWindow::start(const std::wstring& args, const std::wstring& exe, DWORD timeoutMs)
{
    hwnd = nullptr;
    process = ChildProcess(L"\"" + exe + L"\" " + args);
    if (!process.started()) return false;
    waitFor([&] { return (hwnd = findTopLevel("TarnwellTestTarget", process.id())) != nullptr; }, timeoutMs);
    return hwnd != nullptr;
}

RECT TargetWindow::rect() const
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

}  // namespace wintest
