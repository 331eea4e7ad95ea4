#!/usr/bin/env bash
# End-to-end run of the local game under a virtual X server: the real client
# and the real local server, no stand-ins.
#
#   bash tests/e2e/local_game.sh [BUILD_FOLDER]
#
# In a copy of the game folder (build/e2e/game) the client starts with "-s",
# starts the local server itself, logs in a DM character (a DM walks into
# walls on its own side, so the server's block shows in its log), receives a
# deliberately stale data file and the level, and shows the view. Arrow keys
# sent with xdotool walk the character north to the wall; a chat line is
# typed and sent (the example client script shows it in the aux box and
# says so on standard output); V opens the inventory list with the server's
# items, a filter letter narrows it, ESC closes it, SHIFT+V shows the bank
# (each step checked in a capture); the window is captured
# (build/e2e/capture.png) and probed for the tile colours; the side panel
# lists the creatures in sight at the start and none by the wall; closing the
# window must end both programs with status 0. Exit status 77 means there
# is no client program to run yet.
#
# Sound: the client has a home folder of its own whose ALSA settings send
# the sound to ALSA's null device; a left-button press strikes the sparring
# golem beside the start; the client's exit line in cl_log.txt must show a
# step, a hit and the level's music started. A second run, whose ALSA
# device does not exist, must still log in, walk and end cleanly.
# The Cast key opens the ability list and Enter casts from it: the server
# logs the cast. In the second game the character buys a club from the
# merchant, banks it and withdraws it; the server's log and the inventory
# and bank lists show each exchange.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
OUT=$BUILD/e2e
G=$OUT/game

# The local server's port is fixed: runs from several build trees take turns.
exec 9>"${TMPDIR:-/tmp}/tesk-local-game.lock"
if ! flock -w 120 9; then
  echo "e2e: skipped, another run holds the local server's port"
  exit 77
fi
if (exec 3<>/dev/tcp/127.0.0.1/28889) 2>/dev/null; then
  echo "e2e: skipped, something else listens on the local server's port 28889"
  exit 77
fi
cmake --build "$BUILD" --target game >/dev/null
if [ ! -x "$BUILD/game/tesk" ]; then
  echo "e2e: no client program in $BUILD/game yet"
  exit 77
fi

rm -rf "$OUT"
mkdir -p "$OUT"
cp -a "$BUILD/game" "$G"
rm -f "$G/cmaps/lvl010.map" "$G/server/sv_log.txt"
echo "# an old copy" >>"$G/dat/spells.txt"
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
name=Tester
dm=1
dm_passwd=demo
CFG

# ---- sound: set-up ----
# The client plays with music on and with sound on a real ALSA driver whose
# device is ALSA's null device, set up in a home folder of this run's own
# (never the user's settings).
echo "music=1" >>"$G/client.cfg"
rm -f "$G/cl_log.txt"
mkdir -p "$OUT/home"
echo 'pcm.!default { type null }' >"$OUT/home/.asoundrc"
# ---- end of sound: set-up ----

