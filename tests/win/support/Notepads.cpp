#include "tests/win/support/Notepads.h"

#include <algorithm>
#include <string>

#include "ui/Handles.h"

namespace wintest {

Notepad::Notepad(DWORD timeoutMs) : process(L"\"" + systemNotepad() + L"\"")
{
    if (process.started() && timeoutMs) waitFor([&] { return lookUp() != nullptr; }, timeoutMs);
}

Notepad::Notepad(DWORD timeoutMs, const std::wstring& program) : process(L"\"" + program + L"\"")
{
    if (process.started() && timeoutMs) waitFor([&] { return lookUp() != nullptr; }, timeoutMs);
}

HWND Notepad::lookUp()
{
    return hwnd = Notepads::shownWindowOf(process.id());
}

std::string Notepad::whyNoWindow() const
{
    if (!process.started()) return "Notepad could not be started (CreateProcess error " +
                                   std::to_string(process.startError()) + ")";
    return hwnd ? "" : "Notepad showed no window";
}

Notepads::Notepads() : knownProcesses_(notepadProcesses()), knownWindows_(shownWindows()) {}

Notepads::~Notepads()
{
    started_.clear();
    for (DWORD pid : fresh()) {
        if (const vcl::UniqueKernelHandle p{OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)}) {
            TerminateProcess(p.get(), 0);
            WaitForSingleObject(p.get(), 5000);
        }
    }
}

Notepad& Notepads::start(DWORD timeoutMs)
{
    started_.push_back(std::make_unique<Notepad>(timeoutMs));
    return *started_.back();
}

Notepad& Notepads::start32(DWORD timeoutMs)
{
    started_.push_back(std::make_unique<Notepad>(timeoutMs, wow64Notepad()));
    return *started_.back();
}

void Notepads::know()
{
    knownWindows_ = shownWindows();
}

HWND Notepads::newWindow(DWORD timeoutMs) const
{
    HWND found = nullptr;
    waitFor(
        [&] {
            for (HWND w : shownWindows())
                if (std::find(knownWindows_.begin(), knownWindows_.end(), w) == knownWindows_.end()) found = w;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

std::vector<DWORD> Notepads::fresh() const
{
    std::vector<DWORD> ids;
    for (DWORD pid : notepadProcesses())
        if (std::find(knownProcesses_.begin(), knownProcesses_.end(), pid) == knownProcesses_.end())
            ids.push_back(pid);
    return ids;
}

HWND Notepads::firstFresh() const
{
    for (DWORD pid : fresh())
        if (HWND w = shownWindowOf(pid)) return w;
    return nullptr;
}

std::vector<HWND> Notepads::shownWindows()
{
    std::vector<HWND> shown;
    for (HWND w : topLevelWindows("Notepad"))
        if (IsWindowVisible(w)) shown.push_back(w);
    return shown;
}

HWND Notepads::shownWindowOf(DWORD pid)
{
    for (HWND w : topLevelWindows("Notepad", pid))
        if (IsWindowVisible(w)) return w;
    return nullptr;
}

NoNotepadsLeft::NoNotepadsLeft()
{
    for (DWORD pid : notepadProcesses()) {
        const HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
        if (!p) continue;
        TerminateProcess(p, 1);
        WaitForSingleObject(p, 5000);
        CloseHandle(p);
    }
    waitFor([] { return notepadProcesses().empty(); }, 5000);
}

}  // namespace wintest
