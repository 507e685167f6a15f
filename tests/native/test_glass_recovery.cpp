#include <doctest/doctest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "glass/Blur.h"
#include "glass/GlassRecovery.h"

using namespace tarnwell;

namespace {

int channelOf(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// The largest difference of the three colour channels.
int channelDistance(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) most = std::max(most, std::abs(channelOf(a, shift) - channelOf(b, shift)));
    return most;
}

// A premultiplied cover of one colour at alpha.
uint32_t coverOf(uint32_t rgb, uint32_t alpha)
{
    uint32_t out = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8) out |= ((channelOf(rgb, shift) * alpha + 127) / 255) << shift;
    return out;
}

// How far a recovered channel may lie from the truth: half a level of the
// screen's rounding, divided by B's share of the pixel, and one for the
// rounding of the result.
int recoveryBound(uint32_t glassOpacity, uint32_t cover)
{
    const double share = (255.0 - (cover >> 24)) * (255.0 - glassOpacity) / 65025.0;
    return static_cast<int>(0.5 / share) + 1;
}

// A small deterministic pseudo-random stream.
struct Stream {
    uint32_t state;
    uint32_t next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

}  // namespace

TEST_CASE("a pixel of known glass, opacity and cover gives back what lies behind it")
{
    struct Case {
        const char* name;
        uint32_t glassOpacity;
        uint32_t cover;
    };
    const Case cases[] = {
        {"the active glass, nothing above it", 217, 0},
        {"the inactive glass", 150, 0},
        {"the active glass under the title band of the top edge", 217, coverOf(0xE6EFF9, 117)},
        {"the inactive glass under the band at the inactive edges' opacity", 150, coverOf(0xE6EFF9, 84)},
        {"no glass: the screen is the background", 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        REQUIRE(recoverable(c.glassOpacity, c.cover));
        const int bound = recoveryBound(c.glassOpacity, c.cover);
        Stream random{12345};
        int worst = 0;
        for (int i = 0; i < 4000; ++i) {
            const uint32_t behind = random.next() & 0xFFFFFF, glass = random.next() & 0xFFFFFF;
            const uint32_t screen = shownPixel(behind, glass, c.glassOpacity, c.cover);
            const uint32_t back = recoverBehind(screen | 0xFF000000u, glass, c.glassOpacity, c.cover);
            CHECK((back >> 24) == 0u);
            worst = std::max(worst, channelDistance(back, behind));
        }
        CAPTURE(worst);
        CHECK(worst <= bound);
    }
}

TEST_CASE("the screen pixel of a glass over a background rounds each channel")
{
    struct Case {
        const char* name;
        uint32_t behind, glass, opacity, cover, expected;
    };
    const Case cases[] = {
        {"full opacity shows the glass", 0x00C800, 0x102030, 255, 0, 0x102030},
        {"no opacity shows the background", 0x00C800, 0x102030, 0, 0, 0x00C800},
        // 217 * 255 / 255 + 38 * 0 / 255 = 217; 217 * 0 + 38 * 200 / 255 = 29.8.
        {"the active opacity", 0x00C800, 0xFF0000, 217, 0, 0xD91E00},
        {"an opaque cover hides both", 0x00C800, 0xFF0000, 217, 0xFF405060, 0x405060},
        // Half a cover of white: 128 + 127 * (217 * 255 + 38 * 0) / 65025 = 128 + 108.07.
        {"a half cover over the glass", 0x000000, 0xFFFFFF, 217, 0x80808080, 0xECECEC},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(shownPixel(c.behind, c.glass, c.opacity, c.cover) == c.expected);
    }
}

TEST_CASE("a pixel under an opaque part tells nothing of what lies behind it")
{
    struct Case {
        const char* name;
        uint32_t glassOpacity, cover;
        bool readable;
    };
    const Case cases[] = {
        {"glass at full opacity", 255, 0, false},
        {"an opaque cover", 150, 0xFF000000, false},
        {"the solid glass at the ends of the top edge (alpha 0.81)", 217, coverOf(0x88A8CC, 207), false},
        {"a caption button's face", 217, coverOf(0xFFFFFF, 240), false},
        {"the title band (alpha 0.46)", 217, coverOf(0xE6EFF9, 117), true},
        {"bare glass", 217, 0, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(recoverable(c.glassOpacity, c.cover) == c.readable);
        if (!c.readable) CHECK(recoverBehind(0xAB123456, 0x00FFFFFF, c.glassOpacity, c.cover) == 0x00123456u);
    }
}

TEST_CASE("pre-compensated glass makes the screen show the intended glass")
{
    SUBCASE("within rounding wherever nothing is clamped")
    {
        Stream random{777};
        int checked = 0;
        for (int i = 0; i < 4000; ++i) {
            const uint32_t behind = random.next() & 0xFFFFFF;
            // An intended glass near the background, as a blur of it is.
            uint32_t intended = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const int v = channelOf(behind, shift) + static_cast<int>(random.next() % 31) - 15;
                intended |= static_cast<uint32_t>(std::min(std::max(v, 0), 255)) << shift;
            }
            for (uint32_t look : {255u, 150u}) {
                const uint32_t opacity = look == 255 ? 217 : 150;
                const uint32_t glass = precompensate(intended, behind, look, opacity);
                // What the look would show: the intended glass at the look's opacity over the background.
                const uint32_t wanted = shownPixel(behind, intended, look, 0);
                bool clamped = false;
                for (int shift = 0; shift < 24; shift += 8)
                    clamped = clamped || channelOf(glass, shift) == 0 || channelOf(glass, shift) == 255;
                if (clamped) continue;
                ++checked;
                CHECK(channelDistance(shownPixel(behind, glass, opacity, 0), wanted) <= 1);
            }
        }
        CHECK(checked > 6000);
    }
    SUBCASE("at the look's own opacity the glass is the intended one")
    {
        CHECK(precompensate(0x123456, 0xABCDEF, 150, 150) == 0x123456u);
        CHECK(precompensate(0xFF123456, 0xABCDEF, 217, 0) == 0x123456u);
    }
    SUBCASE("clamped to 0 and 255")
    {
        struct Case {
            const char* name;
            uint32_t intended, behind, expected;
        };
        const Case cases[] = {
            // (255 * 255 - 38 * 0) / 217 = 299.7: white glow over black.
            {"white over black", 0xFFFFFF, 0x000000, 0xFFFFFF},
            // (255 * 0 - 38 * 255) / 217 < 0: black text over white.
            {"black over white", 0x000000, 0xFFFFFF, 0x000000},
            // (255 * 100 - 38 * 200) / 217 = 82.49; (255 * 100 - 38 * 0) / 217 = 117.51.
            {"each channel on its own", 0x646464, 0xC80000, 0x527676},
        };
        for (const Case& c : cases) {
            CAPTURE(c.name);
            CHECK(precompensate(c.intended, c.behind, 255, 217) == c.expected);
        }
    }
}

namespace {

// A title area of a frame on a simulated screen: the screen composes exactly
// as shownPixel says, from a background and whatever glass the panel shows.
struct Area {
    static constexpr int kWidth = 24, kRows = 8, kGlassRows = 7;
    std::vector<uint32_t> background = std::vector<uint32_t>(kWidth * kRows);
    std::vector<uint32_t> onPanel = std::vector<uint32_t>(kWidth * kGlassRows, 0x808080);  // what the panel shows
    GlassRecovery recovery;

    Area() { recovery.resize(kWidth, kRows, kGlassRows); }

    std::vector<uint32_t> screen(uint32_t opacity) const
    {
        std::vector<uint32_t> s(background.size());
        for (int y = 0, i = 0; y < kRows; ++y)
            for (int x = 0; x < kWidth; ++x, ++i)
                s[i] = shownPixel(background[i], y < kGlassRows ? onPanel[i] : 0, y < kGlassRows ? opacity : 0,
                                  recovery.cover()[i]) |
                       0xFF000000u;
        return s;
    }

    // One pass as the frame makes it: recover, intend a glass (here each row
    // of the background, lightened), pre-compensate and show it.
    std::vector<uint32_t> pass(uint32_t opacity)
    {
        const std::vector<uint32_t> copy = screen(opacity);
        std::vector<uint32_t> behind(copy.size()), bitmap(copy.size()), panel(kWidth * kGlassRows);
        recovery.recover(copy.data(), behind.data());
        for (size_t i = 0; i < bitmap.size(); ++i) bitmap[i] = (behind[i] >> 1 & 0x7F7F7F) + 0x404040;
        recovery.compensate(bitmap.data(), behind.data(), 255, opacity, panel.data());
        recovery.shown(panel.data(), opacity, behind.data());
        onPanel = panel;
        return behind;
    }
};

}  // namespace

TEST_CASE("a title area recovered pass after pass")
{
    Area area;
    for (int y = 0, i = 0; y < Area::kRows; ++y)
        for (int x = 0; x < Area::kWidth; ++x, ++i)
            area.background[i] = static_cast<uint32_t>((x * 10) << 16 | (y * 30) << 8 | ((x * y * 7) & 0xFF));
    // The top edge's band over the first rows, an opaque button at the right.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < Area::kWidth; ++x)
            area.recovery.cover()[y * Area::kWidth + x] = coverOf(0xE6EFF9, x >= 18 ? 255 : 117);

    SUBCASE("the glass the panel shows is unknown at first: the copy is taken as it is, once")
    {
        const std::vector<uint32_t> first = area.pass(217);
        const std::vector<uint32_t> copy = [&] {
            Area blank;
            blank.background = area.background;
            blank.recovery.cover() = area.recovery.cover();
            blank.onPanel = std::vector<uint32_t>(Area::kWidth * Area::kGlassRows, 0x808080);
            return blank.screen(217);
        }();
        for (size_t i = 0; i < first.size(); ++i) CHECK(first[i] == (copy[i] & 0xFFFFFF));
    }

    SUBCASE("from the second pass the background comes back, and the screen holds still")
    {
        area.pass(217);
        const std::vector<uint32_t> second = area.pass(217);
        for (int y = 0, i = 0; y < Area::kRows; ++y)
            for (int x = 0; x < Area::kWidth; ++x, ++i) {
                CAPTURE(x);
                CAPTURE(y);
                // Under the button: the nearest recovered pixel of its row.
                const int from = y < 3 && x >= 18 ? y * Area::kWidth + 17 : i;
                CHECK(channelDistance(second[i], area.background[from]) <= recoveryBound(217, area.recovery.cover()[from]));
            }
        // The glass made from it, shown: the next copy is what was predicted.
        CHECK(area.recovery.compare(area.screen(217).data()) == GlassRecovery::Seen::Newest);
    }

    SUBCASE("a copy taken before the newest glass is drawn is solved with the glass before")
    {
        area.pass(217);
        area.pass(217);
        // A third glass, far from the second, is painted over the same background.
        const std::vector<uint32_t> lagging = area.screen(217);
        std::vector<uint32_t> behind(lagging.size()), bitmap(lagging.size(), 0x000000), panel(area.onPanel.size());
        area.recovery.recover(lagging.data(), behind.data());
        area.recovery.compensate(bitmap.data(), behind.data(), 255, 217, panel.data());
        area.recovery.shown(panel.data(), 217, behind.data());
        // The compositor has drawn it over the left half only.
        for (int y = 0; y < Area::kGlassRows; ++y)
            for (int x = 0; x < Area::kWidth / 2; ++x) area.onPanel[y * Area::kWidth + x] = panel[y * Area::kWidth + x];
        std::vector<uint32_t> again(lagging.size());
        area.recovery.recover(area.screen(217).data(), again.data());
        for (int y = 0, i = 0; y < Area::kRows; ++y)
            for (int x = 0; x < Area::kWidth; ++x, ++i) {
                CAPTURE(x);
                CAPTURE(y);
                const int from = y < 3 && x >= 18 ? y * Area::kWidth + 17 : i;
                CHECK(channelDistance(again[i], area.background[from]) <= recoveryBound(217, area.recovery.cover()[from]));
            }
    }

    SUBCASE("the comparison tells the newest glass, the one before, and a change")
    {
        area.pass(217);
        area.pass(217);
        const std::vector<uint32_t> second = area.screen(217);
        area.pass(217);  // the same background: a glass within rounding of the last
        CHECK(area.recovery.compare(area.screen(217).data()) == GlassRecovery::Seen::Newest);
        // A glass far from it shown, the screen still with the one before.
        std::vector<uint32_t> behind(second.size()), bitmap(second.size(), 0xFFFFFF), panel(area.onPanel.size());
        area.recovery.recover(area.screen(217).data(), behind.data());
        area.recovery.compensate(bitmap.data(), behind.data(), 255, 217, panel.data());
        const std::vector<uint32_t> stillShown = area.screen(217);
        area.recovery.shown(panel.data(), 217, behind.data());
        CHECK(area.recovery.compare(stillShown.data()) == GlassRecovery::Seen::Earlier);
        area.onPanel = panel;
        CHECK(area.recovery.compare(area.screen(217).data()) == GlassRecovery::Seen::Newest);
        // One pixel of the background changed enough to show through the glass.
        area.background[4 * Area::kWidth + 5] ^= 0x400000;
        CHECK(area.recovery.compare(area.screen(217).data()) == GlassRecovery::Seen::Changed);
        // Under the opaque button it cannot show, and changes nothing.
        area.background[4 * Area::kWidth + 5] ^= 0x400000;
        area.background[1 * Area::kWidth + 20] ^= 0xFFFFFF;
        CHECK(area.recovery.compare(area.screen(217).data()) == GlassRecovery::Seen::Newest);
    }
}

TEST_CASE("pixels that cannot be recovered take their neighbours' values")
{
    GlassRecovery r;
    const int w = 6, rows = 4;
    r.resize(w, rows, rows);
    // Glass known (all grey at the inactive opacity), background a different grey per pixel.
    std::vector<uint32_t> panel(w * rows, 0x808080), background(w * rows), copy(w * rows), behind(w * rows);
    for (int i = 0; i < w * rows; ++i) background[i] = static_cast<uint32_t>(i * 10) * 0x010101u;
    r.shown(panel.data(), 150, background.data());
    auto at = [&](int x, int y) { return y * w + x; };
    // Hidden: columns 1-2 of row 0 (a window above), all of row 2 (the target), the whole of row 3 but column 5.
    for (int x = 1; x <= 2; ++x) r.hidden()[at(x, 0)] = 1;
    for (int x = 0; x < w; ++x) r.hidden()[at(x, 2)] = 1;
    for (int x = 0; x < 5; ++x) r.hidden()[at(x, 3)] = 1;
    for (int i = 0; i < w * rows; ++i) copy[i] = shownPixel(background[i], panel[i], 150, 0);
    r.recover(copy.data(), behind.data());
    struct Case {
        const char* name;
        int x, y, fromX, fromY;
    };
    const Case cases[] = {
        {"a run in a row, its left part from the left", 1, 0, 0, 0},
        {"a run in a row, its right part from the right", 2, 0, 3, 0},
        {"a recovered pixel is itself", 4, 1, 4, 1},
        {"a row with nothing recovered: the row above", 3, 2, 3, 1},
        {"a row's end from its only recovered pixel", 0, 3, 5, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(channelDistance(behind[at(c.x, c.y)], background[at(c.fromX, c.fromY)]) <= recoveryBound(150, 0));
    }

    SUBCASE("nothing recovered anywhere: the background last recovered")
    {
        for (uint8_t& h : r.hidden()) h = 1;
        std::vector<uint32_t> none(w * rows, 0x5A5A5A);
        r.recover(copy.data(), none.data());
        CHECK(none == background);
    }
    SUBCASE("a new size forgets the glass: the copy is taken as it is")
    {
        r.resize(w, rows + 1, rows);
        std::vector<uint32_t> bigger(w * (rows + 1), 0xFF010203), out(w * (rows + 1));
        r.recover(bigger.data(), out.data());
        CHECK(out == std::vector<uint32_t>(w * (rows + 1), 0x010203));
        CHECK(r.compare(bigger.data()) == GlassRecovery::Seen::Changed);
    }
}

TEST_CASE("the rows of the copy below the panel are taken as they are, and fill the hidden rows above them")
{
    GlassRecovery r;
    const int w = 3, rows = 3, glassRows = 2;
    r.resize(w, rows, glassRows);
    std::vector<uint32_t> panel(w * glassRows, 0x808080), background(w * rows, 0x102030), copy(w * rows);
    r.shown(panel.data(), 217, background.data());
    // The target stands over the panel's last row and the row below it.
    for (int i = w; i < w * rows; ++i) r.hidden()[i] = 1;
    for (int i = 0; i < w * rows; ++i) copy[i] = shownPixel(background[i], i < w * glassRows ? panel[i] : 0, 217, 0);
    copy[2 * w + 1] = 0xFF00FF00u;  // the target's own pixel below the panel
    std::vector<uint32_t> behind(w * rows);
    r.recover(copy.data(), behind.data());
    CHECK(behind[2 * w + 1] == 0x0000FF00u);
    CHECK(behind[2 * w] == (copy[2 * w] & 0xFFFFFF));
    // The hidden row of the panel: its nearer neighbour, the row above.
    CHECK(channelDistance(behind[w + 1], 0x102030) <= recoveryBound(217, 0));
}

TEST_CASE("a title area that moves carries the background last recovered to the same screen points")
{
    GlassRecovery r;
    const int w = 5, rows = 3;
    r.resize(w, rows, rows - 1);
    std::vector<uint32_t> panel(w * (rows - 1), 0x808080), background(w * rows);
    for (int i = 0; i < w * rows; ++i) background[i] = static_cast<uint32_t>(i);
    std::vector<uint32_t> carried(8 * 4, 0x5A5A5A);
    CHECK_FALSE(r.carry(1, 0, w, rows, rows - 1, carried.data()));  // nothing recovered yet
    CHECK(carried[0] == 0x5A5A5Au);
    r.shown(panel.data(), 217, background.data());

    // Moved one column right and one row down, and grown to 8 x 4.
    REQUIRE(r.carry(1, 1, 8, 4, 3, carried.data()));
    auto old = [&](int x, int y) { return background[static_cast<size_t>(y) * w + x]; };
    struct Case {
        const char* name;
        int x, y, fromX, fromY;
    };
    const Case cases[] = {
        {"a point the old glass rows covered", 0, 0, 1, 1},
        {"right of the old area: its last column", 6, 0, 4, 1},
        // The window's top below the old panel hid what lies behind: the
        // nearest glass row, not the window's own top (a drag down turned
        // the glass pale from below).
        {"a point of the old row below the panel", 3, 1, 4, 1},
        {"below the old area", 2, 2, 3, 1},
        {"the row below the new panel: the row below the old one", 2, 3, 3, 2},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        CHECK(carried[static_cast<size_t>(c.y) * 8 + c.x] == old(c.fromX, c.fromY));
    }
    // The new size taken, the glass forgotten: it was shown elsewhere.
    CHECK(r.width() == 8);
    CHECK(r.rows() == 4);
    std::vector<uint32_t> copy(8 * 4, 0xFF0A0B0C), out(8 * 4);
    r.recover(copy.data(), out.data());
    CHECK(out[0] == 0x0A0B0Cu);
}

TEST_CASE("pixels no background explains: a few keep nothing from settling, a band is solved again")
{
    GlassRecovery r;
    const int w = 160, rows = 16;
    r.resize(w, rows, rows);
    std::vector<uint32_t> panel(w * rows, 0x808080), background(w * rows, 0x304050), copy(w * rows), behind(w * rows);
    r.shown(panel.data(), 217, background.data());
    for (int i = 0; i < w * rows; ++i) copy[i] = shownPixel(background[i], panel[i], 217, 0);
    // Darker than the glass alone can show: something the frame does not know of stands there.
    for (int i : {5, 700, 1900}) copy[i] = 0x000000;
    r.recover(copy.data(), behind.data());
    r.shown(panel.data(), 217, behind.data());
    CHECK(r.compare(copy.data()) == GlassRecovery::Seen::Newest);

    // A band solved with a glass the screen did not show: clamped, and
    // wrong. The glass made from it, once on the screen, must not count as
    // shown over the background it was made from.
    std::vector<uint32_t> lagging = copy;
    for (int i = 3 * w; i < 4 * w; ++i) lagging[i] = 0x000000;
    r.recover(lagging.data(), behind.data());
    const std::vector<uint32_t> madeFrom = behind;
    const std::vector<uint32_t> darker(w * rows, 0x707070);
    r.shown(darker.data(), 217, madeFrom.data());
    std::vector<uint32_t> screen(w * rows);
    for (int i = 0; i < w * rows; ++i) screen[i] = shownPixel(background[i], darker[i], 217, 0);
    CHECK(r.compare(screen.data()) == GlassRecovery::Seen::Changed);
    // Solved again from that screen, the band comes back.
    r.recover(screen.data(), behind.data());
    CHECK(channelDistance(behind[3 * w + 10], background[3 * w + 10]) <= recoveryBound(217, 0));
}

TEST_CASE("after a new glass a changed copy is solved once the screen holds still, or after a bound")
{
    GlassRecovery r;
    const int w = 8, rows = 2;
    r.resize(w, rows, rows);
    std::vector<uint32_t> panel(w * rows, 0x808080), background(w * rows, 0x304050);
    std::vector<uint32_t> a(w * rows, 0x101010), b(w * rows, 0x202020);

    // Nothing shown yet: nothing to wait for.
    CHECK(r.readyToSolve(b.data()));

    r.shown(panel.data(), 217, background.data());
    CHECK_FALSE(r.readyToSolve(a.data()));  // the compositor may be drawing
    CHECK(r.readyToSolve(a.data()));        // held still since the last look

    r.shown(panel.data(), 217, background.data());
    // A background that keeps changing is still followed.
    int waited = 0;
    for (int k = 0; k < 10; ++k)
        if (!r.readyToSolve(k % 2 ? a.data() : b.data())) ++waited;
        else break;
    CHECK(waited == GlassRecovery::kWaitLooks);

    // Seen on the screen: a change is solved at once.
    r.shown(panel.data(), 217, background.data());
    r.confirmed();
    CHECK(r.readyToSolve(b.data()));
}

TEST_CASE("a few pixels off by the screen's rounding keep a still glass; a patch changed behind does not")
{
    GlassRecovery r;
    const int w = 160, rows = 16;
    r.resize(w, rows, rows);
    std::vector<uint32_t> panel(w * rows), background(w * rows);
    for (int i = 0; i < w * rows; ++i) {
        panel[i] = 0x909aa4 + static_cast<uint32_t>(i % 7);
        background[i] = static_cast<uint32_t>((i * 37) & 0xFF) << 8 | 0x400000;
    }
    r.shown(panel.data(), 217, background.data());
    std::vector<uint32_t> copy(w * rows);
    for (int i = 0; i < w * rows; ++i) copy[i] = shownPixel(background[i], panel[i], 217, 0);

    // The rounded corners and the glow's rim, where the compositor's
    // rounding and the model's part by a few levels.
    std::vector<uint32_t> rounded = copy;
    for (int i : {3 * w + 2, 4 * w + 5, 9 * w + 80, 12 * w + 151}) rounded[i] += 0x000006;
    CHECK(r.compare(rounded.data()) == GlassRecovery::Seen::Newest);

    // An icon-sized patch behind the glass changed colour.
    std::vector<uint32_t> patched = copy;
    for (int y = 4; y < 12; ++y)
        for (int x = 40; x < 48; ++x) patched[y * w + x] = shownPixel(0xE0E0E0, panel[y * w + x], 217, 0);
    CHECK(r.compare(patched.data()) == GlassRecovery::Seen::Changed);
}

namespace {

// A frame's looks at a title area w x rows (glassRows under the panel), as
// the frame makes them: the memo keeps a copy equal to the one the glass was
// made or confirmed at; a copy that shows a glass already made keeps it; the
// rest is solved once ready, blurred into the intended glass (two blurs of
// the background, bitmap row k shown at panel row k + 1), pre-compensated and
// shown. The screen is given by the test, from what the panel shows.
struct FrameLooks {
    int w, rows, glassRows;
    uint32_t opacity = 217;
    GlassRecovery r;
    std::vector<uint32_t> onPanel, recovered, madeAt;
    int made = 0, keptInARow = 0, clamped = 0;

    FrameLooks(int width, int rowCount, int glassRowCount)
        : w(width), rows(rowCount), glassRows(glassRowCount), onPanel(static_cast<size_t>(width) * glassRowCount, 0x808080)
    {
        r.resize(w, rows, glassRows);
    }

    // The screen over background: the glass the panel shows over it, the
    // row below the panel as it is.
    std::vector<uint32_t> screenOver(const std::vector<uint32_t>& background) const
    {
        std::vector<uint32_t> s(background.size());
        for (int y = 0, i = 0; y < rows; ++y)
            for (int x = 0; x < w; ++x, ++i)
                s[i] = (y < glassRows ? shownPixel(background[i], onPanel[i], opacity, 0) : background[i]) | 0xFF000000u;
        return s;
    }

    void look(const std::vector<uint32_t>& copy)
    {
        if (copy == madeAt) {
            ++keptInARow;
            return;
        }
        const GlassRecovery::Seen seen = r.compare(copy.data());
        if (seen != GlassRecovery::Seen::Changed) {
            if (seen == GlassRecovery::Seen::Newest) {
                r.confirmed();
                madeAt = copy;
            }
            ++keptInARow;
            return;
        }
        keptInARow = 0;
        if (!r.readyToSolve(copy.data())) return;
        std::vector<uint32_t> behind(static_cast<size_t>(w) * rows), panel(static_cast<size_t>(w) * glassRows);
        r.recover(copy.data(), behind.data());
        std::vector<uint32_t> bitmap = behind;
        std::vector<uint32_t*> bitmapRows(rows);
        for (int y = 0; y < rows; ++y) bitmapRows[y] = bitmap.data() + static_cast<size_t>(y) * w;
        for (int blur = 0; blur < 2; ++blur) blurRegion(bitmapRows.data(), 0, 0, w, glassRows, nullptr);
        r.compensate(bitmap.data(), behind.data(), 255, opacity, panel.data());
        r.shown(panel.data(), opacity, behind.data());
        onPanel = panel;
        madeAt = copy;
        recovered = behind;
        ++made;
        clamped = 0;
        for (int y = 1, i = w; y < glassRows; ++y)
            for (int x = 0; x < w; ++x, ++i)
                for (int shift = 0; shift < 24; shift += 8)
                    if (channelOf(panel[i], shift) == 0 || channelOf(panel[i], shift) == 255) ++clamped;
    }
};

}  // namespace

TEST_CASE("under a layer the frame does not know of the glass neither runs away nor keeps changing")
{
    // Every look as the frame makes it, on a screen that lays a layer of
    // colour over the middle of the glass at the given opacity: a window drawn
    // over the panel though the z-order lists it below, or a shadow. The
    // glass intended is the background itself (a blur of a plain background),
    // the case where the solving feeds back the most.
    struct Case {
        const char* name;
        uint32_t layerOpacity, layerColour;
    };
    const Case cases[] = {
        {"a faint light layer", 40, 0xFFFFFF},
        {"a shadow: half a dark layer", 128, 0x000000},
        {"an opaque window", 255, 0x14B43C},
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        const int w = 64, rows = 9, glassRows = 8, layerFrom = 16, layerTo = 48;
        const uint32_t opacity = 217;
        std::vector<uint32_t> background(w * rows);
        for (int i = 0; i < w * rows; ++i) background[i] = 0x506070 + static_cast<uint32_t>((i % w) / 8) * 0x040302;
        const uint32_t layer = coverOf(c.layerColour, c.layerOpacity);
        FrameLooks frame(w, rows, glassRows);
        auto screen = [&] {
            std::vector<uint32_t> s = frame.screenOver(background);
            for (int y = 0, i = 0; y < rows; ++y)
                for (int x = 0; x < w; ++x, ++i)
                    if (x >= layerFrom && x < layerTo) s[i] = shownPixel(s[i], 0, 0, layer) | 0xFF000000u;
            return s;
        };
        for (int look = 0; look < 60; ++look) frame.look(screen());
        const int made = frame.made, keptInARow = frame.keptInARow, clamped = frame.clamped;
        const std::vector<uint32_t>& recovered = frame.recovered;
        CAPTURE(made);
        // Settled: the last looks all kept the glass, which is made from
        // backgrounds the screen bears out, not clamped to black or white.
        CHECK(keptInARow >= 20);
        CHECK(clamped == 0);
        // Away from the layer, what lies behind comes back as ever.
        for (int y = 0; y < glassRows; ++y)
            for (int x : {0, 5, 11, 52, 58, 63}) {
                CAPTURE(x);
                CAPTURE(y);
                CHECK(channelDistance(recovered[y * w + x], background[y * w + x]) <= recoveryBound(opacity, 0));
            }
    }
}

TEST_CASE("a change behind a glass the screen has shown is followed, one that turns back too")
{
    // Desktops of one colour one after another. Right after a new glass the
    // copy answers that glass; once a copy has shown it, a copy that moves is
    // a change behind, even one that moves back the way the last change came
    // (a window behind the title closed again, the colour before back): that
    // moves every channel part of the way back, as a layer that dims the
    // glass would, and must not be held as one.
    const int w = 64, rows = 9, glassRows = 8;
    const uint32_t colours[] = {0xF0A064, 0x00C800, 0x2040E0, 0x00C800, 0xF0A064, 0xE02020};
    FrameLooks frame(w, rows, glassRows);
    std::vector<uint32_t> background(static_cast<size_t>(w) * rows);
    auto screen = [&] { return frame.screenOver(background); };
    auto worstFrom = [&](uint32_t colour) {
        int worst = 0;
        for (int i = 0; i < w * glassRows; ++i) worst = std::max(worst, channelDistance(frame.recovered[i], colour));
        return worst;
    };
    for (uint32_t colour : colours) {
        CAPTURE(colour);
        std::fill(background.begin(), background.end(), colour);
        const bool shownBefore = frame.made > 0;
        const int madeBefore = frame.made;
        frame.look(screen());
        if (shownBefore) {
            // The screen had shown the glass: the first look solves the
            // change, every pixel of it.
            CHECK(frame.made == madeBefore + 1);
            const int first = worstFrom(colour);
            CAPTURE(first);
            CHECK(first <= recoveryBound(frame.opacity, 0));
        }
        for (int look = 0; look < 30; ++look) frame.look(screen());
        CHECK(frame.keptInARow >= 20);
        const int settled = worstFrom(colour);
        CAPTURE(settled);
        CHECK(settled <= recoveryBound(frame.opacity, 0));
    }

    // Turned back before any copy has shown the glass made for the change (a
    // tooltip behind the title gone within a look): once the screen holds
    // still, the first glass made is made from the colour before, back again.
    const uint32_t settledOn = colours[std::size(colours) - 1], passing = 0x2040E0;
    std::fill(background.begin(), background.end(), passing);
    frame.look(screen());
    REQUIRE(worstFrom(passing) <= recoveryBound(frame.opacity, 0));
    std::fill(background.begin(), background.end(), settledOn);
    const int madeBefore = frame.made;
    for (int look = 0; look <= GlassRecovery::kWaitLooks && frame.made == madeBefore; ++look) frame.look(screen());
    CHECK(frame.made == madeBefore + 1);
    const int back = worstFrom(settledOn);
    CAPTURE(back);
    CHECK(back <= recoveryBound(frame.opacity, 0));
}

TEST_CASE("a picture that slides behind the glass leaves none of it behind once it stops")
{
    // A window with content dragged behind the title: every look sees a new
    // screen, and each glass is made while the screen is still changing, so
    // how the next copy answers that glass says nothing of a layer over it.
    // Blocks of colour 9 pixels wide, 4 rows high, slid by a step per look.
    const int w = 200, rows = 12, glassRows = 11;
    auto block = [](int x, int y) {
        uint32_t h = static_cast<uint32_t>((x % 1000 + 1000) % 1000 / 9) * 2654435761u ^ static_cast<uint32_t>(y / 4) * 40503u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return h & 0xFFFFFF;
    };
    for (int step : {1, 3, 20}) {
        CAPTURE(step);
        FrameLooks frame(w, rows, glassRows);
        std::vector<uint32_t> background(static_cast<size_t>(w) * rows);
        auto place = [&](int offset) {
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < w; ++x) background[static_cast<size_t>(y) * w + x] = block(x - offset, y);
        };
        auto screen = [&] { return frame.screenOver(background); };
        place(0);
        for (int look = 0; look < 10; ++look) frame.look(screen());
        for (int look = 1; look <= 40; ++look) {
            place(look * step);
            frame.look(screen());
        }
        for (int look = 0; look < 10; ++look) frame.look(screen());
        CHECK(frame.keptInARow >= 5);
        int worst = 0;
        for (size_t i = w; i < static_cast<size_t>(w) * glassRows; ++i)
            worst = std::max(worst, channelDistance(frame.recovered[i], background[i]));
        CAPTURE(worst);
        CHECK(worst <= recoveryBound(frame.opacity, 0));
    }
}
