#!/usr/bin/env bash
# The real program when its JACK server dies under it: killed while the hex sender sends a
# long SysEx in small packets, the monitor takes a flood and a key is held. The program
# stays up without spinning, the send ends with one error box, and once the server runs
# again the user picks the port from the menu and the input again, plays, and closes the
# window, which ends with exit code 0 and writes the settings. Stops only what it started.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/../lib/program.sh"
peer="$build/tests/e2e/peer/e2e_jack_peer"

start_session devices
[ -x "$peer" ] || fail "$peer is not built"

# start_peers ROUND: a tone generator that records what reaches it, and a keyboard that
# plays into the program's input, as the user's setup brings them up with the server.
start_peers() {
  "$peer" synth --record "$work/synth-$1.bin" 2>>"$work/peer.log" &
  clients+=($!)
  "$peer" keys --rate "$2" --seconds 60 --delay 0 >/dev/null 2>>"$work/peer.log" &
  clients+=($!)
  wait_until 100 sh -c "jack_lsp | grep -q '^synth:in\$' && jack_lsp | grep -q '^keys:out\$'" ||
    fail "the peers did not start (round $1)"
}
received() { stat -c %s "$work/synth-$1.bin" 2>/dev/null || echo 0; }
start_peers 1 5000

# A SysEx of 64 KB, sent in packets of 128 bytes every 5 ms: half a minute of sending.
mkdir -p "$work/files"
syx="$work/files/dump.syx"
{ printf '\xf0'; head -c $((64 * 1024 - 2)) /dev/zero | tr '\000' '\001'; printf '\xf7'; } >"$syx"
start_program "$build" $'[Midi]\r\nOutDeviceName=synth:in\r\nInDeviceName=keys:out\r\n[SystemExclusiveSend]\r\nInterval=5\r\nPacketSize=128\r\n[FilePath]\r\nBinary='"$work/files/"$'\r\n'
boxes() { xdotool search --onlyvisible --name '^Tavorin$' 2>/dev/null | grep -vx "$window"; }
click() { xdotool mousemove --window "$window" "$@" click 1; sleep 0.3; }
port_menu=(102 11)
# The menu lists the ports as the server had them at start-up: the program's own output
# (the mapper's place), the session's dump, then the tone generator.
port_item() { echo 150 $((33 + 22 * $1)); }
eval "$(xdotool getwindowgeometry --shell "$window")"
send_button=(361 $((HEIGHT - 60)))
load_binary_button=(361 $((HEIGHT - 36)))
in_clear_button=(52 $((HEIGHT - 36)))

xdotool key --window "$window" alt+c
sleep 0.3
click_for_file_dialog "${load_binary_button[@]}" dump.syx
sleep 0.5
click "${send_button[@]}"
wait_until 100 sh -c "[ \$(stat -c %s '$work/synth-1.bin' 2>/dev/null || echo 0) -gt 1024 ]" || fail "the send did not start"
xdotool key --window "$window" alt+z
sleep 0.3

# --- the server dies, a key held -------------------------------------------------------
xdotool keydown a
wait_until 50 sh -c "od -An -tx1 '$work/synth-1.bin' | tr -d ' \n' | grep -q 903c78" || fail "the key did not sound"
kill_jack_server KILL
[ "$(received 1)" -lt "$(stat -c %s "$syx")" ] || fail "the send was over before the server died"

# The send stops at its first refusal with one box, and the key, ended as the box takes
# the keyboard, tells the same failure no more. The user closes the box with the mouse,
# the key still held and repeating into the main window (as a window manager gives it
# back), then lets it go: nothing more comes up.
wait_until 100 sh -c "xdotool search --onlyvisible --name '^Tavorin\$' | grep -vqx $window" ||
  fail "no message came up when the server died"
sleep 1
kill -0 "$program" 2>/dev/null || fail "the program ended when the server died"
[ "$(boxes | wc -l)" -eq 1 ] || fail "$(boxes | wc -l) boxes open at once"
box=$(boxes)
eval "$(xdotool getwindowgeometry --shell "$box" | sed 's/^/BOX_/')"
xdotool mousemove --window "$box" $((BOX_WIDTH - 40)) $((BOX_HEIGHT - 22)) click 1  # its OK button
wait_until 30 sh -c "! xdotool search --onlyvisible --name '^Tavorin\$' | grep -vqx $window" ||
  fail "the box did not close with its button"
give_keyboard "$window"
sleep 1
xdotool keyup a
more=0 quiet=0
while [ "$quiet" -lt 15 ] && [ "$more" -lt 10 ]; do
  kill -0 "$program" 2>/dev/null || fail "the program ended when the server died"
  if [ -z "$(boxes)" ]; then
    quiet=$((quiet + 1))
    sleep 0.2
    continue
  fi
  quiet=0
  more=$((more + 1))
  sleep 0.3
  give_keyboard "$(boxes | head -1)"; xdotool key Return
  wait_until 30 sh -c "! xdotool search --onlyvisible --name '^Tavorin\$' | grep -vqx $window"
done
[ "$more" -eq 0 ] || fail "$more more boxes after the first when the server died"
give_keyboard "$window"

# No busy loop: idle, the program takes next to no processor time.
ticks() { awk '{print $14 + $15}' "/proc/$program/stat"; }
before=$(ticks); sleep 2; after=$(ticks)
[ $((after - before)) -lt $(($(getconf CLK_TCK) / 2)) ] || fail "$((after - before)) ticks of processor time in 2 s without a server"

# --- the server runs again: the same port, chosen again, plays ----------------------------
start_jack_server "$jack_server_name" "$work/jackd.log" || fail "the JACK server did not start again"
start_peers 2 50
click "${port_menu[@]}"; click $(port_item 0)
click "${port_menu[@]}"; click $(port_item 2)
[ -z "$(boxes)" ] || fail "a message came up when the port was chosen again"
xdotool key a
wait_until 50 sh -c "[ \$(stat -c %s '$work/synth-2.bin' 2>/dev/null || echo 0) -ge 6 ]"
sleep 0.5
[ "$(od -An -tx1 "$work/synth-2.bin" | tr -d ' \n')" = 903c78803c28 ] ||
  fail "the port chosen again received $(od -An -tx1 "$work/synth-2.bin")"

# The monitor's port opens again with its clear button and shows what the keyboard plays.
xdotool key --window "$window" alt+c
sleep 0.3
click "${in_clear_button[@]}"
wait_until 50 sh -c "xdotool getwindowname $window >/dev/null && [ -n \"\$(jack_lsp -c keys:out | grep Tavorin:in)\" ]" ||
  fail "the input did not open again"

rm -f "$work/app/tavorin.ini"
close_by_menu
grep -q $'^OutDeviceName=synth:in\r$' "$work/app/tavorin.ini" || fail "the settings were not written at close"
grep -q $'^InDeviceName=keys:out\r$' "$work/app/tavorin.ini" || fail "the input port was not saved at close"
echo "e2e devices: passed"