fail() {
  echo "e2e: $*"
  [ -f "$G/server/sv_log.txt" ] && tail -n 30 "$G/server/sv_log.txt"
  [ -f "$OUT/client.out" ] && tail -n 30 "$OUT/client.out"
  exit 1
}
# Closes the client's window and waits (bounded) for its end; its exit
# status lands in $status.
close_client() {
  python3 "$ROOT/tests/e2e/close_window.py" "$WINDOW"
  wait_for_client
}
# Ends the client with a signal (TERM, INT or HUP) and waits (bounded) for
# its end, as close_client does.
signal_client() {
  kill -s "$1" "$CLIENT"
  wait_for_client
}
wait_for_client() {
  status=0
  for _ in $(seq 100); do
    kill -0 "$CLIENT" 2>/dev/null || break
    sleep 0.1
  done
  wait "$CLIENT" || status=$?
  CLIENT=""
}
wait_for_log() {  # text, seconds
  for _ in $(seq $(($2 * 10))); do
    grep -q -- "$1" "$G/server/sv_log.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# The same for a text among the lines after the first ones already read.
log_lines() { wc -l <"$G/server/sv_log.txt"; }
wait_for_new_log() {  # lines already read, text, seconds
  for _ in $(seq $(($3 * 10))); do
    tail -n +$(($1 + 1)) "$G/server/sv_log.txt" | grep -q -- "$2" && return 0
    sleep 0.1
  done
  return 1
}
capture() {  # name: the window into $OUT/name.ppm and .png
  xwd -silent -id "$WINDOW" >"$OUT/$1.xwd"
  xwdtopnm "$OUT/$1.xwd" >"$OUT/$1.ppm" 2>/dev/null
  pnmtopng "$OUT/$1.ppm" >"$OUT/$1.png"
}

# A display of our own, on a number the server picks itself.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 9>&- 3>"$OUT/display" >"$OUT/xvfb.out" 2>&1 &
XVFB=$!
CLIENT=""
cleanup() {
  if [ -n "$CLIENT" ]; then kill -9 "$CLIENT" 2>/dev/null || true; fi
  kill "$XVFB" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$OUT/display" ] && break; sleep 0.05; done
n=$(head -n 1 "$OUT/display")
[ -n "$n" ] || fail "no virtual X server"
export DISPLAY=":$n"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

started=$(date +%s%N)
(cd "$G" && HOME="$OUT/home" exec ./tesk -s) 9>&- >"$OUT/client.out" 2>&1 &
CLIENT=$!
# The display is ours alone: its one visible window is the client's.
WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name . 2>/dev/null | head -n 1) || true
[ -n "$WINDOW" ] || fail "no window"
wait_for_log "level 10 sent with its file" 20 || fail "the level never travelled"
echo "e2e: the level reached the client $((($(date +%s%N) - started) / 1000000)) ms after its start"
wait_for_log "inventory sent" 5 || fail "no inventory"
grep -q "sent dat/spells.txt" "$G/server/sv_log.txt" || fail "the stale data file did not travel"
cmp -s "$G/dat/spells.txt" "$G/server/dat/spells.txt" || fail "dat/spells.txt differs after the transfer"
sleep 1

# The side panel lists the creatures in sight of the start: the golem, the
# merchant, the banker and the sparring golem, and the mule when it has
# wandered near.
capture creatures
python3 "$ROOT/tests/e2e/probe_creatures.py" "$OUT/creatures.ppm" 568 0 4 5 ||
  fail "the side panel does not list the creatures in sight"

# Walk: the pointer on the window gives it the keyboard (no window manager).
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
xdotool mousemove --window "$WINDOW" $((WIDTH / 2)) $((HEIGHT / 2))
hold_until() {  # key, log text, seconds: holds the key until the log shows the text
  xdotool keydown "$1"
  local rc=0
  wait_for_log "$2" "$3" || rc=1
  xdotool keyup "$1"
  return $rc
}
# ---- sound: a blow ----
# Pressing the left button on the sparring golem west of the start (the
# cell left of the character's, which stands at 284,252 in the window)
# strikes it; the server answers with a hit, which the client sounds.
xdotool mousemove --window "$WINDOW" $((284 - 32)) 252
sleep 0.3
xdotool mousedown 1
wait_for_log "attack on Sparring_golem hit" 10 || { xdotool mouseup 1; fail "no blow at the sparring golem"; }
xdotool mouseup 1
xdotool mousemove --window "$WINDOW" $((WIDTH / 2)) $((HEIGHT / 2))
# ---- end of sound: a blow ----

# ---- combat: a shot, a spell by its words, the level-up ----
# Beside the sparring golem: W opens the ready list, Down and Enter ready
# the bow (the row below the sword), ESC sends the equipment; F shoots at
# the nearest creature, the golem. C opens the line of power words: "vf"
# shows Vas Flam, Enter casts the fireball and KP_4 aims it west at the
# golem, which the server answers with the spell's event, the hit and the
# event's end. Every second hit the golem strikes back ("D"), every third
# gains a level: CTRL+F2 opens the level-up, S gives Strength each point,
# and the last sends them ("H"). The sword is readied again at the end.
combat_steps() {
  local start levels
  start=$(log_lines)
  xdotool key w
  sleep 0.5
  xdotool key Down
  sleep 0.4
  xdotool key Return
  sleep 0.4
  xdotool key Escape
  wait_for_new_log "$start" "equipment: *1a3" 5 || fail "the bow was not readied"
  sleep 0.5
  xdotool key f
  wait_for_log "shot at Sparring_golem hit" 5 || fail "no shot hit the sparring golem"
  sleep 0.5
  xdotool key c
  sleep 0.4
  xdotool type --delay 150 vf
  sleep 0.4
  xdotool key Return
  sleep 0.4
  xdotool key KP_4
  wait_for_log "cast of spell 1 at 19,20 on Sparring_golem" 5 ||
    fail "the fireball cast by its words did not reach the server"
  wait_for_log "fireball on Sparring_golem hit" 5 || fail "the fireball did not hit the golem"
  wait_for_log "effect of spell 1 ended" 5 || fail "the fireball's effect was not ended"
  wait_for_log "Sparring_golem strikes back" 5 || fail "the golem never struck back"
  levels=$(grep -c "level [0-9]* gained" "$G/server/sv_log.txt" || true)
  [ "$levels" -ge 1 ] || fail "the hits earned no level"
  sleep 0.5
  # CTRL is read when the key is handled: it stays down until then.
  xdotool keydown ctrl
  sleep 0.1
  xdotool key F2
  sleep 0.5
  xdotool keyup ctrl
  for _ in $(seq "$levels"); do
    xdotool key s
    sleep 0.3
  done
  wait_for_log "level up: stats +$levels +0 +0" 5 || fail "the level-up did not spend the $levels point(s)"
  # Back to the sword: the first row of the ready list.
  start=$(log_lines)
  xdotool key w
  sleep 0.5
  xdotool key Return
  sleep 0.4
  xdotool key Escape
  wait_for_new_log "$start" "equipment: *1a2" 5 || fail "the sword was not readied again"
  sleep 0.3
}
combat_steps
# ---- end of combat ----
hold_until Right "move to 21,20 confirmed" 10 || fail "no confirmed step east"
hold_until Up "blocked by a wall" 30 || fail "no step blocked by the wall"

# Chat: Enter opens the line, Enter sends it; the server echoes it.
xdotool key Return
sleep 0.3
xdotool type --delay 60 "hello there"
sleep 0.3
xdotool key Return
wait_for_log "chat: Tester: hello there" 5 || fail "the chat line did not arrive"
sleep 1

# The statbox of the 800 by 600 window stands at its top right.
list_shows() {  # capture name, rows of names or "closed"
  capture "$1"
  python3 "$ROOT/tests/e2e/probe_list.py" "$OUT/$1.ppm" 568 0 "$2"
}

# The inventory list: V shows every entry the server sent, a filter letter
# narrows it to the weapons (the sword, the bow and its arrows), ESC closes it; SHIFT+V
# shows the bank vault.
pack=$(grep -o 'inventory sent ([0-9]*' "$G/server/sv_log.txt" | grep -o '[0-9]*$')
wait_for_log "bank sent" 5 || fail "no bank"
bank=$(grep -o 'bank sent ([0-9]*' "$G/server/sv_log.txt" | grep -o '[0-9]*$')
xdotool key v
sleep 0.5
list_shows list-inventory "$pack" || fail "V does not show the $pack entries of the inventory"
xdotool key w
sleep 0.5
list_shows list-weapons 3 || fail "the weapon filter does not leave the three weapons"
xdotool key Escape
sleep 0.5
list_shows list-closed closed || fail "ESC does not close the list"
# SHIFT is read when the key is handled: it stays down until then.
xdotool keydown shift
sleep 0.1
xdotool key v
sleep 0.5
xdotool keyup shift
list_shows list-bank "$bank" || fail "SHIFT+V does not show the $bank entries of the bank"
xdotool key Escape
sleep 0.5

# SHIFT and the Cast key open the ability list (the Cast key alone opens the
# line of power words); Enter casts its first spell, and a spell that asks
# for a direction takes the one to the west.
xdotool keydown shift
sleep 0.1
xdotool key c
sleep 0.5
xdotool keyup shift
xdotool key Return
sleep 0.3
xdotool key KP_4
wait_for_log "cast of spell" 10 || fail "no spell cast from the ability list"

capture capture
pngtopnm "$G/pics/btiles20.png" >"$OUT/sheet.ppm"
# By the north wall: meadow (tile 32) and the wall (10) fill much of the view.
python3 "$ROOT/tests/e2e/probe_capture.py" "$OUT/capture.ppm" "$OUT/sheet.ppm" 32 10 ||
  fail "the capture does not show the tile view"
# By the north wall no creature is in sight: the list is empty again.
python3 "$ROOT/tests/e2e/probe_creatures.py" "$OUT/capture.ppm" 568 0 0 0 ||
  fail "the side panel still lists creatures out of sight"

# The mouse: holding the left button east of the player walks east along
# the north wall; the minimap beside the message box shows the wall and the
# meadow in their own colours.
xdotool mousemove --window "$WINDOW" $((284 + 100)) 252
xdotool mousedown 1
wait_for_log "move to 2[2-9],1 confirmed" 10 || { xdotool mouseup 1; fail "no step made with the mouse"; }
xdotool mouseup 1
xdotool mousemove --window "$WINDOW" 400 300
sleep 0.5
capture minimap
# The minimap square (96 pixels at 472,505 in 800 by 600): open ground,
# walls and water.
python3 "$ROOT/tests/e2e/probe_colours.py" "$OUT/minimap.ppm" 472 505 96 95 2 \
  58,42,36 129,119,102 19,29,109 || fail "the minimap shows less than two kinds of terrain"

say() {  # a chat line the local game answers
  xdotool key Return
  sleep 0.3
  xdotool type --delay 60 "$1"
  sleep 0.2
  xdotool key Return
}
# The card game: the hand of three cards above the bottom of the play view
# (a creature's blue frame, a sorcery's red one).
say cards
wait_for_log "card game on" 5 || fail "the card game did not start"
sleep 1
capture cards
python3 "$ROOT/tests/e2e/probe_colours.py" "$OUT/cards.ppm" 0 360 568 135 2 \
  4,68,118 157,0,63 || fail "the hand of cards is not shown"
# The day clock's strip over the top of the play view: the sun by day.
python3 "$ROOT/tests/e2e/probe_colours.py" "$OUT/cards.ppm" 0 0 568 15 1 255,220,40 ||
  fail "no sun on the day clock"
# On a card-game level a right click on the map asks what stands there: the
# cell just north of the character is the wall.
xdotool mousemove --window "$WINDOW" 284 $((252 - 40))
sleep 0.3
xdotool mousedown 3
sleep 0.05
xdotool mouseup 3
wait_for_log "context action at [0-9]*,0" 5 || fail "the right click did not act"
xdotool mousemove --window "$WINDOW" 400 300
say cards
wait_for_log "card game off" 5 || fail "the card game did not end"
# Night shows the moon on the day clock; peering shows the far view.
say night
wait_for_log "time set to 22:00" 5 || fail "the night did not fall"
say peer
wait_for_log "peering on" 5 || fail "the character does not peer"
sleep 1
capture far_view
# The full moon on the day clock; and the far view shows the floor of the
# house, ten cells and more west of the character, which the near view does
# not reach.
python3 "$ROOT/tests/e2e/probe_colours.py" "$OUT/far_view.ppm" 0 0 568 15 1 230,230,210 ||
  fail "no moon on the day clock"
floor=$(python3 -c "import sys; sys.path.insert(0, sys.argv[1]); from probe_capture import *; \
print(','.join(map(str, body_colour(read_ppm(sys.argv[2]), 61))))" "$ROOT/tests/e2e" "$OUT/sheet.ppm")
python3 "$ROOT/tests/e2e/probe_colours.py" "$OUT/far_view.ppm" 0 15 568 490 1 "$floor" ||
  fail "the far view does not show the house"
! python3 "$ROOT/tests/e2e/probe_colours.py" "$OUT/minimap.ppm" 0 15 568 490 1 "$floor" >/dev/null ||
  fail "the near view already shows the house"
say peer
wait_for_log "peering off" 5 || fail "the character still peers"

# Look asks for a direction; ESC leaves the prompt and the arrow keys walk
# again. Look with a direction asks the server what lies there.
xdotool key l
sleep 0.3
xdotool key Escape
sleep 0.3
seen=$(log_lines)
xdotool keydown Down
wait_for_new_log "$seen" "move to [0-9]*,[0-9]* confirmed" 10 || { xdotool keyup Down; fail "no step after leaving the look prompt"; }
xdotool keyup Down
sleep 0.3
seen=$(log_lines)
xdotool key l
sleep 0.3
xdotool key Up
wait_for_new_log "$seen" "look: You see" 5 || fail "the look did not reach the server"
! tail -n +$((seen + 1)) "$G/server/sv_log.txt" | grep -q "move to" || fail "the look's direction key also walked"

# W opens the ready list: Enter readies the highlighted item and sends the
# equipment at once; ESC leaves the list and sends it again.
sleep 0.3
seen=$(log_lines)
xdotool key w
sleep 0.5
xdotool key Return
wait_for_new_log "$seen" "equipment: " 5 || fail "readying sent no equipment to the server"
xdotool key Escape
sleep 0.3

close_client
[ "$status" -eq 0 ] || fail "the client ended with status $status"
wait_for_log "the client quit" 5 || fail "the server did not see the quit message"
wait_for_log "local server ends (0)" 5 || fail "the server did not end with status 0"
# The example client script drew the hero into the aux box and heard the chat.
grep -q "^status box: Tester" "$OUT/client.out" || fail "the example script drew nothing"
grep -q "^status box heard on channel c: .*hello there" "$OUT/client.out" || fail "the example script heard no chat"
# ---- sound: what played, and a game without a sound device ----
# At its end the client logs the drivers and what it started: the steps,
# the blow's hit and the level's music (MP3, or MIDI when the game folder
# was made without an MP3 encoder).
sound_line=$(grep "sound on " "$G/cl_log.txt" | tail -n 1)
echo "e2e: $sound_line"
case "$sound_line" in *"sound on ALSA,"*) ;; *) fail "the sound did not run on ALSA's null device" ;; esac
grep -Eq "sound/step[1-4]\.wav [1-9]" <<<"$sound_line" || fail "no step sound was started"
grep -Eq "sound/sword[1-3]\.wav [1-9]" <<<"$sound_line" || fail "no hit sound was started"
grep -Eq "music started: (.*, )?sound/0\.(mp3|mid)" <<<"$sound_line" || fail "the level's music was not started"
# ---- combat: what the client sounded ----
# The arrow's hit on the golem, the shot itself and the pain of the golem's
# strike back.
grep -Eq "sound/a_hit\.wav [1-9]" <<<"$sound_line" || fail "the shot's hit was not sounded"
grep -Eq "sound/a_shoot\.wav [1-9]" <<<"$sound_line" || fail "the shot was not sounded"
grep -Eq "sound/mpain[1-3]\.wav [1-9]" <<<"$sound_line" || fail "the golem's strike back was not sounded"
# ---- end of combat: what the client sounded ----

