#!/usr/bin/env bash
# Route 2's own boss battles with human hands, from the route's own saves
# (the battles up to episode 6's end are the same as route 1's and are
# checked there); the checks are in playthroughBosses.bash.
route=2
bosses="71 72 78 57 64 65"
source "$(dirname "$0")/playthroughBosses.bash"
