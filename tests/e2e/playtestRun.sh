#!/usr/bin/env bash
# The headless driver runs the real game for 120 frames, prints its state
# and writes a 640 x 480 PNG of the last frame.
set -euo pipefail
bin="$1"
game="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

"$bin/playtest" --frames 120 --state --shot 60:"$out/mid.png" --shot 120:"$out/last.png" \
  --workdir "$game" --clock 1700000000 >"$out/state.txt"

cat "$out/state.txt"
grep -qx 'scene=1000' "$out/state.txt" || { echo "expected scene=1000"; exit 1; }
grep -qx 'frames=120' "$out/state.txt" || { echo "expected frames=120"; exit 1; }
for key in scene map event step money0 money1 money2 party levels hp story_flags player_row player_col song frames; do
  grep -q "^$key=" "$out/state.txt" || { echo "missing $key"; exit 1; }
done

for png in mid last; do
  f="$out/$png.png"
  [ -s "$f" ] || { echo "$f was not written"; exit 1; }
  # Signature, then IHDR's width and height.
  [ "$(head -c 8 "$f" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "$f is not a PNG"; exit 1; }
  size="$(dd if="$f" bs=1 skip=16 count=8 2>/dev/null | od -An -tx1 | tr -d ' \n')"
  [ "$size" = 00000280000001e0 ] || { echo "$f is not 640 x 480 ($size)"; exit 1; }
done

# Drawing only the frames just before the shot gives the same picture: the
# title fades in from black, so the frames undrawn before it must leave
# nothing behind that the shot would show.
"$bin/playtest" --frames 120 --draw-before-shots 5 --shot 120:"$out/near.png" \
  --workdir "$game" --clock 1700000000 >/dev/null
cmp -s "$out/last.png" "$out/near.png" || { echo "--draw-before-shots changed the picture"; exit 1; }

# The same run with the null device writes a picture too.
"$bin/playtest" --frames 3 --null-gfx --shot 3:"$out/null.png" --workdir "$game" >/dev/null
[ -s "$out/null.png" ] || { echo "null-device shot missing"; exit 1; }

# A shot past the last frame is an error, not silence.
if "$bin/playtest" --frames 2 --null-gfx --shot 5:"$out/late.png" --workdir "$game" 2>/dev/null; then
  echo "a shot that was never taken passed"; exit 1
fi

# --message-shots pages a scene by itself: the inn room's first
# conversation, started on arrival, leaves a picture per message. With keys
# of its own (a replayed road) it only takes pictures and never presses: with
# no key held the scene stands at its first message.
mkdir -p "$out/paged" "$out/held"
"$bin/playtest" --frames 6000 --map 21,26,53 --hidden --message-shots "$out/paged" \
  --workdir "$game" --clock 1700000000 >/dev/null
paged="$(ls "$out/paged" | wc -l)"
[ "$paged" -ge 5 ] || { echo "--message-shots paged $paged message(s) of the inn room's scene"; exit 1; }
: >"$out/nokeys.txt"
"$bin/playtest" --frames 2000 --map 21,26,53 --hidden --message-shots "$out/held" --input "$out/nokeys.txt" \
  --workdir "$game" --clock 1700000000 >/dev/null
held="$(ls "$out/held" | wc -l)"
[ "$held" -eq 1 ] || { echo "--message-shots with --input pressed on by itself ($held pictures)"; exit 1; }
# An arrival with --map stands in for the new game's opening: leaving a menu
# (here the central district's weapon shop, opened at its counter and
# closed with cancel) comes back to the same map, not to the opening's.
printf '100 101 decide\n250 251 cancel\n' >"$out/shop.txt"
"$bin/playtest" --frames 200 --null-gfx --map 1,18,16 --event 44 --input "$out/shop.txt" \
  --workdir "$game" --clock 1700000000 --state >"$out/shop-open.txt"
grep -qx 'scene=300' "$out/shop-open.txt" || { echo "the weapon shop did not open"; exit 1; }
"$bin/playtest" --frames 400 --null-gfx --map 1,18,16 --event 44 --input "$out/shop.txt" \
  --workdir "$game" --clock 1700000000 --state >"$out/shop-closed.txt"
grep -qx 'scene=0' "$out/shop-closed.txt" && grep -qx 'map=1' "$out/shop-closed.txt" ||
  { echo "leaving the shop did not come back to map 1:"; grep -E '^(scene|map)=' "$out/shop-closed.txt"; exit 1; }
echo ok
