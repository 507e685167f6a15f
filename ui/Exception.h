// The class library's error: raised by the layer when a system call or a file
// fails, shown by the application's standard error box.
#pragma once

#include <exception>
#include <string>

namespace vcl {

class Exception : public std::exception {
public:
    explicit Exception(std::wstring message);
    const std::wstring& Message() const { return message_; }
    const char* what() const noexcept override { return narrow_.c_str(); }

private:
    std::wstring message_;
    std::string narrow_;
};

// The text of a Win32 error code, e.g. "The system cannot find the file specified."
std::wstring SysErrorMessage(unsigned long code);
// "<call> failed: <text of GetLastError()>"
[[noreturn]] void RaiseLastOSError(const wchar_t* call);

}  // namespace vcl
