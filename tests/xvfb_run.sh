#!/usr/bin/env bash
# Runs a command under a virtual X server of its own:
#
#   bash tests/xvfb_run.sh WIDTHxHEIGHTxDEPTH command [argument...]
#
# The server picks a free display number itself (-displayfd) and says it once
# it takes connections, so runs side by side, from any build tree, never pick
# the same number (as "xvfb-run -a" can, the loser then talking to the
# winner's server without its key). Local connections only, no TCP.
set -u
screen=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/tesk-xvfb-XXXXXX") || exit 1
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
# A loaded machine may take a while to start the server.
for _ in $(seq 600); do
  [ -s "$dir/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.05
done
n=$(head -n 1 "$dir/display")
if [ -z "$n" ]; then
  echo "xvfb_run: the virtual X server did not start"
  cat "$dir/xvfb.log"
  exit 1
fi
export DISPLAY=":$n"
unset XAUTHORITY
"$@"
