// Stands in for the control window where frames need an owner: a hidden
// top-level window whose window owns the frame windows.
#pragma once

#include "ui/Controls.h"

namespace wintest {

struct HiddenOwner : vcl::TCustomControl {
    HiddenOwner() : vcl::TCustomControl(nullptr)
    {
        SetVisible(false);
        Handle();
    }
};

}  // namespace wintest
