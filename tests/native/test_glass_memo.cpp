/*
 * Checks a store that gives back a finished glass picture when the input it was made from comes
 * again. The pixels, size, caption and mode go in with keepInput and the result with keepGlass;
 * until both have run, in that order, sameInput says no. After a yes, restoreGlass copies the kept
 * picture out. madeFor asks the same question without the pixels, and replaceInput swaps the kept
 * pixels while the glass stays. The comparison of pixels, samePixels, is checked on its own first.
 */
#include <doctest/doctest.h>

#include <cstdint>
#include <vector>

#include "glass/GlassMemo.h"

using namespace tarnwell;

namespace {

// The value of a word depends only on its index and the seed. The multiplier is odd, so no two
// words of a picture are equal, and two seeds differ at every place.
std::vector<uint32_t> picture(int width, int rows, uint32_t seed)
{
    std::vector<uint32_t> p(static_cast<size_t>(width) * rows);
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint32_t>(i * 2654435761u) ^ seed;
    return p;
}

}  // namespace

TEST_CASE("samePixels finds a difference in any word")
{
    // Lengths around the four-word step, a difference at every place in turn.
    for (size_t n : {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{5}, size_t{8}, size_t{13}}) {
        CAPTURE(n);
        // For n = 0 there is nothing to compare and the answer must be yes, even though an empty
        // vector's data() may be null.
        const std::vector<uint32_t> a = picture(static_cast<int>(n), 1, 7);
        CHECK(samePixels(a.data(), a.data(), n));
        for (size_t i = 0; i < n; ++i) {
            CAPTURE(i);
            // The lowest and the highest bit, so a comparison that looks at only part of a word is
            // caught.
            for (uint32_t bit : {0x1u, 0x80000000u}) {
                std::vector<uint32_t> b = a;
                b[i] ^= bit;
                CHECK_FALSE(samePixels(a.data(), b.data(), n));
            }
        }
    }
}

