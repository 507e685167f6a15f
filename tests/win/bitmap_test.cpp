// The bitmap reader on real files: 32-bit files load unchanged, every bad
// file raises the layer's error naming the file and the reason.
#include <doctest/doctest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/win/support/WinTestSupport.h"
#include "ui/BmpFormat.h"
#include "ui/Exception.h"
#include "ui/Graphics.h"
#include "ui/Handles.h"

using namespace wintest;

namespace {

std::wstring tempFile(const wchar_t* name)
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    // GetTempPathW returns a path that ends in a backslash, so the name can follow directly.
    return std::wstring(dir) + name;
}

void writeFile(const std::wstring& path, const std::vector<uint8_t>& bytes)
{
    // CREATE_ALWAYS empties an existing file. The tests reuse one name for several files, and a
    // shorter one would otherwise keep the tail of the one before.
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    REQUIRE(f != INVALID_HANDLE_VALUE);
    // The file was opened without sharing, so the handle has to be closed on return before
    // LoadFromFile can open the path.
    const vcl::UniqueKernelHandle file(f);
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Each wide character is cut to one char, so only ASCII comes through intact. It serves the
// CAPTURE output; the checks search the wide string.
std::string narrow(const std::wstring& s)
{
    return std::string(s.begin(), s.end());
}

}  // namespace

TEST_CASE("32-bit files load unchanged, bottom-up and top-down")
{
    const int w = 5, h = 3;
    std::vector<uint32_t> pixels(w * h);
    // The 15 values are all different, up to 0xF1E2D3C0, so a swapped row or column shows. Their
    // colours exceed their alpha, so a reader that premultiplied or clamped them would fail too.
    for (int i = 0; i < w * h; ++i) pixels[static_cast<size_t>(i)] = 0x10203040u * static_cast<uint32_t>(i + 1);
    for (bool topDown : {false, true}) {
        CAPTURE(topDown);
        const std::wstring path = tempFile(L"tarnwell-good.tmg");
        writeFile(path, tarnwell::encodeBmp32(w, h, pixels.data(), topDown));
        vcl::TBitmap b;
        b.LoadFromFile(path);
        REQUIRE(b.Width() == w);
        REQUIRE(b.Height() == h);
        CHECK(b.PixelFormat() == vcl::pf32bit);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) CHECK(b.ScanLine(y)[x] == pixels[static_cast<size_t>(y * w + x)]);
    }
}

TEST_CASE("a bad file raises an error that names the file and the reason")
{
    std::vector<uint32_t> px(4 * 4, 0x80402010u);
    const std::vector<uint8_t> good = tarnwell::encodeBmp32(4, 4, px.data());
    // Overwrites bytes in a copy of the good file without growing it, so offset plus length must
    // stay inside the file.
    auto with = [&](size_t offset, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> f = good;
        for (size_t i = 0; i < bytes.size(); ++i) f[offset + i] = bytes[i];
        return f;
    };
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;
        const wchar_t* reason;
    };
    // The huge row writes width and height at offset 18 as little-endian 0x000186A0, 100000 each,
    // which at 4 bytes a pixel would need 40 GB.
    const Row rows[] = {
        {"empty", {}, L"empty"},
        {"not a bitmap", with(0, {'P', 'K'}), L"signature"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 20), L"cut short"},
        {"24 bits", with(28, {24, 0}), L"24 bits"},
        {"pixel data cut", std::vector<uint8_t>(good.begin(), good.end() - 1), L"cut short"},
        {"huge", with(18, {0xA0, 0x86, 0x01, 0x00, 0xA0, 0x86, 0x01, 0x00}), L"too large"},
    };
    // Counted before the first failing load, to compare at the end: a load that throws must not
    // leave a GDI object behind.
    const DWORD gdi = gdiObjects();
    for (const Row& row : rows) {
        CAPTURE(row.what);
        const std::wstring path = tempFile(L"tarnwell-bad.tmg");
        writeFile(path, row.bytes);
        vcl::TBitmap b;
        // Stays empty if nothing is thrown, so both searches below then fail and a wrongly
        // accepted file is reported.
        std::wstring message;
        try {
            b.LoadFromFile(path);
        } catch (const vcl::Exception& e) {
            message = e.Message();
        }
        CAPTURE(narrow(message));
        CHECK(message.find(path) != std::wstring::npos);
        CHECK(message.find(row.reason) != std::wstring::npos);
    }
    std::wstring missing;
    try {
        vcl::TBitmap b;
        b.LoadFromFile(L"LIB\\NoSuchFile.tmg");
    } catch (const vcl::Exception& e) {
        missing = e.Message();
    }
    CHECK(missing.find(L"LIB\\NoSuchFile.tmg") != std::wstring::npos);
    CHECK(gdiObjects() == gdi);
}
