/*
 * Brings up the window, then the hook library, then its two exports, and stops at the first of
 * window or library that fails. What was not reached stays null, so ready() is false and both hook
 * calls do nothing. hooked_ remembers an installed hook for the destructor, which removes it while
 * the window it reports to still exists.
 */
#include "tests/win/support/StandInControl.h"

#include "hook/FrameMessages.h"
#include "tests/win/support/WinTestSupport.h"

namespace wintest {

StandInControl::StandInControl(WNDPROC procedure, const char* title)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = tarnwell::kControlWindowClass;
    RegisterClassA(&wc);
    control_ = CreateWindowExA(0, tarnwell::kControlWindowClass, title, WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                               nullptr, wc.hInstance, nullptr);
    if (!control_) return;
    library_ = LoadLibraryW((programFolder() + L"tarnwell.dll").c_str());
    if (!library_) return;
    setHook_ = reinterpret_cast<HookFn>(reinterpret_cast<void*>(GetProcAddress(library_, "SetHook")));
    removeHook_ = reinterpret_cast<HookFn>(reinterpret_cast<void*>(GetProcAddress(library_, "RemoveHook")));
}

StandInControl::~StandInControl()
{
    if (hooked_) removeHook();
    if (control_) DestroyWindow(control_);
}

void StandInControl::setHook()
{
    if (!ready()) return;
    setHook_();
    hooked_ = true;
}

void StandInControl::removeHook()
{
    if (!ready()) return;
    removeHook_();
    hooked_ = false;
}

}  // namespace wintest
