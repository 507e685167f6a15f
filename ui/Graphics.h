// Bitmaps, canvases, fonts and brushes: the drawing part of our class-library
// layer. Every bitmap is a 32-bit top-down DIB section whose rows can be
// reached directly (ScanLine) and drawn on with GDI (Canvas).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ui/Handles.h"

namespace vcl {

// Colours as 0x00BBGGRR; values with the top byte 0xFF name a system colour.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSkyBlue = 0xF0CAA6;  // RGB(166, 202, 240)
constexpr TColor clCream = 0xF0FBFF;    // RGB(255, 251, 240)
constexpr TColor clBtnFace = 0xFF000000 | COLOR_BTNFACE;
constexpr TColor clWindowText = 0xFF000000 | COLOR_WINDOWTEXT;
COLORREF ColorToRGB(TColor c);

enum TPixelFormat { pfDevice, pf32bit };
enum TBrushStyle { bsSolid, bsClear };

class TFont {
public:
    TFont();
    std::wstring Name;     // typeface; the default is the system's dialog face
    int Height;            // pixels; negative for the character height
    TColor Color = clBlack;
    BYTE Charset = DEFAULT_CHARSET;
    bool Bold = false;

    // Size in points, as the class library's font takes it.
    void SetSize(int points);
    HFONT Handle();        // created on demand, re-created after a change

private:
    UniqueFont handle_;
    std::wstring madeName_;
    int madeHeight_ = 0;
    BYTE madeCharset_ = 0;
    bool madeBold_ = false;
};

class TBrush {
public:
    TBrushStyle Style = bsSolid;
    TColor Color = clWhite;
};

class TBitmap;

// Drawing on a device context that belongs to a bitmap or a window.
class TCanvas {
public:
    TCanvas() = default;
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    HDC Handle() const { return dc_; }
    void SetHandle(HDC dc);  // binds to a DC (or unbinds with nullptr); restores what it selected

    TFont Font;
    TBrush Brush;

    // 8-bit text in the system's ANSI code page.
    void TextOut(int x, int y, const std::string& text);
    void TextOutW(int x, int y, const wchar_t* text);
    // Rows the text takes in the canvas's font (0 without a context).
    int TextHeight(const wchar_t* text);
    // Copies the bitmap unscaled with its top-left corner at (x, y).
    void Draw(int x, int y, TBitmap& bitmap);
    void FillRect(const RECT& r);

private:
    void prepareText();
    HDC dc_ = nullptr;
    HGDIOBJ originalFont_ = nullptr;
};

class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int w) { SetSize(w, height_); }
    void SetHeight(int h) { SetSize(width_, h); }
    // Keeps the pixels of the part both sizes share; new pixels are 0.
    void SetSize(int w, int h);

    TPixelFormat PixelFormat() const { return format_; }
    void SetPixelFormat(TPixelFormat f) { format_ = f; }

    // Row y, top row 0; 32-bit words 0xAARRGGBB. Null for an empty bitmap.
    uint32_t* ScanLine(int y);
    HBITMAP Handle() const { return bitmap_.get(); }
    TCanvas& Canvas();

    // Reads a whole Windows bitmap file of 32 bits per pixel. Raises
    // Exception naming the file and the reason when it cannot.
    void LoadFromFile(const std::wstring& path);

private:
    void selectInto();
    int width_ = 0;
    int height_ = 0;
    TPixelFormat format_ = pfDevice;
    UniqueBitmap bitmap_;
    uint32_t* bits_ = nullptr;
    UniqueDC dc_;
    HGDIOBJ originalBitmap_ = nullptr;
    std::unique_ptr<TCanvas> canvas_;
};

}  // namespace vcl
