#include "app/ControlWindow.h"

#include <cstdint>
#include <string>

#include <shellapi.h>

#include "app/GovernorClock.h"
#include "app/ShutdownDialog.h"
#include "glass/GlassLayer.h"
#include "glass/RenderMode.h"
#include "glass/ScreenCopyCheck.h"
#include "hook/FrameMessages.h"
#include "tracking/FrameManager.h"
#include "tracking/SettingsFile.h"
#include "ui/Exception.h"
#include "ui/Handles.h"

namespace tarnwell {

using namespace vcl;

ControlWindow* controlWindow = nullptr;
AppState appState;

namespace {

const wchar_t kHookLibraryName[] = L"tarnwell.dll";
constexpr int32_t kPumpMs = 300;
constexpr UINT kTimerIntervalMs = 110;

using HookEntry = void(WINAPI*)();

HookEntry hookEntry(HMODULE library, const char* name)
{
    if (!library) return nullptr;
    return reinterpret_cast<HookEntry>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// The hook library beside the program: loading it by bare name would let the
// current folder and the search path supply a different one.
std::wstring hookLibraryPath()
{
    return tarnwell::programFolder() + kHookLibraryName;
}

// From the system folder by full path, so that no notepad.exe in the current
// folder is started instead. The result is not looked at: a Notepad the user
// opens later is decorated all the same.
void launchNotepad()
{
    wchar_t folder[MAX_PATH];
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    const std::wstring program = std::wstring(folder, n) + L"\\notepad.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
        // Nothing of the started Notepad is kept.
        const UniqueKernelHandle thread(process.hThread), started(process.hProcess);
    }
}

// What the settings' Start names: Notepad from the system folder as always,
// anything else found as the shell finds a program the user types (its App
// Paths and the search path), without an error box when it cannot be: the
// frames work all the same for windows the user opens.
void launchStart(const std::wstring& start)
{
    if (start.empty()) return;
    if (lstrcmpiW(start.c_str(), tarnwell::kDefaultProgram.c_str()) == 0) {
        launchNotepad();
        return;
    }
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    info.lpFile = start.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info) && info.hProcess) CloseHandle(info.hProcess);
}

}  // namespace

ControlWindow::ControlWindow(TComponent* owner) : TForm(owner, L"TZephlux")
{
    SetCaption(L"Vellumar System Build0423");
    BorderStyle = bsSizeable;
    BorderIcons = biSystemMenu;
    Position = poDesktopCenter;
    Color = clBtnFace;
    SetClientSize(413, 111);
    OnDblClick = [this](TObject* sender) { formDblClick(sender); };

    background = new TImage(this);
    background->SetParent(this);
    background->SetBounds(0, -4, 640, 480);
    background->AutoSize = true;
    background->Stretch = true;
    LoadBitmapResource(background->Picture, L"BACKGROUND");
    background->PictureChanged();

    remoteWarning = new TLabel(this);
    remoteWarning->SetParent(this);
    remoteWarning->SetBounds(24, 6, 251, 13);
    remoteWarning->Color = clSkyBlue;
    remoteWarning->Font.Name = L"新細明體";
    remoteWarning->Font.Charset = CHINESEBIG5_CHARSET;
    remoteWarning->Font.Height = -13;
    remoteWarning->Font.Color = clWindowText;
    remoteWarning->SetCaption(L"本程式在遠端桌面是看不到玻璃模糊效果的!");

    modeLabel = new TLabel(this);
    modeLabel->SetParent(this);
    modeLabel->SetBounds(40, 72, 29, 23);
    modeLabel->Color = clCream;
    modeLabel->Font.Name = L"Tahoma";
    modeLabel->Font.Height = -19;
    modeLabel->SetCaption(L"0%");

    programsBox = new TEdit(this);
    programsBox->SetParent(this);
    programsBox->SetBounds(16, 31, 153, 21);
    // The rule in force, so that the user sees what the program frames.
    frameSettings = tarnwell::readFrameSettings(tarnwell::settingsFilePath());
    programsBox->SetCaption(tarnwell::frameSettingsSummary(frameSettings));
    programsBox->SetEnabled(false);

    startButton = new TButton(this);
    startButton->SetParent(this);
    startButton->SetBounds(200, 31, 175, 31);
    startButton->SetCaption(L"開始 Vista Aero  模擬");
    startButton->OnClick = [this](TObject* sender) { startButtonClick(sender); };

    refreshTimer = new TTimer(this);
    refreshTimer->SetEnabled(false);
    refreshTimer->SetInterval(kTimerIntervalMs);
    refreshTimer->OnTimer = [this](TObject* sender) { refreshTimerTick(sender); };

    governorTimer = new TTimer(this);
    governorTimer->SetInterval(kTimerIntervalMs);
    governorTimer->OnTimer = [this](TObject* sender) { governorTimerTick(sender); };

    frameManager = nullptr;
    hooked = false;
    DoubleBuffered = true;

    governorStart();
}

ControlWindow::~ControlWindow()
{
    switchOff(false);
    if (controlWindow == this) controlWindow = nullptr;
}

void ControlWindow::switchOff(bool settle)
{
    refreshTimer->SetEnabled(false);
    // The hook still reports meanwhile, so frames keep up with their windows.
    if (settle) pumpMessages();
    if (frameManager) frameManager->unclipAll();
    uninstallHook();
#ifdef _WIN64
    // After the program's own hook: captions are given back through both
    // while both are in, then neither cuts again.
    helper32.stop();
    if (frameManager) frameManager->serveOtherBitness(false);
#endif
    if (settle && frameManager) frameManager->destroyAllFrames();
    if (settle) pumpMessages();
    // Cleared first, so that neither a late report nor a second switching off
    // uses or deletes it again. A walk of its list may still be running under
    // the caller (a box shown inside it runs a message loop): then the walk's
    // end deletes it, with the frames. From the destructor only the manager's
    // own record goes: the frames, which alone own their windows, are left to
    // the program's end, which follows right afterwards.
    FrameManager* manager = frameManager;
    frameManager = nullptr;
    FrameManager::dispose(manager);
}

