#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <windows.h>

#include <cstdio>

namespace {
// A crash ends the test program at once with a line that says where, instead
// of waiting for a debugger.
LONG WINAPI reportCrash(EXCEPTION_POINTERS* info)
{
    std::fprintf(stderr, "test program crashed: exception 0x%08lx at %p\n",
                 static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
                 info->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Every process this test program causes to exist (the program it starts, the
// Notepad that program launches, Wine's programs a case opens, and what those
// start in turn) belongs to one job, which the system ends when its last
// handle closes: when this program ends, however it ends (its own end, a
// failed case, a crash, killed from outside at its time limit). A process
// left running would keep the test's output open, and the test runner would
// wait on it for the rest of its time limit. The handle is not inherited, so
// none of those processes keeps the job alive.
void endEveryProcessWithThisOne()
{
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job || !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
        !AssignProcessToJobObject(job, GetCurrentProcess())) {
        std::fprintf(stderr, "test program: processes it starts are not ended with it (error %lu)\n",
                     static_cast<unsigned long>(GetLastError()));
        std::fflush(stderr);
    }
    // The handle stays open until the process ends.
}
}  // namespace

int main(int argc, char** argv)
{
    SetUnhandledExceptionFilter(reportCrash);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    endEveryProcessWithThisOne();
    return doctest::Context(argc, argv).run();
}
