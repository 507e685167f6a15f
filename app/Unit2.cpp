/*
 * Shows one button that ends the effect, and turns down every request to close the form itself. A
 * press runs in a fixed order: hide both forms, switch the effect off through Zephlux, report it,
 * then close Zephlux.
 */
#include "app/Unit2.h"

#include "app/Unit1.h"

using namespace vcl;

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* owner) : TForm(owner, L"TForm2")
{
    SetCaption(L"Vellumar Form2");
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    Position = poDesktopCenter;
    Color = clBtnFace;
    SetClientSize(456, 145);
    OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };

    Image1 = new TImage(this);
    Image1->SetParent(this);
    Image1->SetBounds(0, 0, 640, 480);
    Image1->AutoSize = true;
    Image1->Stretch = false;
    LoadBitmapResource(Image1->Picture, L"BACKGROUND");
    Image1->PictureChanged();

    Button1 = new TButton(this);
    Button1->SetParent(this);
    Button1->SetBounds(140, 40, 189, 47);
    Button1->SetCaption(L"按此關閉 Vista Aero 介面");
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
}

TForm2::~TForm2()
{
    // Compared first, so that destroying another instance leaves the pointer alone.
    if (Form2 == this) Form2 = nullptr;
}

void TForm2::FormCloseQuery(TObject*, bool& canClose)
{
    canClose = false;
}

void TForm2::Button1Click(TObject*)
{
    // Once: a second press handled in one of the loops below would take down
    // what this one is still taking down.
    if (shuttingDown_) return;
    shuttingDown_ = true;
    TZephlux& control = *Zephlux;
    // Both forms are hidden first because switchOff(true) handles messages for about 300 ms before
    // and after its work.
    Hide();
    control.Hide();
    control.switchOff(true);
    ShowMessage(L"Vellumar成功關閉！");
    control.Close();
}
