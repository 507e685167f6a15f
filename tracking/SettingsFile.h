// Reading the settings file: Tarnwell.ini in the folder of the program file
// (not the working folder, which a shortcut may set anywhere), with the
// profile calls every Windows has, so that an ANSI and a UTF-16 file both read.
#pragma once

#include <string>

#include "tracking/FrameSettings.h"

namespace tarnwell {

// The folder of the running program file, with its closing separator: the
// files that come with the program lie there. Empty when it cannot be read.
std::wstring programFolder();

// Tarnwell.ini beside the running program file.
std::wstring settingsFilePath();

// The [Frame] section of file. A file that is missing or cannot be read, or
// has no such section, gives the defaults.
tarnwell::FrameSettings readFrameSettings(const std::wstring& file);

}  // namespace tarnwell
