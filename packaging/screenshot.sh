#!/usr/bin/env bash
# Takes the screenshot the AppStream metadata names: the game on a private
# Xvfb (96 dpi, no window manager) with its pay table open, cut to the
# machine window. Needs xvfb, xdotool and imagemagick.
#
#   packaging/screenshot.sh BUILD_DIR packaging/screenshots/pay-table.png
set -euo pipefail
build=${1:?usage: screenshot.sh BUILD_DIR OUT.png}
out=${2:?usage: screenshot.sh BUILD_DIR OUT.png}
game_bin=$build/src/app/slots_zel
[ -x "$game_bin" ] || { echo "screenshot.sh: no $game_bin; build the target slots_zel first" >&2; exit 1; }

tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# The server picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "screenshot.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$tmp/display")

# A fresh store: the first player at payout level 5.
XDG_CONFIG_HOME=$tmp "$game_bin" 2>/dev/null &
game=$!
pids+=($game)
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game" | head -n1)
read -r width height < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')
sleep 1  # the reels settle after the start-up sound
# The menu bar's "Paytable" entry.
xdotool mousemove 71 8 click 1
for _ in $(seq 50); do
  [ "$(xdotool search --onlyvisible --pid "$game" | wc -l)" -ge 2 ] && break
  sleep 0.1
done
sleep 0.5
import -window root -crop "${width}x${height}+0+0" +repage "$out"
echo "wrote $out (${width} x ${height})"
