// Calls that reach a decorated window, which belongs to another process. They
// are made here, in one place, so that how the program waits on that window
// is decided once.
#pragma once

#include <windows.h>

#include <cstdint>

namespace glass {

// Sends a message to the target and waits until its thread has handled it.
LRESULT sendToTarget(HWND target, UINT msg, WPARAM wParam, LPARAM lParam);
// WM_FRAME_CLIP with the given request, wParam the target itself.
void sendClip(HWND target, intptr_t request);

// Full path of the program file of the process that owns the window; false
// when the process cannot be opened or its path read.
bool windowProgramPath(HWND window, HINSTANCE module, wchar_t* buffer, DWORD capacity);

}  // namespace glass
