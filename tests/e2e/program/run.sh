#!/usr/bin/env bash
# The real program on a virtual display, playing into jack_midi_dump on a private JACK
# server: it starts with that port open and its pages shown, sends nothing at start-up,
# plays the PC keys with the stored channel, transpose and velocities, and is closed through
# its menu while the hex sender still has packets to send, ending cleanly and writing its
# settings file. That file keeps its Japanese names next to a stray byte, its owner and its
# second name. A second start with named pipes in place of note.ini and program.ini comes
# up all the same. Stops only what it started.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/../lib/program.sh"

start_session program
# Japanese names in UTF-8 and one line with a byte from another editor.
prepare_program "$build" $'[Midi]\r\nOutDeviceName=midi-monitor:input\r\nChannel=3\r\n[NoteParameter]\r\nTranspose=12\r\nOnVelocity=100\r\nOffVelocity=10\r\n[SystemExclusiveSend]\r\nInterval=500\r\nPacketSize=128\r\n[FormMain]\r\nDrumFontName=ＭＳ 明朝\r\nBinaryFontName=IPAゴシック\r\n[Mine]\r\nNote=caf\xe9\r\n'
settings="$work/app/tavorin.ini"
ln "$settings" "$work/app/second-name.ini"
owner=$(id -u):$(id -g)
if [ "$(id -u)" -eq 0 ]; then owner=4242:4343; chown "$owner" "$settings"; fi
launch_program

[ -z "$(dumped)" ] || fail "something was sent at start-up: $(dumped | tr '\n' ',')"
jack_lsp -c | grep -A1 '^midi-monitor:input' | grep -q . || fail "the dump port is not connected"

xdotool keydown --window "$window" a; sleep 0.2; xdotool keyup --window "$window" a
xdotool keydown --window "$window" k; sleep 0.2; xdotool keyup --window "$window" k
expect_sent "the keys" $'92 48 64\n82 48 0a\n92 54 64\n82 54 0a'

# A message of 402 bytes: four packets of 128 bytes and a last one, one each half second.
sender_memo=(460 200)
send_button=(361 379)
xdotool key --window "$window" alt+c; sleep 0.5
xdotool mousemove --window "$window" "${sender_memo[@]}" click 1; sleep 0.3
xdotool type --delay 1 "F0 $(printf '01 %.0s' $(seq 400))F7"
xdotool mousemove --window "$window" "${send_button[@]}" click 1
close_by_menu
grep -q $'^Interval=500\r$' "$settings" || fail "the settings file lacks the send interval"
grep -q $'^PacketSize=128\r$' "$settings" || fail "the settings file lacks the packet size"
grep -q $'^OutDeviceName=midi-monitor:input\r$' "$settings" || fail "the settings file lacks the port"
grep -q $'^Channel=3\r$' "$settings" || fail "the settings file lacks the channel"
grep -q $'^Transpose=12\r$' "$settings" || fail "the settings file lacks the transpose"
grep -q '^\[ControlChange\]' "$settings" || fail "the settings file is not complete"
for line in 'DrumFontName=ＭＳ 明朝' 'BinaryFontName=IPAゴシック' $'Note=caf\xe9'; do
  LC_ALL=C grep -q "^$line"$'\r$' "$settings" || fail "the settings file lost the line $line"
done
cmp -s "$settings" "$work/app/second-name.ini" || fail "the settings file's second name shows the old contents"
[ "$(stat -c %u:%g "$settings")" = "$owner" ] || fail "the settings file changed its owner to $(stat -c %u:%g "$settings")"

rm -f "$work/app/note.ini" "$work/app/program.ini"
mkfifo "$work/app/note.ini" "$work/app/program.ini"
launch_program
close_by_menu
[ -p "$work/app/note.ini" ] && [ -p "$work/app/program.ini" ] || fail "the pipes are gone"
echo "e2e program: passed"
