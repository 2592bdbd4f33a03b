#!/usr/bin/env bash
# A real window under Xvfb: a mouse click must reach the game as touch 0.
# On a fresh data folder the story intro comes first, and a touch anywhere
# moves on to the opening screen.
#   click_reaches_game.sh GAME [GAME OPTIONS...]
# Every step waits for what it needs (a display, a window, a scene in the
# trace), never for a fixed time, and a failure prints the whole trace.
set -euo pipefail
game=$1
shift
work=$(mktemp -d)
game_pid=""
xvfb_pid=""
cleanup() {
  exec 4>&- 2>/dev/null || true
  for pid in $game_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
# A write to a game that has gone is reported by the checks below, not by a signal.
trap '' PIPE

fail() {
  echo "FAILED: $*"
  echo "--- game trace and errors"
  cat "$work/trace.txt" 2>/dev/null || true
  echo "--- Xvfb"
  cat "$work/xvfb.txt" 2>/dev/null || true
  exit 1
}

# Xvfb picks a display no other server holds (a fixed number can belong to a
# server whose abstract socket is shared even across a private /tmp) and
# writes its number once it accepts connections. Without -noreset the server
# resets whenever its last client leaves (each xdotool call below is one), and
# a game connecting during that reset finds no display.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.txt" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb exited before it took a display"
  sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb took no display within 10 s"
display=":$(head -1 "$work/display")"

export DISPLAY=$display SDL_AUDIODRIVER=dummy
# SDL ignores a click it handles within 10 ms of the focus event that came
# with it; a game busy readying its pictures handles both in one pump. Which
# click activates a window is not what this test is about.
export SDL_MOUSE_FOCUS_CLICKTHROUGH=1
# Mesa's own allocations are not ours to check here.
export ASAN_OPTIONS=detect_leaks=0
# The game reads its script from a pipe, so it runs exactly as long as the test needs.
mkfifo "$work/script"
"$game" --data-dir "$work/data" --trace --script - "$@" <"$work/script" >"$work/trace.txt" 2>&1 &
game_pid=$!
exec 4>"$work/script"

alive() {
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb on $display exited"
  kill -0 "$game_pid" 2>/dev/null || fail "the game exited early"
}
# Lets the game run a tenth of a second of frames.
run_frames() { printf 'frames 6\n' >&4 || true; sleep 0.1; }
# wait_for WHAT SECONDS COMMAND...: runs frames until COMMAND succeeds.
wait_for() {
  local what=$1 tries=$(($2 * 10))
  shift 2
  for _ in $(seq "$tries"); do
    "$@" && return 0
    alive
    run_frames
  done
  fail "$what"
}
traced() { grep -qx "$1" "$work/trace.txt"; }
find_window() {
  window=$(xdotool search --onlyvisible --name '^Dunmarrow$' 2>/dev/null | head -1 || true)
  [ -n "$window" ]
}
# Found afresh each time: SDL may replace its first window while it sets up drawing.
focused() { find_window && [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$window" ]; }

window=""
wait_for "no window appeared on $display within 30 s" 30 find_window
wait_for "the story intro was not shown within 30 s" 30 traced 'scene HelloWorld'
wait_for "the window did not take the focus within 30 s" 30 focused
# SDL drops a click it handles within 10 ms of its window's focus event, so
# the game takes that event in frames of its own before the click comes.
run_frames
xdotool mousemove --window "$window" 400 240 click 1 || fail "xdotool could not click window $window"
wait_for "the click did not reach the game within 10 s" 10 traced 'scene LSOpeningViewLayer'

printf 'quit\n' >&4 || true
exec 4>&-
rc=0
wait "$game_pid" || rc=$?
game_pid=""
[ "$rc" -eq 0 ] || fail "the game exited with status $rc"
echo "click reached the game on $display"
