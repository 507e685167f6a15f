// Bad caption-button sprites: Close.tmg, Min.tmg and Max.tmg are read when a
// frame is built, Restore.tmg when the maximise button maximises a window.
#include "tests/win/support/SkinFaults.h"

using namespace reltest;

TEST_CASE("a bad button sprite read while a frame is built: an error box naming it, the caption back")
{
    for (const wchar_t* name : {L"Close.tmg", L"Min.tmg", L"Max.tmg"}) checkBadSkinFile(name);
}

TEST_CASE("a bad Restore.tmg read by the maximise button: an error box naming it, the frame goes on")
{
    checkBadRestoreSprite();
}
