// Stands in for the control window where frames need an owner: a hidden
// top-level window whose components the frame panels become.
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
