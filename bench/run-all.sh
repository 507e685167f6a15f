#!/usr/bin/env bash
# Builds the benchmarks and runs them, printing their tables: the blur natively
# (Google Benchmark, then callgrind), and under Wine on the harness's own
# virtual display the refresh pass, the real program's glass, the hook, start
# to frame and memory (the hook and the start for both packages).
#
# Usage: bench/run-all.sh [blur] [refresh] [glass] [hook] [start] [memory]
#   (no argument: all of them). TARNWELL_BUILD_DIR picks the build folder, as
#   for scripts/test. Figures and their reading: docs/PERFORMANCE.md.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/common.sh"
source "$ROOT/scripts/lib/winenv.sh"

parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(blur refresh glass hook start memory)
wants() {
    local p
    for p in "${parts[@]}"; do [ "$p" = "$1" ] && return 0; done
    return 1
}
for p in "${parts[@]}"; do
    case $p in blur | refresh | glass | hook | start | memory) ;; *) die "unknown part '$p'" ;; esac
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

build_target() {
    cmake -S "$ROOT" -B "$BUILD/$1" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-$1.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DTARNWELL_ART_DIR="$BUILD/native/art" \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$ROOT/scripts/lib/wine-run;$1" >/dev/null
    cmake --build "$BUILD/$1" -j"$JOBS" >/dev/null
}

if wants refresh || wants glass || wants hook || wants start || wants memory; then
    build_target win64
    if wants hook || wants start; then
        ensure_wine32
        build_target win32
    fi
    winenv_start
    say "Wine on display $DISPLAY, prefix $WINEPREFIX"
    run() {
        local target=$1 loader=$WINE64; shift
        [ "$target" = win32 ] && loader=/usr/lib/wine/wine
        (cd "$BUILD/$target/bin" && "$loader" "$@" </dev/null) || say "$1 ($target) ended with status $?"
    }
    if wants refresh; then
        say "refresh pass"
        run win64 refresh_bench.exe --frames=1,10 --shares=1,5,10,20 --runs=2 --seconds=3 --settle=15 \
            --xpids="$(cat "$WINENV_DIR/xvfb.pid"),$(cat "$WINENV_DIR/xcompmgr.pid")"
    fi
    if wants glass; then
        # TARNWELL_GLASS_DIR: another build's program folder to run instead
        # (Windows path, say the program before a change), for a comparison.
        say "the real program's glass: still, drag, repaint"
        run win64 glass_bench.exe --frames=1,10,20 --seconds=10 --wait=10 ${TARNWELL_GLASS_DIR:+--dir="$TARNWELL_GLASS_DIR"}
    fi
    # The hook and the start for both packages. The 32-bit one runs under
    # user-mode emulation where the kernel cannot run 32-bit programs: compare
    # its ratios, not its absolute times.
    for target in win64 win32; do
        if wants hook; then
            say "hook cost ($target)"
            run "$target" hook_bench.exe --runs=31 --messages=200
        fi
        if wants start; then
            say "start to frame ($target)"
            run "$target" start_bench.exe --runs=5 --moves=10
        fi
    done
    if wants memory; then
        say "memory"
        run win64 memory_bench.exe --frames=10 --cycles=100 --seconds=5
    fi
    winenv_stop
    trap - EXIT
fi
