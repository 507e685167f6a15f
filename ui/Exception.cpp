#include "ui/Exception.h"

#include <windows.h>

namespace vcl {

namespace {
std::string toUtf8(const std::wstring& s)
{
    if (s.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &out[0], n, nullptr, nullptr);
    return out;
}
}  // namespace

Exception::Exception(std::wstring message) : message_(std::move(message)), narrow_(toUtf8(message_)) {}

std::wstring SysErrorMessage(unsigned long code)
{
    wchar_t buf[512];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buf,
                             512, nullptr);
    while (n > 0 && (buf[n - 1] == L'\n' || buf[n - 1] == L'\r' || buf[n - 1] == L' ')) --n;
    if (n == 0) return L"error " + std::to_wstring(code);
    return std::wstring(buf, n);
}

void RaiseLastOSError(const wchar_t* call)
{
    DWORD code = GetLastError();
    throw Exception(std::wstring(call) + L" failed: " + SysErrorMessage(code));
}

}  // namespace vcl
