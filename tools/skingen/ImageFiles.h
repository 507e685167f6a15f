// Writing the generated pictures in the file formats the program reads.
#pragma once

#include "tools/skingen/Canvas.h"

#include <filesystem>
#include <vector>

namespace tarnwell::skingen {

// A skin: 32 bits per pixel, bottom-up, colour premultiplied by alpha.
void writeSkin(const std::filesystem::path& file, const Canvas& image);

// An opaque picture: 24 bits per pixel, bottom-up (alpha is dropped).
void writeBmp24(const std::filesystem::path& file, const Canvas& image);

// An icon file with one 32-bit image (straight alpha plus AND mask) per canvas.
void writeIcon(const std::filesystem::path& file, const std::vector<Canvas>& images);

} // namespace tarnwell::skingen
