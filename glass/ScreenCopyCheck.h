// Whether a copy of the screen (BitBlt from the screen without CAPTUREBLT)
// shows the program's own layered windows. Windows XP, and Vista or 7 with
// desktop composition off, leave them out of such a copy; Vista and 7 with
// composition, Windows 8 and later, and Wine put them in. Where they are in,
// the title glass would copy itself, so it recovers what lies behind it
// (glass/GlassRecovery.h); where they are out, it takes the copy as it is.
//
// Found out once, by a small layered window of a known colour shown in a
// corner of the screen and copied, and again when Windows reports that
// desktop composition was switched on or off. The check never waits: each
// refresh pass looks once, and until it is decided the glass takes the copy
// as it is.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tarnwell {

enum class ScreenCopies : int32_t {
    Unknown,          // not decided yet: the glass takes the copy as it is
    LeaveLayeredOut,  // the glass takes the copy as it is
    ShowLayered,      // the glass recovers what lies behind it
};

class ScreenCopyCheck {
public:
    // Longest the probe is looked for: a copy that has not shown it by then
    // leaves layered windows out. Generous: under a busy display the
    // compositor draws a new window late.
    static constexpr uint32_t kProbeBoundMs = 3000;

    ScreenCopyCheck() = default;
    ~ScreenCopyCheck();
    ScreenCopyCheck(const ScreenCopyCheck&) = delete;
    ScreenCopyCheck& operator=(const ScreenCopyCheck&) = delete;

    ScreenCopies result() const { return result_; }
    bool recovering() const { return result_ == ScreenCopies::ShowLayered; }
    // Counts the decisions taken: a frame whose glass was made under an
    // older one makes it again.
    uint32_t decisions() const { return decisions_; }

    // One look, at nowMs (GetTickCount's count): starts the check when it is
    // not decided, looks at the probe once, and ends it when decided.
    ScreenCopies step(uint32_t nowMs);
    // Desktop composition was switched on or off (WM_DWMCOMPOSITIONCHANGED):
    // the check begins anew; until decided, the glass takes the copy as it is.
    void restart();
    // The answer fixed without a probe (a test's stand-in for a system whose
    // copies behave so); Unknown begins the check anew.
    void force(ScreenCopies answer);

private:
    void start(uint32_t nowMs);
    void endProbe();
    void decide(ScreenCopies answer);

    HWND probe_ = nullptr;
    uint32_t startedAt_ = 0;
    uint32_t colour_ = 0;
    ScreenCopies result_ = ScreenCopies::Unknown;
    uint32_t decisions_ = 0;
};

// The program's one check.
extern ScreenCopyCheck screenCopyCheck;

// The message Windows Vista and later send every top-level window when
// desktop composition is switched on or off (not in XP's headers).
constexpr UINT kDwmCompositionChanged = 0x031E;

}  // namespace tarnwell
