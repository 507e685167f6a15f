// The control window: the start button, the mode label, the two timers and
// the binding of the hook library. It receives every window event the hook
// reports and hands it to the frame manager.
#pragma once

#include <windows.h>

#include "tracking/FrameSettings.h"
#include "ui/Forms.h"

class QuorvaneWM;

class TZephlux : public vcl::TForm {
public:
    explicit TZephlux(vcl::TComponent* owner);
    // Undoes what the effect did if it still runs: captions back, hook
    // removed, manager deleted. After the shutdown dialog nothing is left.
    ~TZephlux() override;

    vcl::TImage* Image1;
    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TEdit* Edit1;
    vcl::TButton* Button6;
    vcl::TTimer* Timer1;
    vcl::TTimer* Timer2;

    HMODULE hookLibrary = nullptr;  // the most recent load of the hook library
    bool hooked = false;            // from SetHook until RemoveHook
    QuorvaneWM* windowManager = nullptr;  // owned; set by the start button
    // Which programs get a frame and what the start button launches, as
    // Tarnwell.ini beside the program said when the program started.
    tarnwell::FrameSettings frameSettings;

    void Button6Click(vcl::TObject* sender);
    void Timer1Timer(vcl::TObject* sender);
    // The governor's tick: applies the mode it decides (timer interval, label, glass).
    void Timer2Timer(vcl::TObject* sender);
    void FormDblClick(vcl::TObject* sender);

    void installHook();
    void uninstallHook();
    // Switches the effect off: the refresh stops, every caption is given back
    // while the hook can still act on the request, the hook is removed, the
    // frames are destroyed and the manager let go of. Run by the shutdown
    // dialog's button (settle: with about 300 ms of messages handled before
    // and after, so that frames keep up with their windows meanwhile) and by
    // this window's destruction (without: it must not run a message loop).
    // What it has undone stays undone when it runs again.
    void switchOff(bool settle);
    // Handles whatever arrives for about 300 ms.
    void pumpMessages();

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void WMFrameEvent(WPARAM wParam, LPARAM lParam);

    bool started_ = false;  // the start sequence has run (it runs once per program run)
};

extern TZephlux* Zephlux;
// Program-wide state of the control window, in one object so that a test
// starts from the state the program starts with in one step.
struct AppState {
    // Keeps a refresh pass from starting inside another.
    bool timerBusy = false;

    void reset() { *this = AppState{}; }
};
extern AppState appState;
