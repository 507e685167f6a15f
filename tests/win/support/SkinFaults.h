// Bad skin files, read by the real program: one program run per file, the
// file broken in nine ways in turn between decorations of the same Notepad
// (hidden and shown again). Every read that fails shows one error box naming
// the file and what is wrong with it, gives Notepad its caption back and
// leaves no frame window and no GDI or USER object behind; with the file
// right again the next decoration works.
#pragma once

#include <doctest/doctest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/win/support/RunningProgram.h"

namespace reltest {

using namespace tarnwell;

using Bytes = std::vector<uint8_t>;

inline Bytes readFile(const std::wstring& path)
{
    Bytes data;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return data;
    const vcl::UniqueKernelHandle file(f);
    data.resize(GetFileSize(f, nullptr));
    DWORD got = 0;
    if (!data.empty()) ReadFile(f, data.data(), static_cast<DWORD>(data.size()), &got, nullptr);
    return data;
}

inline void writeFile(const std::wstring& path, const Bytes& data)
{
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    REQUIRE(f != INVALID_HANDLE_VALUE);
    const vcl::UniqueKernelHandle file(f);
    DWORD put = 0;
    if (!data.empty()) WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &put, nullptr);
}

inline int32_t readInt(const Bytes& b, size_t at)
{
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

inline Bytes patched(Bytes b, size_t at, int32_t value)
{
    std::memcpy(b.data() + at, &value, 4);
    return b;
}

// Offsets in a bitmap file: the pixel data offset in the file header, the
// width and height in the info header that follows it.
constexpr size_t kPixelOffsetAt = 10, kWidthAt = 18, kHeightAt = 22;

// A complete, valid bitmap of the good file's size with fewer bits a pixel.
inline Bytes withBitsPerPixel(const Bytes& good, uint16_t bits)
{
    const int32_t w = readInt(good, kWidthAt), h = std::abs(readInt(good, kHeightAt));
    const uint32_t palette = bits == 8 ? 256 * 4 : 0;
    const uint32_t stride = (static_cast<uint32_t>(w) * bits / 8 + 3) & ~3u;
    const uint32_t offset = 14 + 40 + palette, size = offset + stride * static_cast<uint32_t>(h);
    Bytes b(size, 0x40);
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); };
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(6, 0);
    put32(kPixelOffsetAt, offset);
    put32(14, 40);
    put32(kWidthAt, static_cast<uint32_t>(w));
    put32(kHeightAt, static_cast<uint32_t>(h));
    put16(26, 1);
    put16(28, bits);
    put32(30, 0);  // BI_RGB
    put32(34, stride * static_cast<uint32_t>(h));
    put32(38, 2835);
    put32(42, 2835);
    put32(46, bits == 8 ? 256 : 0);
    put32(50, 0);
    return b;
}

inline std::wstring systemMessage(DWORD code)
{
    wchar_t buf[512];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buf, 512,
                             nullptr);
    while (n > 0 && (buf[n - 1] == L'\n' || buf[n - 1] == L'\r' || buf[n - 1] == L' ')) --n;
    return std::wstring(buf, n);
}

struct Defect {
    const char* name;
    bool remove;               // the file is not there at all
    Bytes (*make)(const Bytes& good);
    std::wstring reason;       // what the error box must say is wrong
};

inline std::vector<Defect> defects()
{
    return {
        {"missing", true, nullptr, systemMessage(ERROR_FILE_NOT_FOUND)},
        {"empty", false, [](const Bytes&) { return Bytes{}; }, L"the file is empty"},
        {"header cut short", false, [](const Bytes& g) { return Bytes(g.begin(), g.begin() + 30); },
         L"the info header is cut short"},
        {"pixel data cut short", false,
         [](const Bytes& g) { return Bytes(g.begin(), g.end() - static_cast<long>((g.size() - 200) / 2)); },
         L"pixel data cut short"},
        {"8-bit", false, [](const Bytes& g) { return withBitsPerPixel(g, 8); }, L"8 bits per pixel; skins need 32"},
        {"24-bit", false, [](const Bytes& g) { return withBitsPerPixel(g, 24); }, L"24 bits per pixel; skins need 32"},
        {"zero size", false, [](const Bytes& g) { return patched(patched(g, kWidthAt, 0), kHeightAt, 0); },
         L"zero width or height"},
        {"huge size", false,
         [](const Bytes& g) { return patched(patched(g, kWidthAt, 100000), kHeightAt, 100000); },
         L"image too large (100000 x 100000)"},
        {"pixel offset past the end", false,
         [](const Bytes& g) { return patched(g, kPixelOffsetAt, static_cast<int32_t>(g.size()) + 100); },
         L"pixel data offset past the end of the file"},
    };
}

