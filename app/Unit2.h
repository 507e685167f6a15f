// The shutdown dialog: its one button switches the effect off and ends the
// program; it cannot be closed any other way.
#pragma once

#include "ui/Forms.h"

class TForm2 : public vcl::TForm {
public:
    explicit TForm2(vcl::TComponent* owner);
    ~TForm2() override;

    vcl::TImage* Image1;
    vcl::TButton* Button1;

    void Button1Click(vcl::TObject* sender);
    void FormCloseQuery(vcl::TObject* sender, bool& canClose);

private:
    bool shuttingDown_ = false;
};

extern TForm2* Form2;