LRESULT ControlWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Before anything else: reports arrive in the middle of whatever the
    // window is doing, and must not depend on the form's own handling.
    if (msg == tarnwell::WM_FRAME_EVENT) {
        frameEventArrived(wParam, lParam);
        return 0;
    }
    // Whether a screen copy shows layered windows changes with composition.
    if (msg == tarnwell::kDwmCompositionChanged) tarnwell::screenCopyCheck.restart();
    return TForm::WndProc(msg, wParam, lParam);
}

void ControlWindow::frameEventArrived(WPARAM wParam, LPARAM lParam)
{
    if (!frameManager) return;  // before the start, or after the shutdown
    frameManager->handleWindowEvent(reinterpret_cast<HWND>(wParam), static_cast<int32_t>(lParam));
}

void ControlWindow::startButtonClick(TObject*)
{
    // Once per run, however the press arrives: the error box of installHook
    // runs a message loop of its own, and a second press handled there would
    // make a second manager (leaking the first) and start a second Notepad.
    if (started_) return;
    started_ = true;
    startButton->SetEnabled(false);
    frameManager = new FrameManager(this, frameSettings);
    installHook();
#ifdef _WIN64
    if (hooked) startHelper32();
#endif
    // The windows open before the start get their frames now, as those shown
    // later will; only with the hook in place can their captions be cut.
    if (hooked) frameManager->frameOpenWindows();
    refreshTimer->SetEnabled(true);
    shutdownDialog->Show();
    pumpMessages();
    launchStart(frameSettings.start);
}

void ControlWindow::installHook()
{
    if (hooked) return;
    const std::wstring path = hookLibraryPath();
    hookLibrary = LoadLibraryW(path.c_str());
    if (!hookLibrary) {
        // Told once, and the start goes on: Notepad still starts, it only
        // gets no frame.
        const DWORD code = GetLastError();
        Application->ShowException(
            Exception(L"The hook library \"" + path + L"\" cannot be loaded: " + SysErrorMessage(code)));
        return;
    }
    HookEntry setHook = hookEntry(hookLibrary, "SetHook");
    if (!setHook) {
        Application->ShowException(Exception(L"The hook library \"" + path + L"\" has no SetHook function."));
        return;
    }
    setHook();
    hooked = true;
}

void ControlWindow::uninstallHook()
{
    if (!hooked) return;
    // A reference of its own for the call; the one taken by installHook
    // stays until the program ends.
    UniqueLibrary reference(LoadLibraryW(hookLibraryPath().c_str()));
    hookLibrary = reference.get();
    if (HookEntry removeHook = hookEntry(hookLibrary, "RemoveHook")) removeHook();
    hooked = false;
}

#ifdef _WIN64
namespace {
// Where the notice goes: a line below the window's usual contents, which the
// window grows by.
constexpr int kClientWidth = 413, kClientHeight = 111, kNoticeHeight = 21, kNoticeMargin = 4;
}  // namespace

void ControlWindow::startHelper32()
{
    if (helper32.start()) {
        frameManager->serveOtherBitness(true);
        return;
    }
    showHelperNotice(L"32-bit programs are not framed: tarnwell32.exe could not be started.");
}

void ControlWindow::helper32Lost()
{
    if (frameManager) frameManager->otherBitnessLost();
    showHelperNotice(L"32-bit programs are no longer framed: tarnwell32.exe has stopped.");
}

void ControlWindow::showHelperNotice(const std::wstring& text)
{
    if (!helperNotice) {
        SetClientSize(kClientWidth, kClientHeight + kNoticeHeight + kNoticeMargin);
        helperNotice = new TEdit(this);
        helperNotice->SetParent(this);
        helperNotice->SetBounds(16, kClientHeight, kClientWidth - 32, kNoticeHeight);
        helperNotice->SetEnabled(false);
        // Made at once: the window's other controls were made with it.
        helperNotice->Handle();
    }
    helperNotice->SetCaption(text);
}
#endif

void ControlWindow::pumpMessages()
{
    const DWORD start = GetTickCount();
    for (;;) {
        // Signed, so that a wrap of the tick counter does not stretch the wait.
        const int32_t diff = static_cast<int32_t>(GetTickCount() - start);
        const int64_t distance = diff < 0 ? -static_cast<int64_t>(diff) : diff;
        if (distance > kPumpMs) break;
        Application->ProcessMessages();
    }
}

void ControlWindow::refreshTimerTick(TObject*)
{
    if (appState.timerBusy) return;
    // Cleared on every way out: an error in one pass must not stop all later ones.
    struct BusyScope {
        BusyScope() { appState.timerBusy = true; }
        ~BusyScope() { appState.timerBusy = false; }
    } busy;
    if (frameManager) frameManager->refreshAll();
}

void ControlWindow::governorTimerTick(TObject*)
{
#ifdef _WIN64
    // Looked at on the tick that runs from the program's start to its end.
    if (helper32.lost()) helper32Lost();
#endif
    const tarnwell::GovernorDecision decision = governorTick();
    if (decision.decided) {
        refreshTimer->SetInterval(decision.timerInterval);
        const std::string label = decision.label;
        modeLabel->SetCaption(std::wstring(label.begin(), label.end()));
        glassLayer.renderMode = decision.renderMode;
    }
    governorTickEnd();
}

void ControlWindow::formDblClick(TObject*)
{
    Close();
}

}  // namespace tarnwell
