# The story's boss battles played as a person plays them (sourced by
# playthroughBosses1.sh and playthroughBosses2.sh with $route and $bosses
# set): each battle from the save its route wrote before it (kept by the
# route's own check, playthroughRoute.bash, at the levels the road reaches
# it), with playthrough's human hands, on six clocks. A battle passes when
# at least five of the six are won within 60 rounds (60 a stage in the
# three-stage battle, where the next member comes in alone when one falls,
# and the story goes on whichever member wins it). The battles shared by
# both routes (the road is the same up to episode 6's end) are checked on
# route 1.
set -euo pipefail
bin="$1"
game="$(cd "$2" && pwd)"
saves="$bin/../boss-saves/route$route"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

budget=45000     # frames an attempt may take: the walk from the save and the battle
rounds_allowed=60
clocks="1700011111 1700022222 1700033333 1700044444 1700055555 1700066666"
parallel="${BOSS_JOBS:-4}"

for group in $bosses; do
  [ -f "$saves/boss-$group.dat" ] || { echo "no save before battle $group in $saves (run e2e.playthroughRoute$route)"; exit 1; }
done

# One attempt: a folder of links to the game with the boss save in slot 2
# (the game replaces a file it writes, so the links never change the game).
attempt() {
  local group="$1" clock="$2" dir="$out/$1-$2"
  mkdir -p "$dir"
  cp -rs "$game/." "$dir/game"
  rm -f "$dir"/game/Save_*.dat
  cp "$saves/boss-$group.dat" "$dir/game/Save_2.dat"
  "$bin/playthrough" --route "$route" --continue 2 --boss "$group" --human-hands --workdir "$dir/game" \
    --out "$dir/keys" --clock "$clock" --null-gfx --frames "$budget" >"$dir/log" 2>"$dir/err" || true
  rm -rf "$dir/game"
}
export -f attempt
export bin game saves out route budget
for group in $bosses; do
  for clock in $clocks; do echo "$group $clock"; done
done | xargs -P "$parallel" -n 2 bash -c 'attempt "$0" "$1"'

failed=0
for group in $bosses; do
  wins=0
  line=""
  for clock in $clocks; do
    # The three-stage battle (group 57) goes on after a member falls alone:
    # it is won when a later stage wins it, with the rounds allowed per stage.
    result="$(sed -nE 's/^[0-9]+ boss [0-9]+ (won|lost) in ([0-9]+) rounds( over ([0-9]+) stages)?$/\1 \2 \4/p' "$out/$group-$clock/log")"
    if [ -z "$result" ]; then
      line+=" unfinished"
    else
      read -r outcome rounds stages <<<"$result"
      stages="${stages:-1}"
      line+=" $outcome:$rounds"
      [ "$stages" -gt 1 ] && line+="/$stages"
      [ "$outcome" = won ] && [ "$rounds" -le $((rounds_allowed * stages)) ] && wins=$((wins + 1))
    fi
  done
  echo "battle $group: won $wins of 6 ($line )"
  if [ "$wins" -lt 5 ]; then
    failed=1
    for clock in $clocks; do
      tail -3 "$out/$group-$clock/err" | sed "s/^/  $clock: /"
    done
  fi
done
[ "$failed" -eq 0 ] || { echo "a boss battle was won on fewer than five of six clocks"; exit 1; }
echo ok
