#include "glass/TargetCalls.h"

#include <psapi.h>

#include "hook/FrameMessages.h"
#include "ui/Handles.h"

namespace glass {

LRESULT sendToTarget(HWND target, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(target, msg, wParam, lParam);
}

void sendClip(HWND target, intptr_t request)
{
    sendToTarget(target, tarnwell::WM_FRAME_CLIP, reinterpret_cast<WPARAM>(target), static_cast<LPARAM>(request));
}

bool windowProgramPath(HWND window, HINSTANCE module, wchar_t* buffer, DWORD capacity)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // Querying and reading the module list is all a path read needs.
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process) return false;
    DWORD n = GetModuleFileNameExW(process, module, buffer, capacity);
    CloseHandle(process);
    return n != 0;
}

}  // namespace glass
