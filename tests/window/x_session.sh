# Sourced by the scripts that drive the game in a real window: a virtual X
# display of their own and the game on it, reading its script from a pipe so
# that it runs frames only when the script asks for them. Every step waits
# for what it needs (the display, the window, a line in the trace), never for
# a fixed time, and a failure prints the trace, the game's errors and the
# server's log.
#
#   source x_session.sh          makes $work, cleans up on exit
#   start_display                Xvfb on a display it picks; exports DISPLAY
#   start_game GAME [OPTIONS…]   the game with --trace --script -, into $work/trace.txt
#   wait_for WHAT SECONDS CMD…   runs frames until CMD succeeds, or fails with WHAT
#   quit_game                    sends quit and checks the exit status

work=$(mktemp -d)
game_pid=""
xvfb_pid=""
display=""
window=""
x_session_cleanup() {
  exec 4>&- 2>/dev/null || true
  for pid in $game_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap x_session_cleanup EXIT
# A write to a game that has gone is reported by the checks, not by a signal.
trap '' PIPE

fail() {
  echo "FAILED: $*"
  echo "--- game trace"
  cat "$work/trace.txt" 2>/dev/null || true
  echo "--- game errors"
  cat "$work/errors.txt" 2>/dev/null || true
  echo "--- Xvfb on ${display:-no display}"
  cat "$work/xvfb.txt" 2>/dev/null || true
  exit 1
}

# Xvfb picks a display no other server holds (a number chosen here can belong
# to a server whose abstract socket is shared even across a private /tmp) and
# writes its number once it accepts connections. Without -noreset the server
# resets whenever its last client leaves (each xdotool call is one), and a
# game connecting during that reset finds no display.
start_display() {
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
  # click activates a window is not what these tests are about.
  export SDL_MOUSE_FOCUS_CLICKTHROUGH=1
  # Mesa's own allocations are not ours to check here.
  export ASAN_OPTIONS=detect_leaks=0
}

start_game() {
  mkfifo "$work/script"
  "$@" --trace --script - <"$work/script" >"$work/trace.txt" 2>"$work/errors.txt" &
  game_pid=$!
  exec 4>"$work/script"
}

# Sends one script line to the game.
send() { printf '%s\n' "$1" >&4 || true; }
alive() {
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb on $display exited"
  kill -0 "$game_pid" 2>/dev/null || fail "the game exited early"
}
# Lets the game run a tenth of a second of frames.
run_frames() {
  send 'frames 6'
  sleep 0.1
}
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
# traced_times LINE N: the trace holds LINE at least N times.
traced_times() { [ "$(grep -cx "$1" "$work/trace.txt")" -ge "$2" ]; }
find_window() {
  window=$(xdotool search --onlyvisible --name '^Dunmarrow$' 2>/dev/null | head -1 || true)
  [ -n "$window" ]
}
# Found afresh each time: SDL may replace its first window while it sets up drawing.
focused() { find_window && [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$window" ]; }

# The window is shown, holds the focus and the game has taken that focus event
# in frames of its own, so that the next click counts.
wait_for_focused_window() {
  wait_for "no window appeared on $display within 30 s" 30 find_window
  wait_for "the window did not take the focus within 30 s" 30 focused
  run_frames
}

quit_game() {
  send quit
  exec 4>&-
  local rc=0
  wait "$game_pid" || rc=$?
  game_pid=""
  [ "$rc" -eq 0 ] || fail "the game exited with status $rc"
}