inline std::string narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

struct SkinRun {
    std::wstring file;  // e.g. "Top.tmg"
    std::wstring path;  // in the run's working folder
    Bytes good;
    Program program;
    HWND notepad = nullptr;
    Notepads notepads;  // last: the Notepads that came up are ended before the program closes

    explicit SkinRun(const std::wstring& name)
        : file(name),
          path(workingFolder(L"tarnwell-skins") + L"\\LIB\\" + name),
          good(readFile(programFolder() + L"LIB\\" + name)),
          program(scratchFolderPath())
    {
        REQUIRE(good.size() > 200);
        REQUIRE_MESSAGE(program.control != nullptr, program.launchFault);
    }
    ~SkinRun()
    {
        if (notepad) killProcess(processOf(notepad));
    }
    static std::wstring scratchFolderPath()
    {
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        return std::wstring(tmp) + L"tarnwell-skins";
    }

    void breakFile(const Defect& d)
    {
        if (d.remove) {
            DeleteFileW(path.c_str());
        } else {
            writeFile(path, d.make(good));
        }
    }
    void mendFile() { writeFile(path, good); }

    // Waits for the error box and checks what it says; closes it. One read
    // that fails is one box: no second one comes after it.
    void expectErrorBox(const Defect& d, bool checkNotepadGoesOn)
    {
        HWND box = nullptr;
        REQUIRE(waitFor([&] { return (box = program.errorBox()) != nullptr; }, 10000));
        checkBoxText(box, d);
        if (checkNotepadGoesOn) {
            // The box stands inside the report of Notepad's window being
            // shown; Notepad waits for that report only a bounded time, then
            // goes on taking input while the box is still up.
            HWND edit = FindWindowExW(notepad, nullptr, L"Edit", nullptr);
            REQUIRE(edit != nullptr);
            PostMessageW(edit, WM_CHAR, L'x', 1);
            CHECK(waitFor(
                [&] {
                    DWORD_PTR length = 0;
                    return SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 200, &length) &&
                           length == 1;
                },
                8000));
            CHECK(IsWindowVisible(box));
        }
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        // Gone, not only hidden: its window would count as a USER object.
        const DWORD pid = program.process.id();
        REQUIRE(waitFor([&] { return wintest::topLevelWindows("#32770", pid).empty(); }, 5000));
        wintest::pump(500);
        HWND another = program.errorBox();
        CHECK_MESSAGE(another == nullptr, "a second box: " << narrow(another ? wintest::messageBoxText(another) : L""));
        if (another) PostMessageW(another, WM_COMMAND, IDOK, 0);
    }
    void checkBoxText(HWND box, const Defect& d)
    {
        const std::wstring text = wintest::messageBoxText(box);
        CAPTURE(narrow(text));
        CHECK(text.find(L"\"LIB\\" + file + L"\"") != std::wstring::npos);
        CHECK(text.find(d.reason) != std::wstring::npos);
    }

    // Hides Notepad and shows it again: the program decorates it anew.
    void showAgain()
    {
        ShowWindowAsync(notepad, SW_HIDE);
        REQUIRE(waitFor([&] { return !IsWindowVisible(notepad); }, 5000));
        ShowWindowAsync(notepad, SW_SHOW);
        REQUIRE(waitFor([&] { return IsWindowVisible(notepad) != FALSE; }, 5000));
    }
};

