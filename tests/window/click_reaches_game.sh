#!/usr/bin/env bash
# A real window under Xvfb: a mouse click must reach the game as touch 0.
# On a fresh data folder the story intro comes first, and a touch anywhere
# moves on to the opening screen.
#   click_reaches_game.sh GAME [GAME OPTIONS...]
set -euo pipefail
game=$1
shift
source "$(dirname "$0")/x_session.sh"

start_display
start_game "$game" --data-dir "$work/data" "$@"
wait_for_focused_window
wait_for "the story intro was not shown within 30 s" 30 traced 'scene HelloWorld'
xdotool mousemove --window "$window" 400 240 click 1 || fail "xdotool could not click window $window"
wait_for "the click did not reach the game within 10 s" 10 traced 'scene LSOpeningViewLayer'
quit_game
echo "click reached the game on $display"