# Again with no sound device at all: ALSA's default device is a card that
# does not exist. The game logs in, walks and ends as before.
mkdir -p "$OUT/home-silent"
echo 'pcm.!default { type hw card 31 }' >"$OUT/home-silent/.asoundrc"
rm -f "$G/server/sv_log.txt" "$G/cl_log.txt"
(cd "$G" && HOME="$OUT/home-silent" exec ./tesk -s) 9>&- >"$OUT/client-silent.out" 2>&1 &
CLIENT=$!
WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name . 2>/dev/null | head -n 1) || true
[ -n "$WINDOW" ] || fail "no window without a sound device"
wait_for_log "inventory sent" 20 || fail "no login without a sound device"
sleep 1
xdotool mousemove --window "$WINDOW" $((WIDTH / 2)) $((HEIGHT / 2))
# ---- trade ----
# A step north-west of the start (the banker beyond stops the walk: the
# client only turns to face her) puts the character between Tobin the merchant, a step north, and Hilda the banker,
# a step north-west. T and a direction talk to one of them; a word typed on
# the talk line opens a list. "buy" lists the merchant's wares: Enter buys
# the first, a wooden club, and ESC ends the trade, which the server settles
# and answers with its own pack: the gold falls by the club's price and the
# inventory holds one entry more. "deposit" lists the pack: End and Enter
# bank its last entry, the club, and the vault holds one entry more;
# "withdraw" lists the vault and takes the club back out the same way. A
# walk south-east, stopped by the workbench, returns to the start.
talk_to() {  # direction key, partner, word said
  local before
  before=$(log_lines)
  xdotool key t
  sleep 0.3
  xdotool key "$1"
  wait_for_new_log "$before" "talk: $2 opens a conversation" 5 || fail "T and $1 did not talk to $2"
  sleep 0.5
  xdotool type --delay 60 "$3"
  sleep 0.2
  xdotool key Return
  wait_for_new_log "$before" "talk to $2: $3" 5 || fail "$2 did not hear \"$3\""
  sleep 0.8
}
# End and Enter pick the list's last entry, ESC ends the trade.
pick_last_and_finish() {
  xdotool key End
  sleep 0.3
  xdotool key Return
  sleep 0.5
  xdotool key Escape
}
hold_until KP_7 "move to 19,19 confirmed" 10 || fail "no walk up to the merchant and the banker"
sleep 0.5
seen=$(log_lines)
talk_to Up Tobin buy
wait_for_new_log "$seen" "trade: Tobin shows his wares" 5 || fail "\"buy\" opened no list of wares"
xdotool key Return
sleep 0.5
xdotool key Escape
wait_for_new_log "$seen" "trade: bought 1 wooden club for 8 gp" 5 || fail "the club was not bought"
wait_for_new_log "$seen" "trade: settled with Tobin, 42 gp carried" 5 || fail "the gold did not fall by the club's price"
wait_for_new_log "$seen" "inventory sent" 5 || fail "the server sent no pack after the trade"
sleep 0.5
xdotool key v
sleep 0.5
list_shows list-after-buy $((pack + 1)) || fail "the inventory does not show the club bought"
xdotool key Escape
sleep 0.3
seen=$(log_lines)
talk_to KP_7 Hilda deposit
wait_for_new_log "$seen" "bank: the deposit list opens" 5 || fail "\"deposit\" opened no list"
pick_last_and_finish
wait_for_new_log "$seen" "bank: deposited 1 wooden club" 5 || fail "the club was not banked"
wait_for_new_log "$seen" "bank sent" 5 || fail "the server sent no vault after banking"
sleep 0.5
xdotool keydown shift
sleep 0.1
xdotool key v
sleep 0.5
xdotool keyup shift
list_shows list-bank-after-deposit $((bank + 1)) || fail "the vault does not show the club banked"
xdotool key Escape
sleep 0.3
seen=$(log_lines)
talk_to KP_7 Hilda withdraw
wait_for_new_log "$seen" "bank: the withdrawal list opens" 5 || fail "\"withdraw\" opened no list"
pick_last_and_finish
wait_for_new_log "$seen" "bank: withdrew 1 wooden club" 5 || fail "the club was not withdrawn"
wait_for_new_log "$seen" "bank sent" 5 || fail "the server sent no vault after the withdrawal"
sleep 0.5
xdotool key v
sleep 0.5
list_shows list-after-withdraw $((pack + 1)) || fail "the inventory does not show the club withdrawn"
xdotool key Escape
sleep 0.3
hold_until KP_3 "move to 20,20 confirmed" 10 || fail "no walk back to the start"
sleep 0.3
# ---- end of trade ----
# Get and drop: a pile lies one cell east of the start. G and the direction
# take it; the inventory list then holds one entry more than the pack of
# the login (the club, which the one bought above joins: the bread and the
# arrows join their stacks). D and Enter choose the drop
# list's first entry, space answers a stack's count prompt with one, and
# the direction drops it.
seen=$(log_lines)
xdotool key g
sleep 0.3
xdotool key Right
wait_for_new_log "$seen" "get at 21,20 (" 5 || fail "G and a direction did not take the pile"
sleep 0.5
xdotool key v
sleep 0.5
list_shows list-after-get $((pack + 1)) || fail "the inventory does not show what was taken"
xdotool key Escape
sleep 0.3
seen=$(log_lines)
xdotool key d
sleep 0.5
xdotool key Return
sleep 0.3
xdotool key space
sleep 0.3
xdotool key Right
wait_for_new_log "$seen" "drop: .* x[0-9]* at " 5 || fail "the drop list dropped nothing"
sleep 0.3
hold_until Right "move to 21,20 confirmed" 10 || fail "no step without a sound device"
# ---- the workbench and the chest ----
# The workbench stands a step south of the pile's cell: A and the direction
# offer its recipe, Enter makes an oak staff of a club and a torch. West to
# the start (the sparring golem beyond stops the walk) and south to the
# chest (which stops the walk): A and the direction list the pack to put
# into the chest, End and Enter put the staff in (the pack's last entry),
# ESC ends; B beside the chest lists what it holds, End and Enter take the
# staff back out.
seen=$(log_lines)
xdotool key a
sleep 0.3
xdotool key Down
wait_for_new_log "$seen" "make: the workbench offers its recipe" 5 || fail "A and a direction did not open the workbench"
sleep 0.5
xdotool key Return
wait_for_new_log "$seen" "make: oak staff from a wooden club and a torch" 5 || fail "the workbench made nothing"
sleep 0.5
hold_until Left "move to 20,20 confirmed" 10 || fail "no walk back to the start"
hold_until Down "move to 20,21 confirmed" 10 || fail "no walk up to the chest"
sleep 0.5
seen=$(log_lines)
xdotool key a
sleep 0.3
xdotool key Down
wait_for_new_log "$seen" "chest: opened to put into" 5 || fail "A and a direction did not open the chest"
sleep 0.5
pick_last_and_finish
wait_for_new_log "$seen" "chest: put in 1 oak staff" 5 || fail "the staff was not put into the chest"
wait_for_new_log "$seen" "inventory sent" 5 || fail "the server sent no pack after the chest"
sleep 0.5
seen=$(log_lines)
xdotool key b
wait_for_new_log "$seen" "chest: opened to take from" 5 || fail "B beside the chest listed nothing"
sleep 0.5
pick_last_and_finish
wait_for_new_log "$seen" "chest: took out 1 oak staff" 5 || fail "the staff was not taken out of the chest"
sleep 0.3
# ---- end of the workbench and the chest ----
# This game ends by SIGTERM, as a desktop session ends it: the server hears
# the quit message and the client ends with status 0.
signal_client TERM
[ "$status" -eq 0 ] || fail "without a sound device the client ended by SIGTERM with status $status"
wait_for_log "the client quit" 5 || fail "the server did not see the quit message after SIGTERM"
sound_line=$(grep "sound on " "$G/cl_log.txt" | tail -n 1)
echo "e2e: without a sound device: $sound_line"
case "$sound_line" in "" | *"sound on ALSA,"*) fail "no silent sound driver without a device" ;; esac
# ---- end of sound ----

echo "e2e: passed; the capture is $OUT/capture.png"