// One program run for one skin file read while a window is decorated: the
// nine defects in turn, each between two decorations of the same Notepad,
// then the file mended.
inline void checkBadSkinFile(const wchar_t* name)
{
    const std::vector<Defect> all = defects();
    CAPTURE(narrow(name));
    SkinRun run(name);
    Program& program = run.program;
    long gdi = 0, user = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const Defect& d = all[i];
        CAPTURE(d.name);
        run.breakFile(d);
        if (i == 0) {
            run.notepads.know();
            program.start();
            run.notepad = run.notepads.newWindow();
            REQUIRE(run.notepad != nullptr);
        } else {
            run.showAgain();
        }
        run.expectErrorBox(d, i == 0);
        RECT box;
        CHECK_FALSE(wintest::windowRegionBox(run.notepad, box));
        CHECK(program.frameWindows().empty());
        if (i == 0) {
            // The first box brings the system's lazily made objects in.
            gdi = program.gdiObjects();
            user = program.userObjects();
        } else {
            CHECK(program.gdiObjects() == gdi);
            CHECK(program.userObjects() == user);
        }
    }
    run.mendFile();
    run.showAgain();
    CHECK_MESSAGE(program.framed(run.notepad, 10000), program.whyNotFramed(run.notepad));
    CHECK(waitFor([&] { return program.caption() == "Vellumar : Windows 1"; }, 5000));
    CHECK(program.errorBox() == nullptr);
    CHECK(program.running());
}

// Restore.tmg is read only when the maximise button maximises the window.
inline void checkBadRestoreSprite()
{
    const std::vector<Defect> all = defects();
    SkinRun run(L"Restore.tmg");
    Program& program = run.program;
    run.notepads.know();
    program.start();
    run.notepad = run.notepads.newWindow();
    REQUIRE(run.notepad != nullptr);
    wintest::placeWindow(run.notepad, {60, 120, 480, 320});
    REQUIRE(program.framed(run.notepad, 10000));

    // One maximise with the file broken: the window is maximised before the
    // sprite is read, the box names the file, the frame stays around the
    // window; restored from outside, the frame follows.
    auto maximiseWith = [&](const Defect& d) {
        run.breakFile(d);
        // At a person's pace: the button acts only on a window that answers
        // within a second, and Notepad is busy for a moment after a restore.
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(run.notepad, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
        wintest::pump(200);
        HWND top = program.edgeWindow(run.notepad, EdgeTop);
        REQUIRE(top != nullptr);
        clickCaptionButton(top, ButtonMaximise);
        run.expectErrorBox(d, false);
        CHECK(IsZoomed(run.notepad));
        CHECK_MESSAGE(program.framed(run.notepad, 10000), program.whyNotFramed(run.notepad));
        ShowWindowAsync(run.notepad, SW_RESTORE);
        CHECK(waitFor([&] { return !IsZoomed(run.notepad) && program.whyNotFramed(run.notepad).empty(); }, 10000));
    };
    // Error boxes over a live frame bring a bounded number of the system's
    // objects into being under Wine (some 20 GDI objects; how many depends on
    // what ran before in the session), not all at the first box, and a set of
    // them sometimes only rounds later. So the nine defects are gone through
    // once, then counted through twice more: what a failed read left behind
    // would grow the counts by at least one object a failure.
    for (const Defect& d : all) {
        CAPTURE(d.name);
        maximiseWith(d);
    }
    const long gdi = program.gdiObjects(), user = program.userObjects();
    for (int round = 0; round < 2; ++round)
        for (const Defect& d : all) {
            CAPTURE(d.name);
            maximiseWith(d);
        }
    const long failures = 2 * static_cast<long>(all.size());
    CHECK_MESSAGE(program.gdiObjects() - gdi < failures, "GDI objects " << gdi << " -> " << program.gdiObjects());
    CHECK_MESSAGE(program.userObjects() - user < failures,
                  "USER objects " << user << " -> " << program.userObjects());
    run.mendFile();
    clickCaptionButton(program.edgeWindow(run.notepad, EdgeTop), ButtonMaximise);
    CHECK(waitFor([&] { return IsZoomed(run.notepad) != FALSE; }, 5000));
    wintest::pump(300);
    CHECK(program.errorBox() == nullptr);
    CHECK(program.running());
}

}  // namespace reltest
