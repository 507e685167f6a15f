// Bad edge skins and glow images, read when a frame is first shown.
#include "tests/win/support/SkinFaults.h"

using namespace reltest;

TEST_CASE("a bad edge skin or glow image read at the first show: an error box naming it, the caption back")
{
    for (const wchar_t* name : {L"Top.tmg", L"Bottom.tmg", L"Left.tmg", L"Right.tmg", L"CloseOverlay.tmg",
                                L"MinOverlay.tmg", L"MaxOverlay.tmg"})
        checkBadSkinFile(name);
}
