#include "ui/Graphics.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/BmpFormat.h"
#include "ui/Exception.h"

namespace vcl {

COLORREF ColorToRGB(TColor c)
{
    if ((c & 0xFF000000u) == 0xFF000000u) return GetSysColor(static_cast<int>(c & 0xFFu));
    return c & 0x00FFFFFFu;
}

// --- TFont -------------------------------------------------------------------

TFont::TFont() : Name(L"MS Shell Dlg 2"), Height(-11) {}

void TFont::SetSize(int points)
{
    WindowDC screen(nullptr);
    Height = -MulDiv(points, GetDeviceCaps(screen.get(), LOGPIXELSY), 72);
}

HFONT TFont::Handle()
{
    if (!handle_ || madeName_ != Name || madeHeight_ != Height || madeCharset_ != Charset || madeBold_ != Bold) {
        LOGFONTW lf{};
        lf.lfHeight = Height;
        lf.lfWeight = Bold ? FW_BOLD : FW_NORMAL;
        lf.lfCharSet = Charset;
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = DEFAULT_PITCH;
        lstrcpynW(lf.lfFaceName, Name.c_str(), LF_FACESIZE);
        HFONT f = CreateFontIndirectW(&lf);
        if (!f) RaiseLastOSError(L"CreateFontIndirect");
        handle_.reset(f);
        madeName_ = Name;
        madeHeight_ = Height;
        madeCharset_ = Charset;
        madeBold_ = Bold;
    }
    return handle_.get();
}

// --- TCanvas -----------------------------------------------------------------

TCanvas::~TCanvas()
{
    SetHandle(nullptr);
}

void TCanvas::SetHandle(HDC dc)
{
    if (dc_ && originalFont_) SelectObject(dc_, originalFont_);
    originalFont_ = nullptr;
    dc_ = dc;
}

void TCanvas::prepareText()
{
    HGDIOBJ previous = SelectObject(dc_, Font.Handle());
    if (!originalFont_) originalFont_ = previous;
    SetTextColor(dc_, ColorToRGB(Font.Color));
    if (Brush.Style == bsClear) {
        SetBkMode(dc_, TRANSPARENT);
    } else {
        SetBkMode(dc_, OPAQUE);
        SetBkColor(dc_, ColorToRGB(Brush.Color));
    }
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    if (!dc_) return;
    prepareText();
    ExtTextOutA(dc_, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
}

void TCanvas::TextOutW(int x, int y, const wchar_t* text)
{
    if (!dc_ || !text) return;
    prepareText();
    ExtTextOutW(dc_, x, y, 0, nullptr, text, static_cast<UINT>(lstrlenW(text)), nullptr);
}

int TCanvas::TextHeight(const wchar_t* text)
{
    if (!dc_ || !text) return 0;
    prepareText();
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc_, text, lstrlenW(text), &size);
    return size.cy;
}

void TCanvas::Draw(int x, int y, TBitmap& bitmap)
{
    if (!dc_ || bitmap.Width() <= 0 || bitmap.Height() <= 0) return;
    BitBlt(dc_, x, y, bitmap.Width(), bitmap.Height(), bitmap.Canvas().Handle(), 0, 0, SRCCOPY);
}

void TCanvas::FillRect(const RECT& r)
{
    if (!dc_) return;
    UniqueBrush brush(CreateSolidBrush(ColorToRGB(Brush.Color)));
    ::FillRect(dc_, &r, brush.get());
}

// --- TBitmap -----------------------------------------------------------------

TBitmap::TBitmap() = default;

TBitmap::~TBitmap()
{
    canvas_.reset();
    if (dc_ && originalBitmap_) SelectObject(dc_.get(), originalBitmap_);
}

void TBitmap::selectInto()
{
    if (!dc_) return;
    HGDIOBJ previous = SelectObject(dc_.get(), bitmap_ ? static_cast<HGDIOBJ>(bitmap_.get()) : originalBitmap_);
    if (!originalBitmap_) originalBitmap_ = previous;
}

void TBitmap::SetSize(int w, int h)
{
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width_ && h == height_) return;

    UniqueBitmap fresh;
    uint32_t* bits = nullptr;
    if (w > 0 && h > 0) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;  // top-down: row 0 first
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* p = nullptr;
        fresh.reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0));
        if (!fresh) RaiseLastOSError(L"CreateDIBSection");
        bits = static_cast<uint32_t*>(p);
        std::memset(bits, 0, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        GdiFlush();
        if (bits_) {
            const int rows = std::min(h, height_), cols = std::min(w, width_);
            for (int y = 0; y < rows; ++y)
                std::memcpy(bits + static_cast<size_t>(y) * w, bits_ + static_cast<size_t>(y) * width_,
                            static_cast<size_t>(cols) * 4);
        }
    }
    // Deselect the old bitmap before it is deleted.
    if (dc_ && originalBitmap_) SelectObject(dc_.get(), originalBitmap_);
    bitmap_ = std::move(fresh);
    bits_ = bits;
    // A size with one side 0 is kept as asked; it simply has no pixels.
    width_ = w;
    height_ = h;
    selectInto();
}

uint32_t* TBitmap::ScanLine(int y)
{
    if (!bits_ || y < 0 || y >= height_) return nullptr;  // also the case for a 0-wide bitmap
    GdiFlush();  // GDI may still be drawing into the section
    return bits_ + static_cast<size_t>(y) * width_;
}

TCanvas& TBitmap::Canvas()
{
    if (!canvas_) {
        HDC dc = CreateCompatibleDC(nullptr);
        if (!dc) RaiseLastOSError(L"CreateCompatibleDC");
        dc_.reset(dc);
        originalBitmap_ = nullptr;
        selectInto();
        canvas_.reset(new TCanvas);
        canvas_->SetHandle(dc);
    }
    return *canvas_;
}

void TBitmap::LoadFromFile(const std::wstring& path)
{
    auto fail = [&](const std::wstring& why) {
        throw Exception(L"Cannot read the bitmap \"" + path + L"\": " + why);
    };
    UniqueKernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        file.release();
        fail(SysErrorMessage(GetLastError()));
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) fail(SysErrorMessage(GetLastError()));
    // Pixels within the checker's limit plus room for any header.
    constexpr LONGLONG kMaxFileBytes = static_cast<LONGLONG>(tarnwell::kBmpMaxPixelBytes) + 1024 * 1024;
    if (size.QuadPart > kMaxFileBytes)
        fail(L"the file is too large (" + std::to_wstring(size.QuadPart) + L" bytes)");
    std::vector<uint8_t> data(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    if (!data.empty() && (!ReadFile(file.get(), data.data(), static_cast<DWORD>(data.size()), &got, nullptr) ||
                          got != data.size()))
        fail(L"the file could not be read whole");

    tarnwell::BmpLayout layout{};
    std::string why;
    if (!tarnwell::checkBmp32(data.data(), data.size(), layout, why))
        fail(std::wstring(why.begin(), why.end()));

    // Checked above: every stored row lies inside the file.
    SetSize(0, 0);
    SetSize(layout.width, layout.height);
    for (int y = 0; y < layout.height; ++y)
        std::memcpy(ScanLine(y), data.data() + tarnwell::bmpRowOffset(layout, y), layout.stride);
    format_ = pf32bit;
}

}  // namespace vcl
