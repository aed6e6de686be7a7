#!/usr/bin/env bash
# The warning box under a real X server (an Xvfb of our own, no window
# manager): the game started without "Data.dat" shows its box over the game
# window with the text drawn in the game's face, waits, and ends with -1 once
# Return closes it; a start refused because the configuration tool runs
# shows its box before any game window and ends with 0 on a click on OK.
# The windows' legacy WM_NAME carries the Japanese titles as compound text.
# Skipped (77) when Xvfb, xdotool, xwd or xprop is missing.
set -euo pipefail
bin="$1"
game="$2"
for tool in Xvfb xdotool xwd xprop; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (tools/install-deps.sh installs it)"; exit 77; }
done
work="$(mktemp -d)"
xvfb=""
gamePid=""
cleanup() {
  [ -n "$gamePid" ] && kill "$gamePid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 1 400); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }
  sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb gave no display"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy LANG=C.UTF-8 LC_ALL=C.UTF-8

# A game folder of links, less Data.dat and the locks.
gameCopy() {
  mkdir -p "$1"
  for entry in "$game"/*; do ln -s "$entry" "$1/"; done
  rm -f "$1/Data.dat" "$1/Game.lock" "$1/Config.lock" "$1"/Save_*.dat
}

# The id of the top-level window whose name (_NET_WM_NAME, as xwininfo reads
# it) starts with $1, once there; the X server is ours, so it is the game's.
windowNamed() {
  local id
  for _ in $(seq 1 1200); do
    [ -n "$gamePid" ] && ! kill -0 "$gamePid" 2>/dev/null && return 1
    id="$(xwininfo -root -children 2>/dev/null | awk -v name="\"$1" 'index($0, name) { print $1; exit }')"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

# BOX_SHOTS=folder keeps the boxes and the whole screen as PNGs to look at.
keepShot() {
  [ -n "${BOX_SHOTS:-}" ] || return 0
  cp "$work/$1.png" "$BOX_SHOTS/" 2>/dev/null || true
  xwd -silent -root -out "$work/screen.xwd" && "$bin/boxcheck" "$work/screen.xwd" x --png "$BOX_SHOTS/$1-screen.png" >/dev/null || true
}

# Dumps the box until it shows the text (the first paint may trail the
# window's mapping by a moment); fails after some seconds.
expectBoxText() {
  local id="$1" text="$2" name="$3"
  for _ in $(seq 1 80); do
    if xwd -silent -id "$id" -out "$work/$name.xwd" 2>/dev/null &&
      "$bin/boxcheck" "$work/$name.xwd" "$text" --png "$work/$name.png" >"$work/$name.check"; then
      cat "$work/$name.check"
      keepShot "$name"
      return 0
    fi
    sleep 0.25
  done
  cat "$work/$name.check" 2>/dev/null || true
  keepShot "$name"
  echo "$name: the box does not show its text"
  return 1
}

# 1. No Data.dat: the game window opens, then the box over it. The folder's
# name is long enough to wrap.
noData="$work/a-folder-whose-name-is-long-enough/to-make-the-path-wrap-in-the-box/noData"
gameCopy "$noData"
folder="$(cd "$noData" && pwd -P)"
(cd "$noData" && exec "$bin/corvadine" 2>"$work/noData.err") &
gamePid=$!
box="$(windowNamed 'Error"')" || { cat "$work/noData.err"; echo "no box named Error"; exit 1; }
expectBoxText "$box" "ゲームデータ「Data.dat」が見つかりません。\n場所：$folder" noData
# The same pixels are not some other text: one kanji changed must not pass.
! "$bin/boxcheck" "$work/noData.xwd" "ゲームデータ「Data.dat」が見つかりません。\n場面：$folder" >/dev/null ||
  { echo "the comparison passed a wrong text"; exit 1; }

# The game window's legacy name is the title, not UTF-8 read as Latin-1.
main="$(windowNamed 'コルヴァディン')" || { echo "no game window beside the box"; exit 1; }
xprop -id "$main" WM_NAME | tee "$work/mainName"
grep -F 'WM_NAME(COMPOUND_TEXT) = "コルヴァディン' "$work/mainName" >/dev/null &&
  grep -F '閉ざされた星晶' "$work/mainName" >/dev/null || { echo "the game window's WM_NAME is wrong"; exit 1; }

# The box waits for the player; Return ends it, and the game with -1.
sleep 0.3
kill -0 "$gamePid" 2>/dev/null || { echo "the game did not wait on its box"; exit 1; }
# With no window manager the keyboard follows the pointer: over the box.
xdotool mousemove --window "$box" 10 10 key Return
status=0
for _ in $(seq 1 600); do kill -0 "$gamePid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$gamePid" 2>/dev/null && { echo "Return did not close the box"; exit 1; }
wait "$gamePid" || status=$?
gamePid=""
[ "$status" = 255 ] || { cat "$work/noData.err"; echo "no Data.dat ended with $status, not -1"; exit 1; }
grep -F '[Error]' "$work/noData.err" | grep -F 'Data.dat' >/dev/null || { echo "no stderr line about Data.dat"; exit 1; }

# 2. The configuration tool runs: its box comes before any game window.
gameCopy "$work/tool"
exec {toolfd}>"$work/tool/Config.lock"
flock -n "$toolfd"
(cd "$work/tool" && exec "$bin/corvadine" 2>"$work/tool.err" {toolfd}>&-) &
gamePid=$!
box="$(windowNamed '警告"')" || { cat "$work/tool.err"; echo "no box for the configuration tool"; exit 1; }
text="コンフィグの実行中には起動できません。"
expectBoxText "$box" "$text" tool
xprop -id "$box" WM_NAME | tee "$work/boxName"
grep -F 'WM_NAME(COMPOUND_TEXT) = "警告"' "$work/boxName" >/dev/null || { echo "the box's WM_NAME is wrong"; exit 1; }
# A click on OK ends it, and the refused start with 0.
read -r bx by < <("$bin/boxcheck" --button "$text")
xdotool mousemove --window "$box" "$bx" "$by" click 1
for _ in $(seq 1 600); do kill -0 "$gamePid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$gamePid" 2>/dev/null && { echo "a click on OK did not close the box"; exit 1; }
exec {toolfd}>&-
status=0
wait "$gamePid" || status=$?
gamePid=""
[ "$status" = 0 ] || { cat "$work/tool.err"; echo "the refused start ended with $status"; exit 1; }
echo ok
