#!/usr/bin/env bash
# Builds the benchmarks and runs them, printing their tables: the blur natively
# (Google Benchmark, then callgrind), and under Wine on the harness's own
# virtual display the refresh pass, the hook, start to frame and memory.
#
# Usage: bench/run-all.sh [blur] [refresh] [hook] [start] [memory]
#   (no argument: all of them). TARNWELL_BUILD_DIR picks the build folder, as
#   for scripts/test. Figures and their reading: docs/PERFORMANCE.md.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/common.sh"
source "$ROOT/scripts/lib/winenv.sh"

parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(blur refresh hook start memory)
wants() {
    local p
    for p in "${parts[@]}"; do [ "$p" = "$1" ] && return 0; done
    return 1
}
for p in "${parts[@]}"; do
    case $p in blur | refresh | hook | start | memory) ;; *) die "unknown part '$p'" ;; esac
done

say "machine: $(nproc) processors, $(awk '{print "load " $1 " " $2 " " $3}' /proc/loadavg), $(/usr/lib/wine/wine64 --version 2>/dev/null || echo 'no wine64')"

# The native build also makes the skins the Windows build copies.
cmake -S "$ROOT" -B "$BUILD/native" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$BUILD/native" -j"$JOBS" --target blur_bench artwork >/dev/null

if wants blur; then
    say "blur: one blurRegion (both passes) on 29-row regions, Google Benchmark, median of 5 repetitions"
    "$BUILD/native/blur_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_min_time=0.2 2>/dev/null | grep -E '^(Benchmark|-|BM_.*_median)'
    say "blur: instructions per pixel (callgrind)"
    "$ROOT/bench/blur_callgrind.sh" "$BUILD/native/blur_bench"
fi

if wants refresh || wants hook || wants start || wants memory; then
    cmake -S "$ROOT" -B "$BUILD/win64" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-win64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DTARNWELL_ART_DIR="$BUILD/native/art" \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$ROOT/scripts/lib/wine-run;win64" >/dev/null
    cmake --build "$BUILD/win64" -j"$JOBS" >/dev/null
    winenv_start
    say "Wine on display $DISPLAY, prefix $WINEPREFIX"
    bin=$BUILD/win64/bin
    run() { (cd "$bin" && "$WINE64" "$@" </dev/null) || say "$1 ended with status $?"; }
    if wants refresh; then
        say "refresh pass"
        run refresh_bench.exe --frames=1,5,10 --shares=1,5,10,20 --runs=5 --seconds=5
    fi
    if wants hook; then
        say "hook cost"
        run hook_bench.exe --runs=31 --messages=200
    fi
    if wants start; then
        say "start to frame"
        run start_bench.exe --runs=5 --moves=10
    fi
    if wants memory; then
        say "memory"
        run memory_bench.exe --frames=10 --cycles=100 --seconds=5
    fi
    winenv_stop
    trap - EXIT
fi
