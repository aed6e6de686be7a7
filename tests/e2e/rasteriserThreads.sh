#!/usr/bin/env bash
# On Mesa's software rasteriser the game and playtest draw on their own
# thread: no "llvmpipe-N" thread runs, since one can be left holding a fence
# that the drawing thread frees (platform/README.md). A thread count the
# person sets in LP_NUM_THREADS is kept. Exit 77 where the GL driver is not
# llvmpipe (no rasteriser threads even when asked for).
set -euo pipefail
bin="$1"
game="$2"
work="$(mktemp -d)"
# The program being watched runs under a command substitution's subshell:
# its pid is kept in a file so an interrupted check still ends it.
cleanup() {
  [ -f "$work/watched.pid" ] && kill "$(cat "$work/watched.pid")" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A game folder of its own, so saves and locks stay out of the shared one.
for entry in "$game"/*; do ln -s "$entry" "$work/"; done
rm -f "$work/Game.lock" "$work/Config.lock" "$work"/Save_*.dat
cd "$work"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

rasteriserThreads() { cat /proc/"$1"/task/*/comm 2>/dev/null | grep -c '^llvmpipe-' || true; }
driverLoaded() { grep -q 'swrast_dri\|libgallium' /proc/"$1"/maps 2>/dev/null; }

# Starts the command in the background, waits until its GL driver is loaded
# (at most 30 s), then watches its threads for three seconds: prints the most
# rasteriser threads seen at once.
watch() {
  "$@" >run.log 2>&1 &
  local child=$! most=0 n
  echo "$child" >watched.pid
  for _ in $(seq 1 300); do
    driverLoaded "$child" && break
    kill -0 "$child" 2>/dev/null || { cat run.log >&2; echo "$* ended before drawing" >&2; exit 1; }
    sleep 0.1
  done
  for _ in $(seq 1 30); do
    n=$(rasteriserThreads "$child")
    [ "$n" -gt "$most" ] && most=$n
    sleep 0.1
  done
  if ! kill -0 "$child" 2>/dev/null; then cat run.log >&2; echo "$* ended while watched" >&2; exit 1; fi
  kill -TERM "$child"
  wait "$child" || true
  echo "$most"
}

# The person's own choice is kept, and shows whether this driver has threads.
asked=$(LP_NUM_THREADS=2 watch "$bin/corvadine")
echo "corvadine with LP_NUM_THREADS=2: $asked rasteriser threads"
if [ "$asked" -le 0 ]; then
  echo "the GL driver here is not llvmpipe with threads: nothing to check"
  exit 77
fi
[ "$asked" = 2 ] || { echo "LP_NUM_THREADS=2 was not kept (saw $asked threads)"; exit 1; }

unset LP_NUM_THREADS
at_title=$(watch "$bin/corvadine")
echo "corvadine at its title: $at_title rasteriser threads"
[ "$at_title" = 0 ] || { echo "the game rasterises on llvmpipe's threads"; exit 1; }

walking=$(watch "$bin/playtest" --frames 100000 --workdir .)
echo "playtest drawing: $walking rasteriser threads"
[ "$walking" = 0 ] || { echo "playtest rasterises on llvmpipe's threads"; exit 1; }
echo ok
