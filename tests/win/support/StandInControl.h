// A window of the control window's class in this process, with the hook
// library beside the test program loaded and its hook installed: what the
// hook library reports to, and what makes it act on clip requests, without
// the real program. The library looks the control window up when it is
// loaded into a process, so the window comes first, and a target process
// must be started after this exists.
#pragma once

#include <windows.h>

namespace wintest {

class StandInControl {
public:
    // The window's procedure sees every report (WM_FRAME_EVENT).
    explicit StandInControl(WNDPROC procedure = DefWindowProcA, const char* title = "control");
    // Removes the hook, if this installed it, and destroys the window. Under
    // Wine a hook that its process did not remove outlives the process for a
    // while and loads the library into the processes of the next test.
    ~StandInControl();
    StandInControl(const StandInControl&) = delete;
    StandInControl& operator=(const StandInControl&) = delete;

    // The window, the library and both of its exports are there.
    bool ready() const { return control_ && library_ && setHook_ && removeHook_; }
    HWND control() const { return control_; }
    HMODULE library() const { return library_; }

    // The library's SetHook and RemoveHook (nothing when not ready).
    void setHook();
    void removeHook();

private:
    using HookFn = void(WINAPI*)();
    HWND control_ = nullptr;
    // Stays loaded for the process's life: a test may unload it itself.
    HMODULE library_ = nullptr;
    HookFn setHook_ = nullptr;
    HookFn removeHook_ = nullptr;
    bool hooked_ = false;
};

}  // namespace wintest
