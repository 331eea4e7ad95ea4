#!/usr/bin/env bash
# The first command for a new user: installs what the build needs, builds the
# game, assembles the game folder build/game and starts the client in it on
# the user's display. Arguments are passed on to the client (for example -s).
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}

bash tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS" --target game

GAME=build/game
if [ ! -x "$GAME/tesk" ]; then
  echo "play: the client program is not built yet; $GAME holds the local server," >&2
  echo "play: the patcher, the data files and the pictures so far." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "play: no display to show the game on (DISPLAY is not set)." >&2
  exit 1
fi
cd "$GAME"
exec ./tesk "$@"
