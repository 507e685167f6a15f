#include "ui/BmpFormat.h"

#include <utility>

namespace tarnwell {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderOffset = kFileHeaderSize;
// Where the three colour masks sit: inside the info header from size 52 on,
// straight after a 40-byte info header otherwise. Both put them at byte 54.
constexpr size_t kMasksOffset = kInfoHeaderOffset + 40;
constexpr size_t kMasksSize = 12;

constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;
constexpr uint32_t kCompressionBitfields = 3;
constexpr uint32_t kCompressionJpeg = 4;
constexpr uint32_t kCompressionPng = 5;

constexpr uint32_t kRedMask = 0x00FF0000u;
constexpr uint32_t kGreenMask = 0x0000FF00u;
constexpr uint32_t kBlueMask = 0x000000FFu;

uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int32_t readI32(const uint8_t* p) {
    // Through int64 so that values above INT32_MAX convert without relying on
    // implementation-defined narrowing.
    const int64_t v = readU32(p);
    return static_cast<int32_t>(v >= 0x80000000LL ? v - 0x100000000LL : v);
}

void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

bool isKnownInfoHeaderSize(uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

std::string hex32(uint32_t v) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s = "0x";
    for (int shift = 28; shift >= 0; shift -= 4)
        s += digits[(v >> shift) & 0xF];
    return s;
}

bool fail(std::string& why, std::string reason) {
    why = std::move(reason);
    return false;
}

} // namespace

size_t bmpRowOffset(const BmpLayout& layout, int32_t y) {
    const int32_t storedRow = layout.topDown ? y : layout.height - 1 - y;
    return static_cast<size_t>(layout.pixelOffset) +
           static_cast<size_t>(storedRow) * static_cast<size_t>(layout.stride);
}

bool checkBmp32(const uint8_t* data, size_t size, BmpLayout& out, std::string& why) {
    if (data == nullptr || size == 0)
        return fail(why, "the file is empty");
    if (data[0] != 'B' || (size > 1 && data[1] != 'M'))
        return fail(why, "not a bitmap file (no BM signature)");
    if (size < kFileHeaderSize)
        return fail(why, "the file header is cut short");
    if (size < kInfoHeaderOffset + 4)
        return fail(why, "the info header is cut short");

    const uint32_t infoSize = readU32(data + kInfoHeaderOffset);
    if (!isKnownInfoHeaderSize(infoSize))
        return fail(why, "unsupported info header size " + std::to_string(infoSize));
    if (size < kInfoHeaderOffset + infoSize)
        return fail(why, "the info header is cut short");

    const uint8_t* info = data + kInfoHeaderOffset;
    const int32_t width = readI32(info + 4);
    const int32_t storedHeight = readI32(info + 8);
    const uint16_t planes = readU16(info + 12);
    const uint16_t bitsPerPixel = readU16(info + 14);
    const uint32_t compression = readU32(info + 16);

    if (planes != 1)
        return fail(why, std::to_string(planes) + " colour planes; a bitmap has exactly 1");
    if (bitsPerPixel != 32)
        return fail(why, std::to_string(bitsPerPixel) + " bits per pixel; skins need 32");

    size_t headersEnd = kInfoHeaderOffset + infoSize;
    if (compression == kCompressionBitfields) {
        if (infoSize == 40)
            headersEnd += kMasksSize;
        if (size < kMasksOffset + kMasksSize)
            return fail(why, "the colour masks are cut short");
        const uint32_t red = readU32(data + kMasksOffset);
        const uint32_t green = readU32(data + kMasksOffset + 4);
        const uint32_t blue = readU32(data + kMasksOffset + 8);
        if (red != kRedMask || green != kGreenMask || blue != kBlueMask)
            return fail(why, "unsupported colour masks (R " + hex32(red) + ", G " + hex32(green) +
                                 ", B " + hex32(blue) + ")");
    } else if (compression == kCompressionRle8 || compression == kCompressionRle4 ||
               compression == kCompressionJpeg || compression == kCompressionPng) {
        return fail(why, "compressed bitmaps are not supported");
    } else if (compression != kCompressionRgb) {
        return fail(why, "unsupported compression type " + std::to_string(compression));
    }

    if (width == 0 || storedHeight == 0)
        return fail(why, "zero width or height");
    if (width < 0)
        return fail(why, "negative width " + std::to_string(width));

    // INT32_MIN has no positive int32 counterpart: take the magnitude in 64 bits.
    const int64_t height = storedHeight < 0 ? -static_cast<int64_t>(storedHeight) : storedHeight;
    const uint64_t pixelBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    if (width > kBmpMaxSide || height > kBmpMaxSide || pixelBytes > kBmpMaxPixelBytes)
        return fail(why, "image too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");

    const uint32_t pixelOffset = readU32(data + 10);
    if (pixelOffset >= size)
        return fail(why, "pixel data offset past the end of the file");
    if (pixelOffset < headersEnd)
        return fail(why, "pixel data offset inside the headers");

    const uint32_t stride = static_cast<uint32_t>(width) * 4u;
    // 64-bit sum: offset (< 2^32) plus at most 64 MiB cannot wrap.
    const uint64_t needed = static_cast<uint64_t>(pixelOffset) + static_cast<uint64_t>(height) * stride;
    if (needed > static_cast<uint64_t>(size))
        return fail(why, "pixel data cut short (needs " + std::to_string(needed) + " bytes, file has " +
                             std::to_string(size) + ")");

    out.width = width;
    out.height = static_cast<int32_t>(height);
    out.topDown = storedHeight < 0;
    out.pixelOffset = pixelOffset;
    out.stride = stride;
    why.clear();
    return true;
}

