# The framing check of a played route (sourced by playthroughRoute.bash):
# playthrough watches every message of the road and prints a line
# "not in view: route R frame F: map M event E step S: FIGURE ..." for each
# figure of a scene it found out of the picture or behind terrain
# (tools/framing/SceneFraming.h), and a line "framing exception met: ..."
# for each known exception it passed over, and "framing exception unmet:"
# for each exception listed for the route that it never met; the played
# output is shown before this runs.
check_route_framing() {
  local played="$1" count
  count="$(grep -c '^not in view:' "$played" || true)"
  if [ "$count" -gt 0 ]; then
    echo "route $route showed $count figure(s) of its scenes out of view (the 'not in view:' lines above)"
    return 1
  fi
  count="$(grep -c '^framing exception unmet:' "$played" || true)"
  if [ "$count" -gt 0 ]; then
    echo "route $route never met $count of its framing exceptions (the 'framing exception unmet:' lines above)"
    return 1
  fi
}
