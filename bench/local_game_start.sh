#!/usr/bin/env bash
# Start-up time of the local game, run by hand:
#
#   bash bench/local_game_start.sh [BUILD_FOLDER] [RUNS]
#
# Starts the client with "-s" in a copy of the game folder on a virtual X
# server and measures the time until the window shows the tile view (a
# capture carries the meadow tile's colour): the client's own start-up, the
# local server's start, the login, the data files, the pack and the level.
# The first run fetches the level file; the later runs find it in place.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
RUNS=${2:-5}
OUT=$BUILD/bench-start
G=$OUT/game

# The local server's port is fixed: runs from several build trees take turns.
exec 9>"${TMPDIR:-/tmp}/tesk-local-game.lock"
flock -w 600 9 || { echo "bench: another run holds the local server's port"; exit 1; }
cmake --build "$BUILD" --target game >/dev/null
[ -x "$BUILD/game/tesk" ] || { echo "bench: no client program in $BUILD/game yet"; exit 77; }
rm -rf "$OUT"
mkdir -p "$OUT"
cp -a "$BUILD/game" "$G"
rm -f "$G/cmaps/lvl010.map"
cat >"$G/client.cfg" <<'CFG'
server=localhost
port=28889
server_idx=0
patched=1
fullscreen=0
res_x=800
res_y=600
account=demo
passwd=demo
name=Bencher
CFG
pngtopnm "$G/pics/btiles20.png" >"$OUT/sheet.ppm"

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 9>&- 3>"$OUT/display" >/dev/null 2>&1 &
XVFB=$!
trap 'kill "$XVFB" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$OUT/display" ] && break; sleep 0.05; done
n=$(head -n 1 "$OUT/display")
export DISPLAY=":$n"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

for run in $(seq "$RUNS"); do
  started=$(date +%s%N)
  (cd "$G" && exec ./tesk -s) 9>&- >"$OUT/client.out" 2>&1 &
  client=$!
  shown=""
  for _ in $(seq 400); do
    window=$(xdotool search --onlyvisible --name . 2>/dev/null | head -n 1) || true
    if [ -n "$window" ] && xwd -silent -id "$window" 2>/dev/null | xwdtopnm 2>/dev/null >"$OUT/c.ppm" &&
      python3 "$ROOT/tests/e2e/probe_capture.py" "$OUT/c.ppm" "$OUT/sheet.ppm" 32 >/dev/null; then
      shown=$((($(date +%s%N) - started) / 1000000))
      break
    fi
    sleep 0.01
  done
  echo "run $run: ${shown:-no tile view within the wait} ms to the tile view"
  [ -n "$window" ] && python3 "$ROOT/tests/e2e/close_window.py" "$window" || true
  for _ in $(seq 100); do kill -0 "$client" 2>/dev/null || break; sleep 0.05; done
  kill -9 "$client" 2>/dev/null || true
  wait "$client" 2>/dev/null || true
  sleep 0.3  # the local server ends after its client
done
