// Window lookups shared by the probe programs that the shell tests start:
// top-level windows by class, the program's control window, and window
// handles written and read as decimal numbers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace probe {

// Top-level windows of a class (any title), optionally only those of one process.
inline std::vector<HWND> topLevel(const char* className, DWORD processId = 0)
{
    struct Found {
        const char* className;
        DWORD processId;  // 0: any
        std::vector<HWND> windows;
        static BOOL CALLBACK collect(HWND hwnd, LPARAM lp)
        {
            auto* f = reinterpret_cast<Found*>(lp);
            char cls[256];
            if (!GetClassNameA(hwnd, cls, sizeof cls) || lstrcmpiA(cls, f->className) != 0) return TRUE;
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            if (f->processId == 0 || pid == f->processId) f->windows.push_back(hwnd);
            return TRUE;
        }
    } f{className, processId, {}};
    EnumWindows(Found::collect, reinterpret_cast<LPARAM>(&f));
    return f.windows;
}

inline DWORD processOf(HWND hwnd)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

// The program's control window, once it shows.
inline HWND controlWindow()
{
    for (HWND w : topLevel("TZephlux"))
        if (IsWindowVisible(w)) return w;
    return nullptr;
}

inline HWND handleArg(const char* text)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(text, nullptr, 10)));
}

inline unsigned long long handleNumber(HWND hwnd)
{
    return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd));
}

}  // namespace probe
