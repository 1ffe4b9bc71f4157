#!/usr/bin/env bash
# Films a real autoplayed level run in a window on a private Xvfb display: a PNG of the game's window
# every INTERVAL seconds into OUTDIR, numbered in order (0000.png, 0001.png, ...), as a player sees the game
# (without --dev it has no frame-rate overlay). LEVEL above 1 starts from a saved game at that
# level (written with the sqlite3 tool). Needs Xvfb and ImageMagick.
#   docs/screenshots/capture.sh OUTDIR [INTERVAL=0.2] [SEED=6] [SIZE=1080x1920] [LEVEL=1] [GAME=build/release/app/snowcrowd]
set -euo pipefail
out=${1:?usage: capture.sh OUTDIR [INTERVAL] [SEED] [SIZE] [LEVEL] [GAME]}
interval=${2:-0.2}
seed=${3:-6}
size=${4:-1080x1920}
level=${5:-1}
game=${6:-build/release/app/snowcrowd}
for tool in Xvfb import xwininfo; do
  command -v "$tool" > /dev/null || { echo "capture.sh: $tool is missing (apt-get install xvfb imagemagick x11-utils)" >&2; exit 1; }
done
mkdir -p "$out"
data=$(mktemp -d)
if [ "$level" -gt 1 ]; then
  sqlite3 "$data/prefs.sqlite3" "CREATE TABLE prefs(key TEXT PRIMARY KEY, value);
    INSERT INTO prefs VALUES('PLAYER_MAP_LEVEL_KEY', $level);"
fi
display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "capture.sh: no free display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1080x1920x24 > /dev/null 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" 2> /dev/null || true; rm -rf "$data"; }
trap cleanup EXIT
sleep 1
DISPLAY=$display "$game" --autoplay --data-dir "$data" --seed "$seed" --size "$size" --levels 1 &
run=$!
window=""
for _ in $(seq 50); do
  window=$(DISPLAY=$display xwininfo -root -tree | awk '/snowcrowd/ {print $1; exit}')
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "capture.sh: the game's window did not appear" >&2; exit 1; }
sleep 0.5
i=0
while kill -0 "$run" 2> /dev/null; do
  DISPLAY=$display import -window "$window" "$out/$(printf %04d $i).png" 2> /dev/null || true
  i=$((i + 1))
  sleep "$interval"
done
wait "$run"
echo "capture.sh: $i pictures in $out"
