#!/usr/bin/env bash
# A game played in a real window under Xvfb (clicks, a drag, the back key by
# xdotool) and recorded with --record replays headless with the same trace,
# but for the window's own log lines, and leaves the same save. However the
# clicks are timed, the replay must match what the window saw.
set -euo pipefail
game=$1
work=$(mktemp -d)
cleanup() {
  kill "${game_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 200 299); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

export DISPLAY=$display SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=0  # Mesa's allocations are not ours to check here
mkdir -p "$work/data"
"$game" --data-dir "$work/data" --seed 5 --trace --record "$work/game.txt" > "$work/window.txt" 2>/dev/null &
game_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Dunmarrow$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared"; exit 1; }
for _ in $(seq 100); do grep -q '^scene HelloWorld$' "$work/window.txt" && break; sleep 0.1; done
sleep 2
xdotool mousemove --window "$window" 400 240 click 1   # past the story
sleep 1.5
xdotool mousemove --window "$window" 600 330 click 1   # the shop
sleep 1
xdotool mousemove --window "$window" 300 200 mousedown 1 mousemove --window "$window" 350 220 \
  mousemove --window "$window" 380 240 mouseup 1
sleep 0.5
xdotool key --window "$window" Escape                   # back to the opening screen
sleep 1
kill -TERM "$game_pid"                                  # SDL turns it into a clean quit
wait "$game_pid" || true
game_pid=""

cp -r "$work/game.txt.save" "$work/replay"
"$game" --headless --data-dir "$work/replay" --seed 5 --trace --script "$work/game.txt" > "$work/replay.txt" 2>/dev/null
grep -v -e '^log window ' -e '^log first frame shown ' "$work/window.txt" > "$work/window-game.txt" || true
if ! diff "$work/window-game.txt" "$work/replay.txt"; then
  echo "the replay's trace differs from the window's"; cat "$work/game.txt"; exit 1
fi
# What the clicks did depends on how fast the window ran; that they were recorded does not.
[ "$(grep -c '^down 0 ' "$work/game.txt")" -ge 3 ] || { echo "the clicks were not recorded"; cat "$work/game.txt"; exit 1; }
save() { sqlite3 "$1/User.db" "select * from gameInfo; select * from weaponInfo order by ID"; }
[ "$(save "$work/data")" = "$(save "$work/replay")" ] || { echo "the replay left another save"; exit 1; }
echo "the window's game replays headless"
