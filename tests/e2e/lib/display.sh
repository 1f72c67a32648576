# Sourced by the scripts that run the program on a virtual display.

source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

# start_display LOG [XVFB OPTIONS]: a display of its own, its number chosen by Xvfb among
# the free ones (a number made from the process id may be another run's display, whose
# keys and windows then mix with these); exports DISPLAY, leaves the server's process id
# in display_pid. By default a screen of 1280x1024 at 24 bits.
start_display() {
  local log=$1 number
  shift
  [ $# -gt 0 ] || set -- -screen 0 1280x1024x24
  number=$(mktemp)
  Xvfb -displayfd 3 "$@" -nolisten tcp 3>"$number" >"$log" 2>&1 &
  display_pid=$!
  wait_until 100 test -s "$number"
  display=":$(tr -dc 0-9 <"$number")"
  rm -f "$number"
  [ "$display" != : ] || return 1
  export DISPLAY=$display
  wait_until 100 xdotool getdisplaygeometry
}
