// The 64-bit program's 32-bit helper, tarnwell32.exe: started after the
// program's own hook and stopped after it, it hooks 32-bit programs' threads
// with tarnwell32.dll (hook/ThreadHookHelper.cpp). Only the 64-bit program
// has one.
#pragma once

#ifdef _WIN64

#include <windows.h>

#include "ui/Handles.h"

namespace tarnwell {

class Helper32 {
public:
    // Starts tarnwell32.exe from the program's folder; false when it could
    // not be started.
    bool start();
    // Asks it to take its hooks off and end, and waits for that; one that
    // does not end in time is ended.
    void stop();
    // It was started and has ended without being asked to.
    bool lost();
    bool running() const { return static_cast<bool>(process_) && !stopping_; }

private:
    vcl::UniqueKernelHandle process_;
    DWORD threadId_ = 0;
    bool stopping_ = false;
};

}  // namespace tarnwell

#endif
