#!/usr/bin/env bash
# A real window under Xvfb: a mouse click must reach the game as touch 0.
# On a fresh data folder the story intro comes first, and a touch anywhere
# moves on to the opening screen.
set -euo pipefail
game=$1
work=$(mktemp -d)
cleanup() {
  kill "${game_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 100 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

export DISPLAY=$display SDL_AUDIODRIVER=dummy
# Mesa's own allocations are not ours to check here.
export ASAN_OPTIONS=detect_leaks=0
printf 'wait 8\nquit\n' > "$work/script.txt"
"$game" --data-dir "$work/data" --trace --script "$work/script.txt" > "$work/trace.txt" 2>&1 &
game_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Dunmarrow$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared"; cat "$work/trace.txt"; exit 1; }
grep -q '^scene HelloWorld$' <(sleep 2; cat "$work/trace.txt") || { echo "story intro not shown"; cat "$work/trace.txt"; exit 1; }
xdotool mousemove --window "$window" 400 240 click 1
wait "$game_pid"
game_pid=""
if ! grep -q '^scene LSOpeningViewLayer$' "$work/trace.txt"; then
  echo "the click did not reach the game:"
  cat "$work/trace.txt"
  exit 1
fi
echo "click reached the game"