std::vector<uint8_t> encodeBmp32(int32_t width, int32_t height, const uint32_t* pixelsTopDown, bool topDown) {
    std::vector<uint8_t> file;
    if (width <= 0 || height <= 0 || pixelsTopDown == nullptr)
        return file;

    constexpr uint32_t kInfoSize = 40;
    constexpr uint32_t kPixelOffset = kFileHeaderSize + kInfoSize;
    // 2835 pixels per metre is 72 dots per inch, what most writers put there.
    constexpr int32_t kPixelsPerMetre = 2835;
    const uint64_t pixelBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    const uint64_t fileSize64 = kPixelOffset + pixelBytes;
    // The header fields are 32-bit; a caller asking for more gets the documented empty result.
    if (fileSize64 > 0xFFFFFFFFu)
        return file;
    const uint32_t fileSize = static_cast<uint32_t>(fileSize64);
    file.reserve(fileSize);

    file.push_back('B');
    file.push_back('M');
    putU32(file, fileSize);
    putU32(file, 0); // two reserved words
    putU32(file, kPixelOffset);

    putU32(file, kInfoSize);
    putU32(file, static_cast<uint32_t>(width));
    putU32(file, topDown ? static_cast<uint32_t>(-static_cast<int64_t>(height)) : static_cast<uint32_t>(height));
    putU16(file, 1);  // planes
    putU16(file, 32); // bits per pixel
    putU32(file, kCompressionRgb);
    putU32(file, static_cast<uint32_t>(pixelBytes));
    putU32(file, static_cast<uint32_t>(kPixelsPerMetre));
    putU32(file, static_cast<uint32_t>(kPixelsPerMetre));
    putU32(file, 0); // colours used
    putU32(file, 0); // colours important

    for (int32_t stored = 0; stored < height; ++stored) {
        const int32_t y = topDown ? stored : height - 1 - stored;
        const uint32_t* row = pixelsTopDown + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = 0; x < width; ++x)
            putU32(file, row[x]); // little-endian 0xAARRGGBB is the B, G, R, A byte order
    }
    return file;
}

} // namespace tarnwell
