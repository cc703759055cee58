#!/bin/sh
# The save file's faults as a player meets them, one case per call:
#   full-disk  a save on a full tmpfs shows the notice and leaves the old file byte for byte
#              (77, skipped, where no tmpfs can be mounted)
#   damaged    a truncated cd.txt stays in the data folder as it was, and the front page says so
#   bad-table  a survivor's name with bytes FF FE C0 80 in an overlay table: --check-data refuses
#              it with file, line and attribute, and the game shows its error screen
#   sigterm    a headless run of a hundred million frames ends on SIGTERM (143), saving first
#   window-sigterm  the same for the game in a window (on Xvfb; 77, skipped, without it): the
#              signal ends the game, it does not become a close of the window to be asked about
#   locked     a second game on a data folder another process holds says so and exits (3)
# Usage: save_faults.sh CASE HOURFALL SCRIPTS WORK [TABLES]
set -eu
case_=$1 game=$2 scripts=$3 work=$4 tables=${5:-}
rm -rf "$work"
mkdir -p "$work/seed"
run() { "$game" --headless --seed 1 --data-dir "$1" --script "$2"; }
if [ "$case_" = full-disk ] || [ "$case_" = damaged ]; then
  run "$work/seed" "$scripts/new_game.txt" >/dev/null 2>&1
  [ -s "$work/seed/cd.txt" ] || { echo "no save was made to start from"; exit 1; }
fi

case $case_ in
full-disk)
  mkdir -p "$work/full"
  mount -t tmpfs -o size=512k tmpfs "$work/full" 2>/dev/null || { echo "no tmpfs here: skipped"; exit 77; }
  trap 'umount "$work/full"' EXIT
  cp "$work/seed/cd.txt" "$work/seed/settings.txt" "$work/full/"
  cp "$work/seed/cd.txt" "$work/before.txt"
  dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null || true
  cd "$work"
  run "$work/full" "$scripts/full_disk.txt" 2>"$work/log.txt"
  grep -q "No space left on device" "$work/log.txt" || { echo "the disk was not full"; exit 1; }
  grep -q "the latest progress could not be saved at exit: 存储空间已满" "$work/log.txt" || { echo "the end of the run did not say the progress was lost"; exit 1; }
  cmp "$work/before.txt" "$work/full/cd.txt"
  ;;
damaged)
  head -c 5000 "$work/seed/cd.txt" >"$work/cut.txt"
  mkdir -p "$work/d"
  cp "$work/cut.txt" "$work/d/cd.txt"
  cd "$work"
  run "$work/d" "$scripts/damaged.txt" >/dev/null 2>&1
  kept=$(ls "$work/d" | grep '^cd-damaged-.*\.txt$' | head -n 1)
  [ -n "$kept" ] || { echo "the damaged file was not kept"; ls "$work/d"; exit 1; }
  cmp "$work/cut.txt" "$work/d/$kept"
  ;;
bad-table)
  mkdir -p "$work/ov/XML" "$work/d"
  sed "0,/名称=\"/s//名称=\"$(printf '\377\376\300\200')/" "$tables/npc.xml" >"$work/ov/XML/npc.xml"
  line=$(grep -n -a "$(printf '\377')" "$work/ov/XML/npc.xml" | head -n 1 | cut -d: -f1)
  if "$game" --check-data --resources "$work/ov" >"$work/check.txt" 2>&1; then
    echo "--check-data took the bad name"; exit 1
  fi
  grep -q "^XML/npc.xml:$line: <npc> 属性 \"名称\": the byte FF is not UTF-8" "$work/check.txt" ||
    { echo "the refusal does not name the place:"; cat "$work/check.txt"; exit 1; }
  cd "$work"
  "$game" --headless --seed 1 --data-dir "$work/d" --resources "$work/ov" --script "$scripts/bad_table.txt" >/dev/null 2>&1
  [ ! -e "$work/d/cd.txt" ] || { echo "a save was written on refused tables"; exit 1; }
  ;;
locked)
  mkdir -p "$work/d"
  # flock(1) holds the lock the way a running game does; the game under it opens the file anew.
  status=0
  flock -n "$work/d/.lock" "$game" --headless --data-dir "$work/d" --frames 1 2>"$work/err.txt" || status=$?
  [ "$status" = 3 ] || { echo "exit status $status, expected 3"; cat "$work/err.txt"; exit 1; }
  grep -q "another hourfall is using the data folder" "$work/err.txt" || { cat "$work/err.txt"; exit 1; }
  [ ! -e "$work/d/cd.txt" ] && [ ! -e "$work/d/settings.txt" ] || { echo "the second game wrote into the folder"; exit 1; }
  # Free again, the folder opens.
  "$game" --headless --data-dir "$work/d" --frames 1 >/dev/null 2>&1
  ;;
sigterm)
  mkdir -p "$work/d"
  "$game" --headless --data-dir "$work/d" --frames 100000000 >"$work/err.txt" 2>&1 &
  pid=$!
  # Started once it holds the folder and has read its (absent) save.
  i=0
  until grep -q "no save file yet" "$work/err.txt" 2>/dev/null; do
    i=$((i + 1))
    [ $i -lt 600 ] || { kill -9 $pid; echo "the game did not start"; exit 1; }
    sleep 0.1
  done
  kill -TERM $pid
  status=0
  wait $pid || status=$?
  [ "$status" = 143 ] || { echo "exit status $status, expected 143"; exit 1; }
  grep -q "stopped by signal 15" "$work/err.txt" || { cat "$work/err.txt"; exit 1; }
  [ -s "$work/d/cd.txt" ] || { echo "no save on the way out"; exit 1; }
  ;;
window-sigterm)
  command -v Xvfb >/dev/null || { echo "no Xvfb here: skipped"; exit 77; }
  mkdir -p "$work/d"
  Xvfb -displayfd 3 -screen 0 800x1300x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.txt" &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null' EXIT
  i=0
  until [ -s "$work/display" ]; do
    i=$((i + 1))
    [ $i -lt 100 ] || { echo "Xvfb did not start"; cat "$work/xvfb.txt"; exit 1; }
    sleep 0.1
  done
  DISPLAY=:$(cat "$work/display") SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/d" >"$work/err.txt" 2>&1 &
  pid=$!
  i=0
  until grep -q "no save file yet" "$work/err.txt" 2>/dev/null; do
    i=$((i + 1))
    [ $i -lt 600 ] || { kill -9 $pid; echo "the game did not start"; cat "$work/err.txt"; exit 1; }
    sleep 0.1
  done
  kill -TERM $pid
  status=0
  wait $pid || status=$?
  [ "$status" = 143 ] || { echo "exit status $status, expected 143"; cat "$work/err.txt"; exit 1; }
  grep -q "stopped by signal 15" "$work/err.txt" || { cat "$work/err.txt"; exit 1; }
  [ -s "$work/d/cd.txt" ] || { echo "no save on the way out"; exit 1; }
  ;;
*) echo "unknown case $case_"; exit 2 ;;
esac
echo "ok"
