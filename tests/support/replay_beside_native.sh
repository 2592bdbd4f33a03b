#!/usr/bin/env bash
# Plays the scenario scripts on two builds of the SDL-free headless runner,
# the machine's own and another one (another architecture under its
# emulator, WebAssembly under Node), and compares what they print: the event
# trace, plus a dump of the whole scene after every wait. Exits non-zero at
# the first difference, showing it.
#   replay_beside_native.sh NATIVE_RUNNER ASSET_DIR SOURCE_DIR NAME OTHER_RUNNER_COMMAND...
set -euo pipefail
native=$1 assets=$2 source=$3 other_name=$4
shift 4
other=("$@")
work=$(mktemp -d "${TMPDIR:-/tmp}/dunmarrow-$other_name-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The rooms scripts' save: machine gun 2 with 450 bullets, 20000 money.
machine_gunner() {
  local sql="create table gameInfo(ID integer primary key autoincrement, level integer, currentLevel integer,
    money integer, awpNo integer, machineGunNo integer, pistolNo integer);
    create table weaponInfo(ID integer primary key autoincrement, weaponNo integer, hasBuy integer, bulletNum integer);
    insert into gameInfo (level, currentLevel, money, awpNo, machineGunNo, pistolNo) values(1,1,20000,0,2,0);"
  for w in 1 2 3 4 5 6 7 8 9 10 11; do
    local owned=0 stock=0
    [ $w = 2 ] && owned=1 stock=450
    [ $w = 11 ] && owned=1
    sql+="insert into weaponInfo (weaponNo, hasBuy, bulletNum) values($w,$owned,$stock);"
  done
  sqlite3 "$1/User.db" "$sql"
}

# The script with a dump after every wait and at its end.
with_dumps() {
  awk '/^quit/ { next } { print } /^(wait|frames) / { print "dump -" } END { print "dump -"; print "quit" }' "$1"
}

play() {  # play NAME SAVE ARGS... : both runs, compared
  local name=$1 save=$2
  shift 2
  with_dumps "$source/$script" >"$work/script.txt"
  for arch in native "$other_name"; do
    rm -rf "$work/data"
    mkdir -p "$work/data"
    [ "$save" = machine_gunner ] && machine_gunner "$work/data"
    local runner=("$native")
    [ "$arch" = "$other_name" ] && runner=("${other[@]}")
    if ! "${runner[@]}" --trace --data-dir "$work/data" --assets "$assets" "$@" --script "$work/script.txt" \
      >"$work/$name.$arch" 2>"$work/$name.$arch.err"; then
      echo "$name: the $arch runner failed:"; cat "$work/$name.$arch.err"; return 1
    fi
  done
  if ! cmp -s "$work/$name.native" "$work/$name.$other_name"; then
    echo "$name: $other_name differs from $(uname -m):"
    diff "$work/$name.native" "$work/$name.$other_name" | cut -c1-300 | head -20
    return 1
  fi
  echo "$name: identical ($(grep -vc '^{' "$work/$name.native") trace lines, $(grep -c '^{' "$work/$name.native") dumps," \
       "$(wc -c <"$work/$name.native") bytes)"
}

script=tests/rooms/scripts/level1_won.txt; play level1_won machine_gunner --seed 7 --level 1
script=tests/rooms/scripts/level1_lost_by_time.txt; play level1_lost_by_time machine_gunner --seed 7 --level 1
script=tests/rooms/scripts/level1_lost_by_hostage.txt; play level1_lost_by_hostage machine_gunner --seed 7 --level 1
script=tests/screens/scripts/new_player_path.txt; play new_player_path none --seed 7
