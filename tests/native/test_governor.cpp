/*
 * Exercises the governor that picks a render mode from the process's share of processor time. Each
 * tick compares wall and processor readings with the baselines left by the tick before, moves a
 * load score up by 8 when busy or down by 4 when quiet, and chooses Slow from a score of 96
 * upwards. Measuring changes the score but not the baselines; renewing moves those and counts the
 * tick, so the two must run in that order. The tables cover single ticks and each mode's settings,
 * the hysteresis case whole runs of ticks.
 */
#include <doctest/doctest.h>

#include <cstdint>
#include <cstring>

#include "app/Governor.h"

using namespace tarnwell;

namespace {

const int64_t kWall = 133000000000000000;  // a wall-clock reading in 100-ns units since 1601
const int64_t kCpu = 4500000;
const int64_t kTick = 1100000;              // 110 ms
const int64_t kBusyCpu = 200000;            // 18 % of one processor over a tick
const int64_t kQuietCpu = 10000;            // under 1 %

// None stands for a tick without a decision, which RenderMode is not used to express here.
enum Outcome { None, Realtime, Slow };

// One governor tick as the timer handler runs it: measure, then renew the
// baselines from readings taken at its end.
GovernorDecision tick(GovernorState& s, int64_t wall, int64_t cpu) {
    // Measuring must come first: with baselines already renewed to this tick's readings, no
    // positive time would have elapsed and nothing would be decided.
    const GovernorDecision d = governorMeasure(s, wall, cpu);
    // The small offsets stand for time spent in the handler itself. The next tick then measures
    // 1099997 units rather than 1100000, which leaves the busy and quiet shares well on their
    // sides of 0.09.
    governorRenew(s, wall + 3, cpu + 1);
    return d;
}

}  // namespace

TEST_CASE("governor ticks") {
    struct Row {
        const char* what;
        int32_t score;
        uint32_t ticks;
        int64_t elapsed, used;
        Outcome outcome;
        int32_t scoreAfter;
    };
    // The busy limit is inclusive: 99000 / 1100000 is exactly 0.09 and adds 8, one unit less
    // subtracts 4. In the single-precision row the true share is about 0.0899999991, which double
    // precision would call quiet, leaving the score at 0 instead of 8. Clamping to 0..128 never
    // alters the mode, since both ends lie well away from 96.
    const Row rows[] = {
        {"first tick: no decision", 0, 0, kTick, kBusyCpu, None, 0},
        {"second tick, quiet: -4 decides Realtime, then clamped to 0", 0, 1, kTick, kQuietCpu, Realtime, 0},
        {"second tick, busy: 8, Realtime", 0, 1, kTick, kBusyCpu, Realtime, 8},
        {"share of exactly 0.09 is busy", 0, 5, kTick, 99000, Realtime, 8},
        {"share just under 0.09 is quiet", 20, 5, kTick, 98999, Realtime, 16},
        {"single precision: 9000000 / 100000001 rounds to 0.09, busy", 0, 5, 100000001, 9000000, Realtime, 8},
        {"128 busy: 136 decides Slow, clamped to 128", 128, 5, kTick, kBusyCpu, Slow, 128},
        {"96 quiet: 92 switches to Realtime at once", 96, 5, kTick, kQuietCpu, Realtime, 92},
        {"100 quiet: 96 stays Slow", 100, 5, kTick, kQuietCpu, Slow, 96},
        {"88 busy: 96 switches to Slow at once", 88, 5, kTick, kBusyCpu, Slow, 96},
        {"zero elapsed: no decision", 50, 5, 0, kBusyCpu, None, 50},
        {"clock set back: no decision", 100, 5, -36000000000, kQuietCpu, None, 100},
        {"clock set forward an hour: one quiet tick", 100, 5, 36000000000 + kTick, kBusyCpu, Slow, 96},
    };
    for (const Row& r : rows) {
        CAPTURE(r.what);
        GovernorState s;
        s.loadScore = r.score;
        // The tick count alone holds back the first decision: that row has valid baselines and a
        // busy share, yet its score stays 0.
        s.governorTicks = r.ticks;
        s.lastWallTime = kWall;
        s.lastCpuTime = kCpu;

        const GovernorDecision d = governorMeasure(s, kWall + r.elapsed, kCpu + r.used);
        CHECK(d.decided == (r.outcome != None));
        CHECK(s.loadScore == r.scoreAfter);
        // The mode, interval and label are checked only for a decided tick; without a decision
        // nothing is required of them.
        if (r.outcome == Realtime) {
            CHECK(d.renderMode == RenderMode::Realtime);
            CHECK(d.timerInterval == 50);
            CHECK(std::strcmp(d.label, "Realtime Mode") == 0);
        } else if (r.outcome == Slow) {
            CHECK(d.renderMode == RenderMode::Slow);
            CHECK(d.timerInterval == 100);
            CHECK(std::strcmp(d.label, "Slow Mode") == 0);
        }
        // Measuring leaves the baselines to the end of the tick.
        CHECK(s.lastWallTime == kWall);
        CHECK(s.lastCpuTime == kCpu);
        CHECK(s.governorTicks == r.ticks);

        // Renewed on every tick, with or without a decision.
        governorRenew(s, kWall + r.elapsed + 7, kCpu + r.used + 2);
        // The baseline follows the clock even when it was set back. Keeping the old one would
        // leave elapsed time negative, and so block decisions, until the clock caught up.
        CHECK(s.lastWallTime == kWall + r.elapsed + 7);
        CHECK(s.lastCpuTime == kCpu + r.used + 2);
        CHECK(s.governorTicks == r.ticks + 1);
    }
}

