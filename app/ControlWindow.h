// The control window: the start button, the mode label, the two timers and
// the binding of the hook library. It receives every window event the hook
// reports and hands it to the frame manager.
#pragma once

#include <windows.h>

#include "app/AppState.h"
#include "app/Helper32.h"
#include "tracking/FrameSettings.h"
#include "ui/Forms.h"

namespace tarnwell {

class FrameManager;

class ControlWindow : public vcl::TForm {
public:
    explicit ControlWindow(vcl::TComponent* owner);
    // Undoes what the effect did if it still runs: captions back, hook
    // removed, manager deleted. After the shutdown dialog nothing is left.
    ~ControlWindow() override;

    vcl::TImage* background;
    vcl::TLabel* remoteWarning;
    vcl::TLabel* modeLabel;
    vcl::TEdit* programsBox;
    vcl::TButton* startButton;
    vcl::TTimer* refreshTimer;
    vcl::TTimer* governorTimer;

    HMODULE hookLibrary = nullptr;  // the most recent load of the hook library
    bool hooked = false;            // from SetHook until RemoveHook
    FrameManager* frameManager = nullptr;  // owned; set by the start button
    // Which programs get a frame and what the start button launches, as
    // Tarnwell.ini beside the program said when the program started.
    tarnwell::FrameSettings frameSettings;

    void startButtonClick(vcl::TObject* sender);
    void refreshTimerTick(vcl::TObject* sender);
    // The governor's tick: applies the mode it decides (timer interval, label, glass).
    void governorTimerTick(vcl::TObject* sender);
    void formDblClick(vcl::TObject* sender);

    void installHook();
    void uninstallHook();
#ifdef _WIN64
    // The 32-bit helper: started once the hook is in, stopped after it is
    // removed. Its loss gives the 32-bit windows their captions back.
    tarnwell::Helper32 helper32;
    // Says in the control window that 32-bit programs are not framed, and why.
    vcl::TEdit* helperNotice = nullptr;
    void startHelper32();
    void helper32Lost();
    void showHelperNotice(const std::wstring& text);
#endif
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
    void frameEventArrived(WPARAM wParam, LPARAM lParam);

    bool started_ = false;  // the start sequence has run (it runs once per program run)
};

extern ControlWindow* controlWindow;

}  // namespace tarnwell
