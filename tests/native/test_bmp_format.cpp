#include "ui/BmpFormat.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <string>
#include <vector>

using tarnwell::BmpLayout;
using tarnwell::bmpRowOffset;
using tarnwell::checkBmp32;
using tarnwell::encodeBmp32;

namespace {

// Header fields of a bitmap file built for a test; the defaults make a valid
// 2 x 2 bottom-up 32-bit file.
struct Header {
    uint32_t infoSize = 40;
    int32_t width = 2;
    int32_t height = 2;
    uint16_t planes = 1;
    uint16_t bitsPerPixel = 32;
    uint32_t compression = 0;
    uint32_t masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};
    int64_t pixelOffset = -1; // -1: straight after the headers
    int64_t pixelBytes = -1;  // -1: exactly the rows the header promises
};

void put16(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    f[at] = static_cast<uint8_t>(v);
    f[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    put16(f, at, v & 0xFFFF);
    put16(f, at + 2, v >> 16);
}

std::vector<uint8_t> build(const Header& h) {
    const bool masksAfterHeader = h.compression == 3 && h.infoSize == 40;
    const size_t headers = 14 + h.infoSize + (masksAfterHeader ? 12 : 0);
    const int64_t absHeight = h.height < 0 ? -static_cast<int64_t>(h.height) : h.height;
    const size_t pixels = h.pixelBytes >= 0 ? static_cast<size_t>(h.pixelBytes)
                                            : static_cast<size_t>(static_cast<int64_t>(h.width) * absHeight * 4);
    std::vector<uint8_t> f(headers + pixels, 0);
    f[0] = 'B';
    f[1] = 'M';
    put32(f, 2, static_cast<uint32_t>(f.size()));
    put32(f, 10, h.pixelOffset >= 0 ? static_cast<uint32_t>(h.pixelOffset) : static_cast<uint32_t>(headers));
    put32(f, 14, h.infoSize);
    put32(f, 18, static_cast<uint32_t>(h.width));
    put32(f, 22, static_cast<uint32_t>(h.height));
    put16(f, 26, h.planes);
    put16(f, 28, h.bitsPerPixel);
    put32(f, 30, h.compression);
    if (h.infoSize >= 52 || masksAfterHeader)
        for (int i = 0; i < 3; ++i)
            put32(f, 54 + 4 * i, h.masks[i]);
    for (size_t i = headers; i < f.size(); ++i)
        f[i] = static_cast<uint8_t>(i * 7);
    return f;
}

std::vector<uint8_t> truncated(std::vector<uint8_t> f, size_t size) {
    f.resize(size);
    return f;
}

std::vector<uint8_t> withByte(std::vector<uint8_t> f, size_t at, uint8_t v) {
    f[at] = v;
    return f;
}

Header with(void (*change)(Header&)) {
    Header h;
    change(h);
    return h;
}

uint32_t readPixel(const std::vector<uint8_t>& f, size_t at) {
    return static_cast<uint32_t>(f[at]) | static_cast<uint32_t>(f[at + 1]) << 8 |
           static_cast<uint32_t>(f[at + 2]) << 16 | static_cast<uint32_t>(f[at + 3]) << 24;
}

} // namespace

TEST_CASE("checkBmp32 rejects malformed files with a reason") {
    const std::vector<uint8_t> good = build(Header{});
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "the file is empty"},
        {"one byte", {'B'}, "file header is cut short"},
        {"one wrong byte", {'X'}, "no BM signature"},
        {"wrong signature", withByte(good, 1, 'A'), "no BM signature"},
        {"file header cut", truncated(good, 10), "file header is cut short"},
        {"info header size cut", truncated(good, 16), "info header is cut short"},
        {"info header cut", truncated(good, 30), "info header is cut short"},
        {"header size 12", build(with([](Header& h) { h.infoSize = 12; })), "unsupported info header size 12"},
        {"header size 64", build(with([](Header& h) { h.infoSize = 64; })), "unsupported info header size 64"},
        {"large header cut", truncated(build(with([](Header& h) { h.infoSize = 124; })), 100), "info header is cut short"},
        {"planes 0", build(with([](Header& h) { h.planes = 0; })), "planes"},
        {"8-bit", build(with([](Header& h) { h.bitsPerPixel = 8; })), "8 bits per pixel; skins need 32"},
        {"24-bit", build(with([](Header& h) { h.bitsPerPixel = 24; })), "24 bits per pixel; skins need 32"},
        {"RLE", build(with([](Header& h) { h.compression = 1; })), "compressed bitmaps are not supported"},
        {"PNG inside", build(with([](Header& h) { h.compression = 5; })), "compressed bitmaps are not supported"},
        {"unknown compression", build(with([](Header& h) { h.compression = 6; })), "unsupported compression type 6"},
        {"bit fields, red and blue swapped",
         build(with([](Header& h) {
             h.compression = 3;
             h.masks[0] = 0x000000FFu;
             h.masks[2] = 0x00FF0000u;
         })),
         "unsupported colour masks"},
        {"bit fields in header, odd green",
         build(with([](Header& h) {
             h.compression = 3;
             h.infoSize = 108;
             h.masks[1] = 0x0000FFF0u;
         })),
         "unsupported colour masks"},
        {"bit fields, masks cut", truncated(build(with([](Header& h) { h.compression = 3; })), 60),
         "colour masks are cut short"},
        {"zero width", build(with([](Header& h) { h.width = 0; })), "zero width or height"},
        {"zero height", build(with([](Header& h) { h.height = 0; })), "zero width or height"},
        {"negative width", build(with([](Header& h) { h.width = -2; h.pixelBytes = 16; })), "negative width"},
        {"huge", build(with([](Header& h) { h.width = h.height = 100000; h.pixelBytes = 16; })),
         "image too large (100000 x 100000)"},
        {"one side too long", build(with([](Header& h) { h.width = 16385; h.height = 1; h.pixelBytes = 16; })),
         "image too large (16385 x 1)"},
        {"over 64 MiB", build(with([](Header& h) { h.width = 4096; h.height = 4097; h.pixelBytes = 16; })),
         "image too large (4096 x 4097)"},
        {"most negative height", build(with([](Header& h) { h.height = INT32_MIN; h.pixelBytes = 16; })),
         "image too large (2 x 2147483648)"},
        {"pixel offset at end", build(with([](Header& h) { h.pixelOffset = 54 + 16; })),
         "pixel data offset past the end of the file"},
        {"pixel offset in headers", build(with([](Header& h) { h.pixelOffset = 40; })),
         "pixel data offset inside the headers"},
        {"pixel data one byte short", truncated(good, good.size() - 1),
         "pixel data cut short (needs 70 bytes, file has 69)"},
        {"pixel offset near UINT32_MAX", build(with([](Header& h) { h.pixelOffset = 0xFFFFFFF0u; })),
         "pixel data offset past the end of the file"},
        {"rows run past the end from a late offset",
         build(with([](Header& h) { h.pixelOffset = 60; h.pixelBytes = 16; })),
         "pixel data cut short (needs 76 bytes, file has 70)"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        BmpLayout layout{};
        std::string why;
        CHECK_FALSE(checkBmp32(c.file.data(), c.file.size(), layout, why));
        CHECK_MESSAGE(why.find(c.reason) != std::string::npos, "reason: ", why);
    }
}

