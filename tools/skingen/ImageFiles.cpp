#include "tools/skingen/ImageFiles.h"

#include "ui/BmpFormat.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace tarnwell::skingen {
namespace {

void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

void putInfoHeader(std::vector<uint8_t>& out, int width, int height, int bitsPerPixel, uint32_t imageBytes) {
    putU32(out, 40);
    putU32(out, static_cast<uint32_t>(width));
    putU32(out, static_cast<uint32_t>(height));
    putU16(out, 1);
    putU16(out, static_cast<uint32_t>(bitsPerPixel));
    putU32(out, 0); // uncompressed
    putU32(out, imageBytes);
    putU32(out, 2835); // 72 dots per inch
    putU32(out, 2835);
    putU32(out, 0);
    putU32(out, 0);
}

void writeBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

void writeSkin(const std::filesystem::path& file, const Canvas& image) {
    const std::vector<uint32_t> pixels = image.toPremultipliedArgb();
    writeBytes(file, encodeBmp32(image.width(), image.height(), pixels.data()));
}

void writeBmp24(const std::filesystem::path& file, const Canvas& image) {
    const std::vector<uint32_t> pixels = image.toPremultipliedArgb();
    const uint32_t stride = (static_cast<uint32_t>(image.width()) * 3 + 3) & ~3u;
    const uint32_t imageBytes = stride * static_cast<uint32_t>(image.height());
    std::vector<uint8_t> bytes;
    bytes.push_back('B');
    bytes.push_back('M');
    putU32(bytes, 54 + imageBytes);
    putU32(bytes, 0);
    putU32(bytes, 54);
    putInfoHeader(bytes, image.width(), image.height(), 24, imageBytes);
    for (int y = image.height() - 1; y >= 0; --y) {
        const size_t rowStart = bytes.size();
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * image.width() + x];
            bytes.push_back(static_cast<uint8_t>(p));       // blue
            bytes.push_back(static_cast<uint8_t>(p >> 8));  // green
            bytes.push_back(static_cast<uint8_t>(p >> 16)); // red
        }
        bytes.resize(rowStart + stride, 0);
    }
    writeBytes(file, bytes);
}

void writeIcon(const std::filesystem::path& file, const std::vector<Canvas>& images) {
    constexpr uint32_t kDirectoryHeader = 6;
    constexpr uint32_t kDirectoryEntry = 16;
    std::vector<uint8_t> bytes;
    putU16(bytes, 0); // reserved
    putU16(bytes, 1); // icon, not cursor
    putU16(bytes, static_cast<uint32_t>(images.size()));

    std::vector<std::vector<uint8_t>> blobs;
    for (const Canvas& image : images) {
        const int w = image.width(), h = image.height();
        // The AND mask: one bit per pixel, rows padded to 32 bits; set where
        // the pixel is fully transparent, for readers that ignore alpha.
        const uint32_t maskStride = ((static_cast<uint32_t>(w) + 31) / 32) * 4;
        const uint32_t colourBytes = static_cast<uint32_t>(w * h * 4);
        std::vector<uint8_t> blob;
        // The height counts both the colour image and the mask.
        putInfoHeader(blob, w, 2 * h, 32, colourBytes + maskStride * h);
        const std::vector<uint32_t> pixels = image.toStraightArgb();
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x)
                putU32(blob, pixels[static_cast<size_t>(y) * w + x]);
        for (int y = h - 1; y >= 0; --y) {
            std::vector<uint8_t> row(maskStride, 0);
            for (int x = 0; x < w; ++x)
                if ((pixels[static_cast<size_t>(y) * w + x] >> 24) == 0)
                    row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            blob.insert(blob.end(), row.begin(), row.end());
        }
        blobs.push_back(std::move(blob));
    }

    uint32_t offset = kDirectoryHeader + kDirectoryEntry * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // 256 is written as 0; our sizes are all smaller.
        bytes.push_back(static_cast<uint8_t>(images[i].width()));
        bytes.push_back(static_cast<uint8_t>(images[i].height()));
        bytes.push_back(0); // no palette
        bytes.push_back(0); // reserved
        putU16(bytes, 1);   // planes
        putU16(bytes, 32);  // bits per pixel
        putU32(bytes, static_cast<uint32_t>(blobs[i].size()));
        putU32(bytes, offset);
        offset += static_cast<uint32_t>(blobs[i].size());
    }
    for (const std::vector<uint8_t>& blob : blobs)
        bytes.insert(bytes.end(), blob.begin(), blob.end());
    writeBytes(file, bytes);
}

} // namespace tarnwell::skingen
