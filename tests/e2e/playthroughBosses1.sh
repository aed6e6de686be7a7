#!/usr/bin/env bash
# Route 1's boss battles with human hands, from the route's own saves; the
# checks are in playthroughBosses.bash.
route=1
# Battle 40 is left out: アルゴン's first action ends it, a loss the story goes on from.
bosses="8 13 14 16 22 28 30 87 34 39 44 50 51 56 78 84 85"
source "$(dirname "$0")/playthroughBosses.bash"
