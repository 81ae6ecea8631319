#!/usr/bin/env bash
# The machine window's real timings: start-up to first paint, resident memory
# after start-up, and one spin at reel speeds 1 and 10 (about 1.1 s and 4.7 s
# are expected). Runs under Xvfb when there is no display.
#   bench/startup/window_timing.sh [spins per speed, default 5]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${SLOTS_BENCH_BUILD:-build/bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSLOTS_BUILD_TESTS=OFF -DSLOTS_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target window_timing -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
exe="$build/bench/startup/window_timing"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "${1:-5}"
fi
exec xvfb-run -a -s '-screen 0 1024x768x24 -dpi 96' "$exe" "${1:-5}"
