#!/usr/bin/env bash
# The real program on a virtual display, playing into jack_midi_dump on a private JACK
# server: it starts with that port open and its pages shown, sends nothing at start-up,
# plays the PC keys with the stored channel, transpose and velocities, and is closed through
# its menu, writing its settings file. Stops only what it started.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/../lib/program.sh"

start_session program
start_program "$build" $'[Midi]\r\nOutDeviceName=midi-monitor:input\r\nChannel=3\r\n[NoteParameter]\r\nTranspose=12\r\nOnVelocity=100\r\nOffVelocity=10\r\n'

[ -z "$(dumped)" ] || fail "something was sent at start-up: $(dumped | tr '\n' ',')"
jack_lsp -c | grep -A1 '^midi-monitor:input' | grep -q . || fail "the dump port is not connected"

xdotool keydown --window "$window" a; sleep 0.2; xdotool keyup --window "$window" a
xdotool keydown --window "$window" k; sleep 0.2; xdotool keyup --window "$window" k
expect_sent "the keys" $'92 48 64\n82 48 0a\n92 54 64\n82 54 0a'

close_by_menu
grep -q $'^OutDeviceName=midi-monitor:input\r$' "$work/app/tavorin.ini" || fail "the settings file lacks the port"
grep -q $'^Channel=3\r$' "$work/app/tavorin.ini" || fail "the settings file lacks the channel"
grep -q $'^Transpose=12\r$' "$work/app/tavorin.ini" || fail "the settings file lacks the transpose"
grep -q '^\[ControlChange\]' "$work/app/tavorin.ini" || fail "the settings file is not complete"
echo "e2e program: passed"