TEST_CASE("a kept glass is given back only for the very same input")
{
    const int w = 12, rows = 5;
    const std::vector<uint32_t> copy = picture(w, rows, 1);
    const std::vector<uint32_t> glass = picture(w, rows, 99);
    GlassMemo memo;

    // doctest runs the test case from its top for each subcase, so every one of them starts with
    // an empty memo.
    SUBCASE("nothing kept at first, nor between input and glass")
    {
        CHECK_FALSE(memo.sameInput(copy.data(), w, rows, L"Untitled - Notepad", RenderMode::Realtime));
        memo.keepInput(copy.data(), w, rows, L"Untitled - Notepad", RenderMode::Realtime);
        CHECK_FALSE(memo.sameInput(copy.data(), w, rows, L"Untitled - Notepad", RenderMode::Realtime));
        // A filler that would show any write: a refused restore must leave the target as it was.
        std::vector<uint32_t> into(copy.size(), 0x5A5A5A5Au);
        CHECK_FALSE(memo.restoreGlass(into.data()));
        CHECK(into == std::vector<uint32_t>(copy.size(), 0x5A5A5A5Au));
    }

    // The subcases below start from this complete pair. Input comes before glass, because
    // keepInput parts the memo from any glass it held.
    memo.keepInput(copy.data(), w, rows, L"Untitled - Notepad", RenderMode::Realtime);
    memo.keepGlass(glass.data());

    SUBCASE("the same input finds the glass, which comes back word for word")
    {
        const std::vector<uint32_t> again = copy;  // equal, not the same storage
        CHECK(memo.sameInput(again.data(), w, rows, L"Untitled - Notepad", RenderMode::Realtime));
        std::vector<uint32_t> into(copy.size(), 0);
        CHECK(memo.restoreGlass(into.data()));
        CHECK(into == glass);
    }

    SUBCASE("any change of the input makes the pass anew")
    {
        std::vector<uint32_t> firstPixel = copy, lastPixel = copy;
        firstPixel.front() ^= 0x00000100u;
        lastPixel.back() ^= 0x01000000u;  // even the byte that carries no colour
        // The same seed and 60 words in both shapes make this buffer equal to copy word for word,
        // so only width and rows can tell them apart.
        const std::vector<uint32_t> reshaped = picture(15, 4, 1);  // as many pixels, another shape
        struct Case {
            const char* what;
            const uint32_t* pixels;
            int width, rows;
            const wchar_t* title;
            RenderMode mode;
        };
        // Each row changes one thing against the kept input. The changed sizes that reuse copy are
        // smaller, 48 and 55 of its 60 words, so no comparison can read past its end.
        const Case cases[] = {
            {"first pixel", firstPixel.data(), w, rows, L"Untitled - Notepad", RenderMode::Realtime},
            {"last pixel", lastPixel.data(), w, rows, L"Untitled - Notepad", RenderMode::Realtime},
            {"caption", copy.data(), w, rows, L"Untitled - Notepae", RenderMode::Realtime},
            {"caption shorter", copy.data(), w, rows, L"Untitled - Notepa", RenderMode::Realtime},
            {"caption empty", copy.data(), w, rows, L"", RenderMode::Realtime},
            {"mode", copy.data(), w, rows, L"Untitled - Notepad", RenderMode::Slow},
            {"fewer rows", copy.data(), w, rows - 1, L"Untitled - Notepad", RenderMode::Realtime},
            {"narrower", copy.data(), w - 1, rows, L"Untitled - Notepad", RenderMode::Realtime},
            {"another shape", reshaped.data(), 15, 4, L"Untitled - Notepad", RenderMode::Realtime},
        };
        for (const Case& c : cases) {
            CAPTURE(c.what);
            CHECK_FALSE(memo.sameInput(c.pixels, c.width, c.rows, c.title, c.mode));
        }
        // None of the questions changed what is kept.
        CHECK(memo.sameInput(copy.data(), w, rows, L"Untitled - Notepad", RenderMode::Realtime));
    }

    SUBCASE("the glass kept for a size, caption and mode, whatever its copy; another copy may stand for it")
    {
        const std::vector<uint32_t> other = picture(w, rows, 3);
        CHECK(memo.madeFor(w, rows, L"Untitled - Notepad", RenderMode::Realtime));
        CHECK_FALSE(memo.madeFor(w, rows, L"Untitled - Notepae", RenderMode::Realtime));
        CHECK_FALSE(memo.madeFor(w, rows, L"Untitled - Notepad", RenderMode::Slow));
        CHECK_FALSE(memo.madeFor(w - 1, rows, L"Untitled - Notepad", RenderMode::Realtime));
        // No size is passed, so the new pixels must have the kept width and rows. The glass stays
        // valid, and from here on the old copy no longer matches.
        memo.replaceInput(other.data());
        CHECK(memo.sameInput(other.data(), w, rows, L"Untitled - Notepad", RenderMode::Realtime));
        CHECK_FALSE(memo.sameInput(copy.data(), w, rows, L"Untitled - Notepad", RenderMode::Realtime));
        std::vector<uint32_t> into(copy.size(), 0);
        CHECK(memo.restoreGlass(into.data()));
        CHECK(into == glass);
        memo.forget();
        CHECK_FALSE(memo.madeFor(w, rows, L"Untitled - Notepad", RenderMode::Realtime));
    }

    SUBCASE("a new input replaces the old one, and forget drops it")
    {
        const std::vector<uint32_t> other = picture(w, rows, 2);
        // Replacing the input of a full memo must drop its glass at once, or the old picture would
        // be shown for the new window content. Only the next keepGlass completes the pair again.
        memo.keepInput(other.data(), w, rows, L"Untitled - Notepad", RenderMode::Realtime);
        // The old glass does not belong to the new input.
        CHECK_FALSE(memo.sameInput(other.data(), w, rows, L"Untitled - Notepad", RenderMode::Realtime));
        memo.keepGlass(glass.data());
        CHECK(memo.sameInput(other.data(), w, rows, L"Untitled - Notepad", RenderMode::Realtime));
        CHECK_FALSE(memo.sameInput(copy.data(), w, rows, L"Untitled - Notepad", RenderMode::Realtime));
        // After forget even the input kept last is not recognised, so the glass has to be made
        // anew.
        memo.forget();
        CHECK_FALSE(memo.sameInput(other.data(), w, rows, L"Untitled - Notepad", RenderMode::Realtime));
    }
}
