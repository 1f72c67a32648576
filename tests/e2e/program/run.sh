#!/usr/bin/env bash
# The real program on a virtual display, playing into jack_midi_dump on a private JACK
# server: it starts with that port open and its pages shown, sends nothing at start-up,
# plays the PC keys with the stored channel, transpose and velocities, and is closed through
# its menu, writing its settings file. Stops only what it started.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)

source "$(dirname "$0")/../lib/jack.sh"

work=$(mktemp -d /tmp/tavorin-e2e-XXXXXX)
clients=()  # JACK clients and the display, stopped before the server
cleanup() {
  stop_jack_clients "${clients[@]}"
  stop_jack_server
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "e2e program: FAIL: $*"; [ -f "$work/dump.txt" ] && sed 's/^/  dump: /' "$work/dump.txt"; exit 1; }

start_jack_server "tavorin-e2e-$$" "$work/jackd.log" || fail "the JACK server did not start"
stdbuf -oL jack_midi_dump >"$work/dump.txt" 2>/dev/null &
clients+=($!)
wait_until 100 sh -c 'jack_lsp | grep -q "^midi-monitor:input$"' || fail "jack_midi_dump did not start"

display=":$((50 + $$ % 200))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
clients+=($!)
export DISPLAY="$display"
wait_until 100 xdotool getdisplaygeometry || fail "Xvfb did not start"

mkdir -p "$work/app"
cp "$build/tavorin" "$work/app/"
for data in "$build"/note.ini "$build"/program.ini "$build"/README.TXT; do
  [ -e "$data" ] && cp "$data" "$work/app/"
done
printf '[Midi]\r\nOutDeviceName=midi-monitor:input\r\nChannel=3\r\n[NoteParameter]\r\nTranspose=12\r\nOnVelocity=100\r\nOffVelocity=10\r\n' \
  >"$work/app/tavorin.ini"

QT_QPA_PLATFORM=xcb "$work/app/tavorin" >"$work/program.log" 2>&1 &
program=$!
clients=("$program" "${clients[@]}")
wait_until 150 xdotool search --name '^Tavorin$' || fail "the main window did not appear"
window=$(xdotool search --name '^Tavorin$' | head -1)
sleep 0.5

dumped() { grep -E '^ *[0-9]+:' "$work/dump.txt" | sed -E 's/^ *[0-9]+: *//' | grep -oE '^([0-9a-f]{2} ?)+' | sed 's/ *$//'; }
[ -z "$(dumped)" ] || fail "something was sent at start-up: $(dumped | tr '\n' ',')"
jack_lsp -c | grep -A1 '^midi-monitor:input' | grep -q . || fail "the dump port is not connected"

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool keydown --window "$window" a; sleep 0.2; xdotool keyup --window "$window" a
xdotool keydown --window "$window" k; sleep 0.2; xdotool keyup --window "$window" k
sleep 0.5
expected=$'92 48 64\n82 48 0a\n92 54 64\n82 54 0a'
[ "$(dumped)" = "$expected" ] || fail "the keys sent: $(dumped | tr '\n' ',') expected $(echo "$expected" | tr '\n' ',')"

xdotool key --window "$window" alt+b; sleep 0.3; xdotool key --window "$window" x
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "the program did not close through its menu"
wait "$program"; code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
grep -q $'^OutDeviceName=midi-monitor:input\r$' "$work/app/tavorin.ini" || fail "the settings file lacks the port"
grep -q $'^Channel=3\r$' "$work/app/tavorin.ini" || fail "the settings file lacks the channel"
grep -q $'^Transpose=12\r$' "$work/app/tavorin.ini" || fail "the settings file lacks the transpose"
grep -q '^\[ControlChange\]' "$work/app/tavorin.ini" || fail "the settings file is not complete"
echo "e2e program: passed"
