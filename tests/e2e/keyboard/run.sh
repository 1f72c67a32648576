#!/usr/bin/env bash
# The PC keyboard on the real program: a key held while every core is busy sounds once,
# and on a Japanese layout the keys that play the two top notes play them, shifted or
# not, and a shifted key ends what it began. Stops only what it started.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/../lib/program.sh"

start_session keyboard
start_program "$build" $'[Midi]\r\nOutDeviceName=midi-monitor:input\r\n'

# Through the X server's own input (XTEST), so that it repeats the held key.
start_busy_loops
xdotool keydown a; sleep 1.5; xdotool keyup a
stop_busy_loops
expect_sent "A held 1.5 s with every core busy" $'90 3c 78\n80 3c 28'

# Shift is let go before each key: the key's release then types something else.
setxkbmap jp || fail "setxkbmap could not load the Japanese layout"
sleep 0.5
for key in colon asciicircum 7; do
  xdotool keydown Shift_L keydown "$key"; sleep 0.1; xdotool keyup Shift_L; sleep 0.1; xdotool keyup "$key"
  xdotool keydown "$key"; sleep 0.1; xdotool keyup "$key"
done
expect_sent "the JIS : and ^ keys, shifted and not, and the 7 key" \
  $'90 4c 78\n80 4c 28\n90 4c 78\n80 4c 28\n90 4d 78\n80 4d 28\n90 4d 78\n80 4d 28'

close_by_menu
echo "e2e keyboard: passed"
