#include "app/Helper32.h"

#ifdef _WIN64

#include <string>

#include "tracking/SettingsFile.h"

namespace tarnwell {

namespace {
const wchar_t kHelperName[] = L"tarnwell32.exe";
// How long the helper may take to unhook and end: a 32-bit process waits for
// the control window at most a second per report, and ends at once after.
constexpr DWORD kStopWaitMs = 5000;
}  // namespace

bool Helper32::start()
{
    if (process_) return true;
    stopping_ = false;
    const std::wstring program = tarnwell::programFolder() + kHelperName;
    std::wstring commandLine = L"\"" + program + L"\" " + std::to_wstring(GetCurrentProcessId());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return false;
    CloseHandle(info.hThread);
    process_.reset(info.hProcess);
    threadId_ = info.dwThreadId;
    return true;
}

void Helper32::stop()
{
    if (!process_) return;
    stopping_ = true;
    // Its thread may not have made its message queue yet: asked again until it ends.
    const DWORD began = GetTickCount();
    for (;;) {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        if (WaitForSingleObject(process_.get(), 50) != WAIT_TIMEOUT) break;
        if (GetTickCount() - began > kStopWaitMs) {
            // Its hooks go with its thread.
            TerminateProcess(process_.get(), 1);
            WaitForSingleObject(process_.get(), kStopWaitMs);
            break;
        }
    }
    process_.reset();
    threadId_ = 0;
}

bool Helper32::lost()
{
    if (!process_ || stopping_) return false;
    if (WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0) return false;
    process_.reset();
    threadId_ = 0;
    return true;
}

}  // namespace tarnwell

#endif
