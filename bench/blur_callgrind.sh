#!/usr/bin/env bash
# Instructions per pixel of one title-glass blur (both passes and the edge
# copies), counted by callgrind inside blurRegion only, on 29-row regions.
# Usage: bench/blur_callgrind.sh [blur_bench program]   (default: the native
# build under $TARNWELL_BUILD_DIR, built first when missing)
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/common.sh"

bench=${1:-$BUILD/native/blur_bench}
if [ ! -x "$bench" ]; then
    cmake -S "$ROOT" -B "$BUILD/native" -DCMAKE_BUILD_TYPE=Debug >/dev/null
    cmake --build "$BUILD/native" -j"$JOBS" --target blur_bench >/dev/null
fi
command -v valgrind >/dev/null || die "valgrind is not installed"

rows=29
calls=10
goal=40
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

printf '%-7s %-14s %-12s %s\n' width instructions per_pixel "goal <= $goal"
for width in 300 800 1920; do
    valgrind --tool=callgrind --callgrind-out-file="$out/cg.$width" \
        --toggle-collect='tarnwell::blurRegion(*' \
        "$bench" --callgrind-width="$width" --callgrind-calls="$calls" >/dev/null 2>"$out/log.$width" ||
        die "callgrind failed: $(tail -n3 "$out/log.$width")"
    ir=$(awk '/^summary:/ {print $2}' "$out/cg.$width")
    [ -n "$ir" ] || ir=$(awk '/^totals:/ {print $2}' "$out/cg.$width")
    per=$(awk -v ir="$ir" -v n=$((calls * width * rows)) 'BEGIN {printf "%.2f", ir / n}')
    met=$(awk -v p="$per" -v g=$goal 'BEGIN {print (p <= g) ? "met" : "MISSED"}')
    printf '%-7s %-14s %-12s %s\n' "$width" "$ir" "$per" "$met"
done
