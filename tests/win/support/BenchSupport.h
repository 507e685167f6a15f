// What the benchmarks that run under Wine share: a clock, medians, tables,
// the processor time and memory of a process, and the real Tarnwell.exe driven
// from outside as a user would, with the test windows and Notepads of the
// tests' own fixtures. Header only: every benchmark is one program of one file.
#pragma once

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/win/support/FramePlaces.h"
#include "tests/win/support/Notepads.h"
#include "tests/win/support/RealProgram.h"
#include "tests/win/support/TargetWindow.h"
#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"

namespace bench {

// Microseconds since an arbitrary start, from the performance counter.
inline double nowUs()
{
    static const double perUs = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart) / 1e6;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / perUs;
}

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// "--name=value" among the arguments, or the fallback.
inline std::string option(int argc, char** argv, const char* name, const char* fallback)
{
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) return argv[i] + prefix.size();
    return fallback;
}

inline int intOption(int argc, char** argv, const char* name, int fallback)
{
    const std::string v = option(argc, argv, name, "");
    return v.empty() ? fallback : std::atoi(v.c_str());
}

// "1,5,10" -> {1, 5, 10}
inline std::vector<int> listOption(int argc, char** argv, const char* name, const char* fallback)
{
    std::vector<int> out;
    const std::string v = option(argc, argv, name, fallback);
    for (size_t at = 0; at < v.size();) {
        size_t comma = v.find(',', at);
        if (comma == std::string::npos) comma = v.size();
        out.push_back(std::atoi(v.substr(at, comma - at).c_str()));
        at = comma + 1;
    }
    return out;
}

inline bool flag(int argc, char** argv, const char* name)
{
    const std::string f = std::string("--") + name;
    for (int i = 1; i < argc; ++i)
        if (f == argv[i]) return true;
    return false;
}

// Output goes through a pipe under Wine: flush every line so that a run that
// is cut short still shows what it measured.
inline void line(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline void line(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}

inline int64_t fileTimeValue(const FILETIME& t)
{
    return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

// Kernel plus user time of a process, in 100 ns units: what the program's
// governor reads.
inline int64_t processorTime(HANDLE process)
{
    FILETIME creation{}, exit{}, kernel{}, user{};
    if (!GetProcessTimes(process, &creation, &exit, &kernel, &user)) return 0;
    return fileTimeValue(kernel) + fileTimeValue(user);
}

// Processor time of another process, in 100 ns units, or -1. Under Wine 8
// GetProcessTimes hardly advances for a process other than the caller's own,
// so the time is read where the system underneath keeps it: the process list
// of the host (drive Z: is its root), found by the program path the process
// was started with (one build folder runs one such program at a time).
inline std::string readWholeFile(const std::string& path)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (f == INVALID_HANDLE_VALUE) return "";
    const vcl::UniqueKernelHandle file(f);
    std::string s;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n) s.append(buf, n);
    return s;
}

inline int64_t hostProcessorTime(const std::string& programPath)
{
    WIN32_FIND_DATAA d;
    HANDLE find = FindFirstFileA("Z:\\proc\\*", &d);
    if (find == INVALID_HANDLE_VALUE) return -1;
    int64_t found = -1;
    do {
        if (d.cFileName[0] < '0' || d.cFileName[0] > '9') continue;
        const std::string dir = std::string("Z:\\proc\\") + d.cFileName + "\\";
        const std::string cmdline = readWholeFile(dir + "cmdline");
        const std::string first = cmdline.substr(0, cmdline.find('\0'));
        if (lstrcmpiA(first.c_str(), programPath.c_str()) != 0) continue;
        // utime and stime, in clock ticks of 10 ms, are the 12th and 13th
        // fields after the parenthesised command name.
        const std::string stat = readWholeFile(dir + "stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::vector<std::string> fields;
        for (size_t at = close + 2; at < stat.size();) {
            size_t space = stat.find(' ', at);
            if (space == std::string::npos) space = stat.size();
            fields.push_back(stat.substr(at, space - at));
            at = space + 1;
        }
        if (fields.size() > 12) found = (std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str())) * 100000;
        break;
    } while (FindNextFileA(find, &d));
    FindClose(find);
    return found;
}

// Committed private memory. Wine 8 leaves PrivateUsage at 0 but fills
// PagefileUsage, which on Windows is the same figure (the commit charge).
inline size_t privateBytes(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS_EX m{};
    m.cb = sizeof m;
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&m), sizeof m)) return 0;
    return m.PrivateUsage ? m.PrivateUsage : m.PagefileUsage;
}

using wintest::gdiObjectsOf;
using wintest::userObjectsOf;

using wintest::frameReport;
using wintest::framed;
using wintest::Notepad;
using wintest::Notepads;
using wintest::RealProgram;
using wintest::TargetWindow;
using wintest::WindowPlace;
using wintest::windowRect;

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

// The program's processor time in 100 ns units, read from the host where
// Wine's own figure for another process stands still.
inline int64_t programProcessorTime(const RealProgram& program)
{
    char path[MAX_PATH * 2] = {};
    WideCharToMultiByte(CP_ACP, 0, program.path.c_str(), -1, path, sizeof path, nullptr, nullptr);
    const int64_t host = hostProcessorTime(path);
    return host >= 0 ? host : processorTime(program.process.handle());
}

// A Notepad of the benchmark's own (started without waiting), shown with the
// program's frame: its window waited for up to windowUs, then the frame up to
// frameUs; null on failure.
inline HWND openFramed(const RealProgram& program, Notepad& notepad, double windowUs, double frameUs)
{
    if (!notepad.process.started()) return nullptr;
    if (firstTime([&] { return notepad.lookUp() != nullptr; }, windowUs) < 0) return nullptr;
    if (firstTime([&] { return framed(program.pid(), notepad.hwnd); }, frameUs) < 0) return nullptr;
    return notepad.hwnd;
}

// Presses the start button and waits until the Notepad it launches (one that
// comes up after `notepads` was made) shows with its frame; null when none
// showed.
inline HWND startFramed(const RealProgram& program, const Notepads& notepads, double timeoutUs)
{
    program.pressStart();
    HWND launched = nullptr;
    firstTime(
        [&] {
            launched = notepads.firstFresh();
            return launched && framed(program.pid(), launched);
        },
        timeoutUs);
    return launched;
}

// Closes a Notepad as its close box would (an untouched document asks nothing)
// and waits until its process has ended.
inline bool closeNotepad(HWND notepad, DWORD timeoutMs = 10000)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(notepad, &pid);
    const vcl::UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, pid));
    PostMessageW(notepad, WM_CLOSE, 0, 0);
    return process && WaitForSingleObject(process.get(), timeoutMs) == WAIT_OBJECT_0;
}

}  // namespace bench
