#!/usr/bin/env bash
# Route 1's boss battles with human hands, from the route's own saves; the
# checks are in playthroughBosses.bash.
route=1
bosses="8 13 14 16 22 28 30 87 34 39 40 44 50 51 56 78 84 85"
source "$(dirname "$0")/playthroughBosses.bash"
