#!/usr/bin/env bash
# Start-up failures end non-zero with a line on stderr: a game folder
# without "Data.dat", with one of the wrong size or with one whose records
# the tables could never have made; without "Data/Dialogue.dat" or with a
# damaged one; with a picture or a mesh the graphics resources cannot load
# (the line names the file). A sound device that will not open is told in
# its box and the game plays on; a machine without one plays on silent.
set -euo pipefail
bin="$1"
game="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# A copy of the game folder made of links; the named files of it (paths
# inside the folder, "Data/Dialogue.dat" or "Res/Xfile_327.x") are left out,
# their folders made of links too.
linkedFolder() {
  local folder="$1" sub
  shift
  mkdir "$folder"
  for entry in "$game"/*; do ln -s "$entry" "$folder/"; done
  rm -f "$folder/Game.lock"
  for left in "$@"; do
    sub="$(dirname "$left")"
    if [ "$sub" != . ] && [ -L "$folder/$sub" ]; then
      rm "$folder/$sub"
      mkdir "$folder/$sub"
      for entry in "$game/$sub"/*; do ln -s "$entry" "$folder/$sub/"; done
    fi
    rm -f "$folder/$left"
  done
}

# Runs the game in a folder: its exit status in $status, stderr in FOLDER.err.
runGame() {
  local folder="$1"
  status=0
  (cd "$folder" && timeout 60 "$bin/corvadine" 2>"$folder.err") || status=$?
  cat "$folder.err"
}

# A refused data file ends with -1 after a box (its line on stderr when
# headless) naming the file and the folder it was looked for in.
expectFileRefused() {
  local folder="$1" file="$2" status
  runGame "$folder"
  [ "$status" = 255 ] || { echo "$folder: ended with $status, not -1"; exit 1; }
  grep -F '[Error]' "$folder.err" | grep -F "「$file」" >/dev/null || { echo "$folder: no box about $file"; exit 1; }
  grep -F "$(cd "$folder" && pwd -P)" "$folder.err" >/dev/null || { echo "$folder: the box does not name the folder"; exit 1; }
}

# A missing Data.dat, one of any size but 170,960 bytes, and one of the
# right size holding zeros or noise.
linkedFolder "$work/noData" Data.dat
expectFileRefused "$work/noData" Data.dat
for size in 1000 170959 170961; do
  linkedFolder "$work/size$size" Data.dat
  head -c "$size" /dev/zero > "$work/size$size/Data.dat"
  expectFileRefused "$work/size$size" Data.dat
done
linkedFolder "$work/zeroData" Data.dat
head -c 170960 /dev/zero > "$work/zeroData/Data.dat"
expectFileRefused "$work/zeroData" Data.dat
grep -F 'Data.dat: item 0: no name' "$work/zeroData.err" >/dev/null || { echo "zeros: no line saying why"; exit 1; }
grep -F '中身が正しくありません' "$work/zeroData.err" >/dev/null || { echo "zeros: the box does not say the contents are wrong"; exit 1; }
linkedFolder "$work/noiseData" Data.dat
head -c 170960 /dev/urandom > "$work/noiseData/Data.dat"
expectFileRefused "$work/noiseData" Data.dat

# The story's lines missing, cut short, or noise.
linkedFolder "$work/noDialogue" Data/Dialogue.dat
expectFileRefused "$work/noDialogue" Data/Dialogue.dat
grep -F '見つかりません' "$work/noDialogue.err" >/dev/null || { echo "no dialogue: the box does not say it is missing"; exit 1; }
linkedFolder "$work/cutDialogue" Data/Dialogue.dat
head -c 5000 "$game/Data/Dialogue.dat" > "$work/cutDialogue/Data/Dialogue.dat"
expectFileRefused "$work/cutDialogue" Data/Dialogue.dat
grep -F '壊れています' "$work/cutDialogue.err" >/dev/null || { echo "cut dialogue: the box does not say it is damaged"; exit 1; }
linkedFolder "$work/noiseDialogue" Data/Dialogue.dat
head -c 100000 /dev/urandom > "$work/noiseDialogue/Data/Dialogue.dat"
expectFileRefused "$work/noiseDialogue" Data/Dialogue.dat

# The same folder with its pictures gone: the resources fail.
mkdir -p "$work/noPictures/Res"
for entry in "$game"/*; do [ "$(basename "$entry")" = Res ] || ln -s "$entry" "$work/noPictures/"; done
runGame "$work/noPictures"
[ "$status" = 1 ] || { echo "missing pictures ended with $status"; exit 1; }
grep -q 'graphics resources' "$work/noPictures.err" || { echo "no line about the resources"; exit 1; }

# One damaged picture and one missing mesh: the box keeps its text, the
# stderr line names the file to restore.
linkedFolder "$work/badPicture" Res/Bitmap_157.bmp
head -c 3000 /dev/urandom > "$work/badPicture/Res/Bitmap_157.bmp"
runGame "$work/badPicture"
[ "$status" = 1 ] || { echo "a damaged picture ended with $status"; exit 1; }
grep -F '[Error] メモリが不足しています。' "$work/badPicture.err" >/dev/null || { echo "a damaged picture: no box"; exit 1; }
grep -F 'Res/Bitmap_157.bmp' "$work/badPicture.err" >/dev/null || { echo "a damaged picture is not named"; exit 1; }
linkedFolder "$work/noMesh" Res/Xfile_327.x
runGame "$work/noMesh"
[ "$status" = 1 ] || { echo "a missing mesh ended with $status"; exit 1; }
grep -F 'Res/Xfile_327.x' "$work/noMesh.err" >/dev/null || { echo "a missing mesh is not named"; exit 1; }

# playtest says the same and ends non-zero too.
for folder in noData size1000 zeroData noDialogue; do
  status=0
  "$bin/playtest" --frames 5 --workdir "$work/$folder" 2>/dev/null || status=$?
  [ "$status" != 0 ] || { echo "playtest started in $folder"; exit 1; }
done

# Sound: a device the system lists that will not open (SDL's disk driver
# told to write where it cannot) shows the primary buffer's box once the
# title's first song settles the opening, and the game plays on silent; no
# sound card at all (the dummy driver) plays on without a box.
linkedFolder "$work/sound"
status=0
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/no/such/folder/out.raw" \
  "$bin/playtest" --frames 600 --null-gfx --workdir "$work/sound" --state >"$work/sound.out" 2>"$work/sound.err" || status=$?
cat "$work/sound.err"
[ "$status" = 0 ] || { echo "a refusing sound device ended the game with $status"; exit 1; }
[ "$(grep -cF '[Error] プライマリ・バッファの作成に失敗' "$work/sound.err")" = 1 ] || { echo "no single box about the sound device"; exit 1; }
grep -q '^scene=' "$work/sound.out" || { echo "the game did not play on after the sound box"; exit 1; }
status=0
SDL_AUDIODRIVER=dummy "$bin/playtest" --frames 600 --null-gfx --workdir "$work/sound" 2>"$work/silent.err" >/dev/null || status=$?
[ "$status" = 0 ] || { echo "the dummy driver ended the game with $status"; exit 1; }
if grep -F '[Error]' "$work/silent.err"; then echo "a machine without sound got a box"; exit 1; fi
echo ok
