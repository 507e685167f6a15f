// The shutdown dialog: its one button switches the effect off and ends the
// program; it cannot be closed any other way.
#pragma once

#include "ui/Forms.h"

namespace tarnwell {

class ShutdownDialog : public vcl::TForm {
public:
    explicit ShutdownDialog(vcl::TComponent* owner);
    ~ShutdownDialog() override;

    vcl::TImage* background;
    vcl::TButton* shutdownButton;

    void shutdownButtonClick(vcl::TObject* sender);
    void formCloseQuery(vcl::TObject* sender, bool& canClose);

private:
    bool shuttingDown_ = false;
};

extern ShutdownDialog* shutdownDialog;

}  // namespace tarnwell
