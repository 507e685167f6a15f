// What the built hook library carries: its exports by plain name and its
// version information.
#include <doctest/doctest.h>

#include "tests/win/support/VersionChecks.h"
#include "tests/win/support/WinTestSupport.h"
#include "ui/Handles.h"

#include <string>

using namespace wintest;

TEST_CASE("the hook library exports SetHook and RemoveHook by name")
{
    // The full path makes the loader take the library from the program folder instead of searching
    // for one of that name.
    const vcl::UniqueLibrary library(LoadLibraryW((programFolder() + L"tarnwell.dll").c_str()));
    // Ends the case if loading failed: without a module the lookups mean nothing, and the check
    // for a null HookProc could pass for the wrong reason.
    REQUIRE(library);
    const HMODULE lib = library.get();
    // The lookup matches the exact, case-sensitive name, so a decorated export such as _SetHook@0
    // would give null. The inner parentheses hand doctest a plain bool instead of a function
    // pointer to take apart and print.
    CHECK((GetProcAddress(lib, "SetHook") != nullptr));
    CHECK((GetProcAddress(lib, "RemoveHook") != nullptr));
    CHECK((GetProcAddress(lib, "HookProc") == nullptr));
}

TEST_CASE("the hook library's version information")
{
    checkVersionInformation(programFolder() + L"tarnwell.dll",
                            {{
                                 {L"CompanyName", L"Nimbrosa"},   {L"FileDescription", L"Nimbrosa Library"},
                                 {L"FileVersion", L"0.1.0.0"},     {L"ProductName", L"Nimbrosa"},
                                 {L"ProductVersion", L"1.0.0.0"},  {L"Comments", L""},
                                 {L"InternalName", L""},           {L"LegalCopyright", L""},
                                 {L"LegalTrademarks", L""},        {L"OriginalFilename", L""},
                                 {L"PrivateBuild", L""},           {L"SpecialBuild", L""},
                             },
                             0x00000001,
                             0x00000000,
                             VS_FF_PRERELEASE,
                             VFT_DLL});
}