TEST_CASE("checkBmp32 accepts every supported header form and returns its layout") {
    struct Case {
        const char* name;
        Header header;
        bool topDown;
    };
    const Case cases[] = {
        {"40, uncompressed", with([](Header&) {}), false},
        {"40, top-down", with([](Header& h) { h.height = -2; }), true},
        {"40, bit fields after the header", with([](Header& h) { h.compression = 3; }), false},
        {"52, bit fields", with([](Header& h) { h.infoSize = 52; h.compression = 3; }), false},
        {"56", with([](Header& h) { h.infoSize = 56; }), false},
        {"108, bit fields", with([](Header& h) { h.infoSize = 108; h.compression = 3; }), false},
        {"124", with([](Header& h) { h.infoSize = 124; }), false},
        {"longest side", with([](Header& h) { h.width = 16384; h.height = 1; }), false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const std::vector<uint8_t> file = build(c.header);
        BmpLayout layout{};
        std::string why = "stale";
        REQUIRE_MESSAGE(checkBmp32(file.data(), file.size(), layout, why), why);
        CHECK(why.empty());
        const int32_t height = c.header.height < 0 ? -c.header.height : c.header.height;
        CHECK(layout.width == c.header.width);
        CHECK(layout.height == height);
        CHECK(layout.topDown == c.topDown);
        CHECK(layout.stride == static_cast<uint32_t>(c.header.width) * 4);
        CHECK(layout.pixelOffset + static_cast<size_t>(height) * layout.stride == file.size());
    }
}

TEST_CASE("encodeBmp32 round-trips through checkBmp32 in both row orders") {
    constexpr int32_t kWidth = 3;
    constexpr int32_t kHeight = 4;
    constexpr size_t kPixels = kWidth * kHeight;
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < kPixels; ++i)
        pixels.push_back(((0x10 + i) << 24) | ((0x40 + i) << 16) | ((0x80 + i) << 8) | (0xC0 + i));

    for (const bool topDown : {false, true}) {
        CAPTURE(topDown);
        const std::vector<uint8_t> file = encodeBmp32(kWidth, kHeight, pixels.data(), topDown);
        BmpLayout layout{};
        std::string why;
        REQUIRE_MESSAGE(checkBmp32(file.data(), file.size(), layout, why), why);
        CHECK(layout.width == kWidth);
        CHECK(layout.height == kHeight);
        CHECK(layout.topDown == topDown);
        CHECK(layout.pixelOffset == 54u);
        CHECK(layout.stride == 4u * kWidth);
        CHECK(file.size() == 54 + kPixels * 4);

        // Bottom-up files store the top row last.
        const size_t topRowStored = topDown ? 0 : static_cast<size_t>(kHeight - 1);
        CHECK(bmpRowOffset(layout, 0) == 54 + topRowStored * layout.stride);
        CHECK(bmpRowOffset(layout, kHeight - 1) == 54 + (kHeight - 1 - topRowStored) * layout.stride);

        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                CHECK(readPixel(file, bmpRowOffset(layout, y) + 4 * static_cast<size_t>(x)) ==
                      pixels[static_cast<size_t>(y * kWidth + x)]);
        // Blue first: the byte order Windows bitmaps use for 0xAARRGGBB.
        CHECK(file[bmpRowOffset(layout, 0)] == 0xC0);
        CHECK(file[bmpRowOffset(layout, 0) + 3] == 0x10);
    }
}

TEST_CASE("encodeBmp32 writes nothing for an empty image") {
    const uint32_t pixel = 0;
    CHECK(encodeBmp32(0, 1, &pixel).empty());
    CHECK(encodeBmp32(1, -1, &pixel).empty());
    CHECK(encodeBmp32(1, 1, nullptr).empty());
}