TEST_CASE("governor hysteresis") {
    GovernorState s;
    int64_t wall = kWall, cpu = kCpu;
    // The first tick only sets the baselines, so the loops below start with a decision on every
    // tick.
    CHECK_FALSE(tick(s, wall, cpu).decided);

    SUBCASE("twelve busy ticks from 0 reach Slow Mode") {
        for (int i = 1; i <= 12; ++i) {
            CAPTURE(i);
            wall += kTick;
            cpu += kBusyCpu;
            const GovernorDecision d = tick(s, wall, cpu);
            REQUIRE(d.decided);
            CHECK(s.loadScore == 8 * i);
            // Eleven busy ticks give 88, still Realtime; the twelfth gives 96 and switches.
            CHECK(d.renderMode == (i < 12 ? RenderMode::Realtime : RenderMode::Slow));
        }
    }
    SUBCASE("nine quiet ticks from 128 reach Realtime Mode") {
        // Starts from the upper clamp, the longest way down: eight quiet ticks give 96, still
        // Slow, and the ninth gives 92. The delay comes from the distance to the single limit of
        // 96, so a score right beside it can switch on one tick.
        s.loadScore = 128;
        for (int i = 1; i <= 9; ++i) {
            CAPTURE(i);
            wall += kTick;
            cpu += kQuietCpu;
            const GovernorDecision d = tick(s, wall, cpu);
            REQUIRE(d.decided);
            CHECK(s.loadScore == 128 - 4 * i);
            CHECK(d.renderMode == (i < 9 ? RenderMode::Slow : RenderMode::Realtime));
        }
    }
}

TEST_CASE("each render mode's refresh interval, blurs and label; the slowest refresh") {
    struct Row { RenderMode mode; uint32_t intervalMs; int blurs; const char* label; };
    const Row rows[] = {
        {RenderMode::Slow, 100, 1, "Slow Mode"},
        {RenderMode::Realtime, 50, 2, "Realtime Mode"},
    };
    for (const Row& r : rows) {
        CAPTURE(r.label);
        CHECK(refreshIntervalMs(r.mode) == r.intervalMs);
        CHECK(glassBlurs(r.mode) == r.blurs);
        CHECK(std::strcmp(renderModeLabel(r.mode), r.label) == 0);
    }
    // Must equal the largest interval in the table above, so a slower mode added later would
    // change it.
    CHECK(slowestRefreshMs() == 100);
}
