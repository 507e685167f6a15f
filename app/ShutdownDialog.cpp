/*
 * Builds a dialog that refuses to close and whose button takes the effect down. The press hides
 * both forms, has the control window switch the effect off, reports success and closes that
 * window. The control window must therefore exist before the button can be pressed.
 */
#include "app/ShutdownDialog.h"

#include "app/ControlWindow.h"

namespace tarnwell {

using namespace vcl;

ShutdownDialog* shutdownDialog = nullptr;

ShutdownDialog::ShutdownDialog(TComponent* owner) : TForm(owner, L"TForm2")
{
    SetCaption(L"Vellumar Form2");
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    Position = poDesktopCenter;
    Color = clBtnFace;
    SetClientSize(456, 145);
    OnCloseQuery = [this](TObject* sender, bool& canClose) { formCloseQuery(sender, canClose); };

    background = new TImage(this);
    background->SetParent(this);
    background->SetBounds(0, 0, 640, 480);
    background->AutoSize = true;
    background->Stretch = false;
    LoadBitmapResource(background->Picture, L"BACKGROUND");
    background->PictureChanged();

    shutdownButton = new TButton(this);
    shutdownButton->SetParent(this);
    shutdownButton->SetBounds(140, 40, 189, 47);
    shutdownButton->SetCaption(L"按此關閉 Vista Aero 介面");
    shutdownButton->OnClick = [this](TObject* sender) { shutdownButtonClick(sender); };
}

ShutdownDialog::~ShutdownDialog()
{
    if (shutdownDialog == this) shutdownDialog = nullptr;
}

void ShutdownDialog::formCloseQuery(TObject*, bool& canClose)
{
    // Refuses the title bar's close box too, which is why the button hides this form instead of
    // closing it.
    canClose = false;
}

void ShutdownDialog::shutdownButtonClick(TObject*)
{
    // Once: a second press handled in one of the loops below would take down
    // what this one is still taking down.
    if (shuttingDown_) return;
    shuttingDown_ = true;
    ControlWindow& control = *controlWindow;
    Hide();
    control.Hide();
    control.switchOff(true);
    ShowMessage(L"Vellumar成功關閉！");
    // Comes last: the control window's destructor calls switchOff again, which then finds no hook
    // and no manager left.
    control.Close();
}

}  // namespace tarnwell
