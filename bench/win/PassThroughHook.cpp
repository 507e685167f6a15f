// The least a window-procedure hook can do: pass every message on. The hook
// benchmark sets it for all threads, as tarnwell.dll sets its own, so that the
// two differ only in what their procedures do.
#include <windows.h>

namespace {

HINSTANCE moduleHandle = nullptr;
HHOOK hookHandle = nullptr;

LRESULT CALLBACK PassThrough(int nCode, WPARAM wParam, LPARAM lParam)
{
    return CallNextHookEx(hookHandle, nCode, wParam, lParam);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID)
{
    moduleHandle = instance;
    return TRUE;
}

extern "C" __declspec(dllexport) BOOL WINAPI InstallPassThrough()
{
    if (!hookHandle) hookHandle = SetWindowsHookExA(WH_CALLWNDPROC, PassThrough, moduleHandle, 0);
    return hookHandle != nullptr;
}

extern "C" __declspec(dllexport) void WINAPI RemovePassThrough()
{
    if (hookHandle && UnhookWindowsHookEx(hookHandle)) hookHandle = nullptr;
}
