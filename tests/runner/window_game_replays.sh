#!/usr/bin/env bash
# A game played in a real window under Xvfb (clicks, a drag, the back key by
# xdotool) and recorded with --record replays headless with the same trace,
# but for the window's own log lines, and leaves the same save. However the
# clicks fall between the frames, the replay must match what the window saw.
#   window_game_replays.sh GAME
set -euo pipefail
game=$1
source "$(dirname "$0")/../window/x_session.sh"

start_display
mkdir -p "$work/data"
start_game "$game" --data-dir "$work/data" --seed 5 --record "$work/game.txt"
wait_for_focused_window
wait_for "the story intro was not shown within 30 s" 30 traced 'scene HelloWorld'
click() { xdotool mousemove --window "$window" "$1" "$2" click 1 || fail "xdotool could not click window $window"; }
click 400 240  # past the story
wait_for "the opening screen was not shown within 10 s" 10 traced 'scene LSOpeningViewLayer'
click 600 330  # the shop
wait_for "the shop was not shown within 10 s" 10 traced 'scene LSShop'
xdotool mousemove --window "$window" 300 200 mousedown 1 || fail "xdotool could not press"
run_frames
xdotool mousemove --window "$window" 350 220 || fail "xdotool could not drag"
run_frames
xdotool mousemove --window "$window" 380 240 mouseup 1 || fail "xdotool could not release"
run_frames
xdotool key Escape || fail "xdotool could not press Escape"  # back to the opening screen
wait_for "the back key did not leave the shop within 10 s" 10 traced_times 'scene LSOpeningViewLayer' 2
send "dump $work/played.json"
quit_game

# The replay line of the recording's header, as it stands, with the scene dumped at its end.
replay_line=$(sed -n 's/^#   //p' "$work/game.txt" | head -1)
[ -n "$replay_line" ] || { cat "$work/game.txt"; fail "the recording has no replay line"; }
echo "dump $work/replayed.json" >>"$work/game.txt"
mkdir "$work/replays"
(export TMPDIR=$work/replays && eval "$replay_line") >"$work/replay.txt" 2>"$work/replay-errors.txt" ||
  { cat "$work/replay-errors.txt"; fail "the replay failed: $replay_line"; }
replay_data=$(find "$work/replays" -mindepth 1 -maxdepth 1 -type d | head -1)
grep -v -e '^log window ' -e '^log first frame shown ' "$work/trace.txt" >"$work/window-game.txt" || true
if ! diff "$work/window-game.txt" "$work/replay.txt"; then
  cat "$work/game.txt"
  fail "the replay's trace differs from the window's"
fi
[ "$(grep -c '^down 0 ' "$work/game.txt")" -ge 3 ] || { cat "$work/game.txt"; fail "the clicks were not recorded"; }
diff "$work/played.json" "$work/replayed.json" >/dev/null || fail "the replay ended on another scene"
save() { sqlite3 "$1/User.db" "select * from gameInfo; select * from weaponInfo order by ID"; }
[ "$(save "$work/data")" = "$(save "$replay_data")" ] || fail "the replay left another save"
echo "the window's game replays headless on $display"
