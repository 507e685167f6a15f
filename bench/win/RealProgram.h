// The real Tarnwell.exe driven from outside, as a user would: started from
// its folder, its start button pressed, Notepads opened and closed; and the
// test of whether a Notepad shows with its whole frame in place.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "bench/win/BenchSupport.h"
#include "glass/FrameGeometry.h"

namespace bench {

inline const wchar_t* notepadPath()
{
    return L"C:\\windows\\system32\\notepad.exe";
}

inline RECT windowRect(HWND h)
{
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

// The frame's five shown windows, where the frame layout puts them around
// Notepad: edges 0 to 3, then the title panel.
inline std::vector<RECT> expectedFrame(HWND notepad)
{
    const RECT r = windowRect(notepad);
    const tarnwell::IntRect t{static_cast<int32_t>(r.left), static_cast<int32_t>(r.top),
                              static_cast<int32_t>(r.right), static_cast<int32_t>(r.bottom)};
    const int32_t caption =
        tarnwell::captionHeightFrom(GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CXEDGE));
    std::vector<tarnwell::Placement> places;
    for (int e = 0; e < 4; ++e) places.push_back(tarnwell::edgePlacement(e, t, caption, tarnwell::kSkinSlices));
    places.push_back(tarnwell::titlePanelPlacement(t, caption, tarnwell::kSkinSlices));
    std::vector<RECT> out;
    for (const tarnwell::Placement& p : places)
        out.push_back(RECT{p.x, p.y, p.x + std::max(p.width, 0), p.y + std::max(p.height, 0)});
    return out;
}

// The shown, layered frame windows of the program.
inline std::vector<HWND> frameWindows(DWORD pid)
{
    std::vector<HWND> found;
    for (HWND h : wintest::topLevelWindows("TarnwellControl", pid))
        if (IsWindowVisible(h) && (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_LAYERED)) found.push_back(h);
    return found;
}

// Notepad has its caption cut away and its whole frame in place around it.
inline bool framed(DWORD pid, HWND notepad)
{
    RECT box;
    if (!IsWindowVisible(notepad) || !wintest::windowRegionBox(notepad, box)) return false;
    const std::vector<HWND> shown = frameWindows(pid);
    for (const RECT& want : expectedFrame(notepad)) {
        const bool found = std::any_of(shown.begin(), shown.end(),
                                       [&](HWND h) { return wintest::sameRect(windowRect(h), want); });
        if (!found) return false;
    }
    return true;
}

// What was expected and what shows, for a run that did not end framed.
inline std::string frameReport(DWORD pid, HWND notepad)
{
    if (!notepad) return "no Notepad";
    RECT box{};
    std::string s = "notepad " + wintest::rectText(windowRect(notepad)) +
                    (wintest::windowRegionBox(notepad, box) ? " region " + wintest::rectText(box) : " no region") +
                    "; expected";
    for (const RECT& r : expectedFrame(notepad)) s += " " + wintest::rectText(r);
    s += "; shown";
    for (HWND h : frameWindows(pid)) s += " " + wintest::rectText(windowRect(h));
    return s;
}

// Checks the condition every millisecond or so without handling messages
// (this process has no windows the program waits for); returns the time in
// microseconds at which it first held, or a negative value on timeout.
template <typename Pred>
double firstTime(Pred pred, double timeoutUs)
{
    const double end = nowUs() + timeoutUs;
    for (;;) {
        const double t = nowUs();
        if (pred()) return t;
        if (t > end) return -1;
        Sleep(1);
    }
}

// Tarnwell.exe started from its folder (it reads LIB\ there), ended when it goes.
class RealProgram {
public:
    bool start()
    {
        const std::wstring folder = wintest::programFolder();
        path_ = folder + L"Tarnwell.exe";
        process_ = wintest::ChildProcess(L"\"" + path_ + L"\"", folder);
        if (!process_.started()) return false;
        wintest::waitFor([&] {
            control_ = wintest::findTopLevel("TZephlux", process_.id());
            return control_ && IsWindowVisible(control_);
        }, 15000);
        button_ = control_ ? FindWindowExW(control_, nullptr, L"Button", nullptr) : nullptr;
        return button_ != nullptr;
    }
    // As a click on the start button: the program handles it in its own time.
    void pressStart() { PostMessageW(button_, BM_CLICK, 0, 0); }
    DWORD pid() const { return process_.id(); }
    HWND control() const { return control_; }
    HANDLE handle() const { return process_.handle(); }
    void stop() { process_.terminate(); }
    // Its processor time in 100 ns units, read from the host where Wine's own
    // figure for another process stands still.
    int64_t processorTime() const
    {
        char path[MAX_PATH * 2] = {};
        WideCharToMultiByte(CP_ACP, 0, path_.c_str(), -1, path, sizeof path, nullptr, nullptr);
        const int64_t host = hostProcessorTime(path);
        return host >= 0 ? host : bench::processorTime(process_.handle());
    }

private:
    std::wstring path_;
    wintest::ChildProcess process_;
    HWND control_ = nullptr;
    HWND button_ = nullptr;
};

// A Notepad window of a given process, once it shows.
inline HWND notepadOf(DWORD pid)
{
    for (HWND h : wintest::topLevelWindows("Notepad", pid))
        if (IsWindowVisible(h)) return h;
    return nullptr;
}

using wintest::notepadProcesses;

// Closes a Notepad as its close box would (an untouched document asks nothing)
// and waits until its process has ended.
inline bool closeNotepad(HWND notepad, DWORD timeoutMs = 10000)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(notepad, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    PostMessageW(notepad, WM_CLOSE, 0, 0);
    const bool ended = process && WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
    if (process) CloseHandle(process);
    return ended;
}

}  // namespace bench
