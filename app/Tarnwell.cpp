// Program entry: the application with its two forms and the message loop.
#include <windows.h>

#include <commctrl.h>

#include "app/ControlWindow.h"
#include "app/ShutdownDialog.h"
#include "ui/Exception.h"
#include "ui/Forms.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // The visual-style controls of the manifest's common controls 6.
    InitCommonControls();
    try {
        vcl::Application->Title = L"Vellumar";
        tarnwell::controlWindow = new tarnwell::ControlWindow(vcl::Application);  // the first form: the main window
        tarnwell::shutdownDialog = new tarnwell::ShutdownDialog(vcl::Application);  // hidden until the start button
        vcl::Application->Run();
    } catch (const vcl::Exception& e) {
        vcl::Application->ShowException(e);
    } catch (...) {
        vcl::Application->ShowException(vcl::Exception(L""));
    }
    vcl::Application->DestroyComponents();
    return 0;
}
