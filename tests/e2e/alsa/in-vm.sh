#!/usr/bin/env bash
# The checks of run.sh, inside the virtual machine: the real program on a virtual display,
# on the ALSA sequencer with Midi Through (client 14) and VirMIDI 0-0..0-3 (16..19, raw
# devices hw:0,0..hw:0,3). Usage: in-vm.sh BUILD-FOLDER WORK-FOLDER (shared with the host).
set -uo pipefail
build=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
peer=$build/tests/e2e/alsa/e2e_alsa_peer
: >"$work/started"
check=alsa
source "$here/../lib/alsa-program.sh"

# ---- The peers: what reaches Midi Through, the program's own port, VirMIDI 0-2 (read off
# its raw device) and a peer that will quit and come back, and a sequencer client that sends
# to the program's input.
start_peer thru seq e2e-thru
start_peer own seq e2e-own
start_peer raw raw hw:0,2
start_peer back seq e2e-back
back_pid=$!
start_source() {
  exec {source}> >(exec stdbuf -oL "$peer" send e2e-src >"$work/source.txt" 2>&1)
  source_pid=$!
  peer_pids+=($source_pid)
  sent=0
}
start_source
source_send() {  # one message, as one event
  printf '%s\n' "$1" >&"$source"
  sent=$((sent + 1))
  wait_until 100 sh -c "[ \$(grep -c sent '$work/source.txt') -ge $sent ]" || fail "the sending peer: $(cat "$work/source.txt")"
}

app=$work/app
mkdir -p "$app"
cp "$build/tavorin" "$build/note.ini" "$build/program.ini" "$app/"
settings() { printf '%s\r\n' "$@" "[FilePath]" "Binary=$work/" "Text=$work/" >"$app/tavorin.ini"; }
settings '[Midi]' 'OutDeviceName=Midi Through:Midi Through Port-0' 'InDeviceName=e2e-src:out' \
  'Channel=2' '[NoteParameter]' 'OnVelocity=100' 'OffVelocity=10' \
  '[SystemExclusiveSend]' 'Interval=20' 'PacketSize=1024'

# A system exclusive message of 3,000 bytes for the hex sender, and one of 10,000 for the
# monitor (7-bit data).
data() { head -c "$1" /dev/urandom | tr '\200-\377' '\000-\177'; }
{ printf '\xF0\x7D'; data 2997; printf '\xF7'; } >"$work/send.syx"
{ printf '\xF0\x7D'; data 9997; printf '\xF7'; } >"$work/dump.syx"
{ printf '\xF0\x7D'; data 59997; printf '\xF7'; } >"$work/long.syx"  # 60 packets

ready_peers thru own raw back source
aconnect 14:0 e2e-thru:0 || fail "cannot connect Midi Through to the peer"
start_xdotool

# ---- Start-up: the stored ports open by their names, nothing is sent.
step "start-up"
start_program
sleep 0.5
expect "something was sent at start-up" "$(messages thru)" ""
expect "the ports at start-up (the stored output, the stored input)" "$(program_ports)" \
  "$(printf '%s\n' 'port 0 out' 'out>14:0' 'port 1 in' "in<$(client_of e2e-src):0")"

# ---- Every kind of message of the main page, at the peer behind Midi Through.
step "main page"
press a
click "${KeyD[@]}"
x mousemove --window "$window" "${SpinProgram[@]}" click 1 type 6
x key Return
click "${PitchBendRight[@]}"
click "${VolumeRight[@]}"
click "${BendRangeRight[@]}"
click "${GmSystemOn[@]}"
click "${GsReset[@]}"
main_page=(
  '91 3C 64' '81 3C 0A' '91 3E 64' '81 3E 0A' 'C1 05' 'E1 64 40' 'B1 07 65'
  'B1 64 00' 'B1 65 00' 'B1 06 03' 'F0 7E 7F 09 01 F7' 'F0 41 10 42 12 40 00 7F 00 41 F7'
)
wait_for thru ${#main_page[@]}
expect "the main page's messages at Midi Through" "$(messages thru)" "$(printf '%s\n' "${main_page[@]}")"

# ---- The own port (device -1): other clients see it, and a connection to it carries the
# program's messages, the packets of the hex sender as they were cut. The key's release
# also brings the pitch bend back to its centre.
step "own port"
menu_port 0
own_port=$(program_client):$(port_number out)
expect "the own port, unconnected" "$(program_ports | grep '^out')" ""
aconnect -i | grep -q "'Tavorin'" || fail "other clients do not see the program's output port"
aconnect "$own_port" e2e-own:0 || fail "cannot connect to the program's own port"
on_main_page
press k
on_binary_page
file_dialog "${LoadBinary[@]}" send.syx
click "${SendButton[@]}"
own_expected=('91 48 64' '81 48 0A' 'E1 00 40' "$(hex_of "$work/send.syx" 0 1024)"
  "$(hex_of "$work/send.syx" 1024 1024)" "$(hex_of "$work/send.syx" 2048)")
wait_for own ${#own_expected[@]}
expect "the own port's messages" "$(messages own)" "$(printf '%s\n' "${own_expected[@]}")"

# ---- To VirMIDI 0-2, whose raw device gets the bytes as a wire would.
step "VirMIDI 0-2"
menu_port 4
expect "the port switched to VirMIDI 0-2" "$(program_ports | grep '^out')" 'out>18:0'
click "${SendButton[@]}"
on_main_page
press d
raw_expected=("$(hex_of "$work/send.syx")" '91 40 64' '81 40 0A')
wait_for raw ${#raw_expected[@]}
expect "VirMIDI 0-2's messages" "$(messages raw)" "$(printf '%s\n' "${raw_expected[@]}")"
expect "nothing more at Midi Through after the switch" "$(count thru)" ${#main_page[@]}
expect "nothing more at the own port after the switch" "$(count own)" ${#own_expected[@]}

# ---- The input monitor: short messages and running status off VirMIDI 0-1's raw device
# (connected to the program's input by hand), real-time bytes dropped but start; a system
# exclusive message of 10,000 bytes from a sequencer client as one event, and the same off
# the raw device (which the kernel hands on in events of 256 bytes).
step "input monitor"
aconnect 17:0 "$(program_client):$(port_number in)" || fail "cannot connect VirMIDI 0-1 to the program's input"
on_binary_page
amidi -p hw:0,1 -S '90 3C 64 3E 50 40 00 F8 C0 05 FE FA B0 07 64 E0 00 40 F8 D0 30'
sleep 0.2  # the three come in this order
source_send "$(hex_of "$work/dump.syx")"
sleep 0.2
amidi -p hw:0,1 -s "$work/dump.syx"
sleep 0.5
file_dialog "${MonitorSaveText[@]}" monitor.txt
file_dialog "${MonitorSaveBinary[@]}" monitor.syx
wait_until 50 test -s "$work/monitor.syx"
short=('90 3C 64' '90 3E 50' '90 40 00' 'C0 05 00' 'FA 00 00' 'B0 07 64' 'E0 00 40' 'D0 30 00')
blocks() { for at in 0 4096 8192; do echo "$(hex_of "$work/dump.syx" $at 4096) "; done; }
expect "the monitor's lines" "$(tr -d '\r' <"$work/monitor.txt")" "$(printf '%s\n' "${short[@]}"; blocks; blocks)"
grep -c $'\r$' "$work/monitor.txt" | grep -qx 14 || fail "the monitor's text file lacks CR LF line ends"
{
  printf '%s\n' "${short[@]}" | bytes_of_hex
  cat "$work/dump.syx" "$work/dump.syx"
} >"$work/monitor-expected.syx"
cmp -s "$work/monitor.syx" "$work/monitor-expected.syx" || fail "the monitor's binary file differs: $(cmp "$work/monitor.syx" "$work/monitor-expected.syx" 2>&1)"

# ---- A peer that quits while the program plays on it and comes back under another number,
# its old number by then another client's (a restarted synth, a replugged device): in the
# middle of a send, the packets the system refuses while the peer goes bring up one message
# (no more while it is open) and the send goes on; idle, the quit shows nothing; choosing the port again (another item
# first: the checked one does nothing) plays on the peer of that name. The same for the
# input's source, chosen again in the box.
step "a peer quits and comes back"
# The output-port menu's item of a client: the own port first, then the writable ports of the
# other clients but the system's, in the order of their numbers, as the program listed them.
menu_item_of() {
  aconnect -o | awk -v name="$1" '
    /^client/ { skip = $2 == "0:" || index($0, "\047Tavorin\047"); found = index($0, "\047" name "\047"); next }
    !skip && /^ +[0-9]+ / { n++; if (found) { print n; exit } }'
}
number_of() { sed -n 's/^ready \([0-9]*\):.*/\1/p' "$work/$1.txt"; }  # a peer's client
gone() { [ -z "$(client_of "$1")" ]; }
back_item=$(menu_item_of e2e-back)
old_back=$(number_of back)
menu_port "$back_item"
expect "the port switched to e2e-back" "$(program_ports | grep '^out')" "out>$old_back:0"
on_binary_page
file_dialog "${LoadBinary[@]}" long.syx
# A second peer on the same port, which sees the send through to its end.
aconnect "$(program_client):$(port_number out)" e2e-own:0 || fail "cannot connect to the program's output"
own_before=$(count own)
click "${SendButton[@]}"
wait_until 100 grep -q '^[0-9]' "$work/back.txt" || fail "the send did not begin"
kill "$back_pid"
wait "$back_pid" 2>/dev/null
wait_until 50 gone e2e-back || fail "e2e-back did not quit"
start_peer squat seq e2e-squat
ready_peers squat
expect "the old number taken by another client" "$(number_of squat)" "$old_back"
send_ended() { [ "$(count own)" -gt "$own_before" ] && messages own | tail -1 | grep -q 'F7$'; }
wait_until 300 send_ended || fail "the send did not go on after its peer quit"
[ "$(count back)" -lt 59 ] || fail "the send was over before the peer quit"
kill -0 "$program" || fail "the program ended when its output's peer quit"
boxes=$(xdotool search --onlyvisible --name . 2>/dev/null | grep -vx "$window" | wc -l)
[ "$boxes" -le 1 ] || fail "$boxes messages at once when the output's peer quit during a send"
if box=$(other_window); then
  step "one message came up while the peer went"
  x windowfocus --sync "$box" key Return
  wait_until 50 sh -c "! xdotool search --onlyvisible --name . | grep -vx $window" || fail "the message did not go"
fi
start_peer back-again seq e2e-back
back_again_pid=$!
ready_peers back-again
menu_port 4
menu_port "$back_item"
expect "the port chosen again, on the peer of that name" "$(program_ports | grep '^out')" \
  "out>$(number_of back-again):0"
on_main_page
press d
wait_for back-again 2
expect "the notes at the peer back under its name" "$(messages back-again)" "$(printf '%s\n' '91 40 64' '81 40 0A')"
expect "something reached the client on the old number" "$(messages squat)" ""
kill "$back_again_pid"  # quits again, the program idle: a key then goes to nobody, quietly
unplugged() { ! program_ports | grep -q '^out>'; }
wait_until 50 unplugged || fail "the program's output stayed connected to the peer that quit"
press d
sleep 0.3
expect "a window came up when the output's peer had quit" "$(other_window)" ""
# The input's source: quits, its number taken by another source, back under another.
old_source=$(number_of source)
kill "$source_pid"  # the peers started since hold its input open too
exec {source}>&-
wait_until 50 gone e2e-src || fail "e2e-src did not quit"
exec {squat_source}> >(exec stdbuf -oL "$peer" send e2e-squat-src >"$work/squat-src.txt" 2>&1)
peer_pids+=($!)
ready_peers squat-src
expect "the source's old number taken by another client" "$(number_of squat-src)" "$old_source"
start_source
ready_peers source
on_binary_page
InputPortBox=(100 379)
x mousemove --window "$window" "${InputPortBox[@]}" click 1 sleep 0.5 key Up Return sleep 0.3
x mousemove --window "$window" "${InputPortBox[@]}" click 1 sleep 0.5 key Down Return sleep 0.3
expect "the input chosen again, from the source of that name" "$(program_ports | grep '^in')" \
  "in<$(number_of source):0"
source_send '92 30 40'
printf '%s\n' '93 31 41' >&"$squat_source"
sleep 0.3
file_dialog "${MonitorSaveText[@]}" monitor-back.txt
expect "the monitor after the source came back" "$(tr -d '\r' <"$work/monitor-back.txt")" '92 30 40'

# ---- Close: nothing sent, the ports' names written back.
step "close"
before="$(count thru) $(count own) $(count raw)"
close_program
sleep 0.3
expect "something was sent at close" "$(count thru) $(count own) $(count raw)" "$before"
expect "the output port written back" "$(setting OutDeviceName)" 'e2e-back:in'
expect "the input port written back" "$(setting InDeviceName)" 'e2e-src:out'

# ---- scripts/with-synth: this machine has no output port that may sound (Midi Through and
# VirMIDI hand messages on), so it starts FluidSynth on the sequencer; the program picks it
# from its menu and FluidSynth takes the program change. It stops only what it started.
step "with-synth"
stop_peers  # their writable ports would count as outputs
settings '[Midi]' 'OutDeviceName=Midi Through:Midi Through Port-0'
start_program "$repo/scripts/with-synth"
synth=$(client_of 'FLUID Synth (with-synth)')
[ -n "$synth" ] || fail "with-synth started no FluidSynth: $(cat "$work/program.log")"
menu_port 6  # after the own port, Midi Through and the four VirMIDI ports
expect "the program plays on FluidSynth" "$(program_ports | grep '^out')" "out>$synth:0"
x mousemove --window "$window" "${SpinProgram[@]}" click 1 type 6
x key Return
# FluidSynth's own shell, on its port on this machine's loopback.
channel_0() {
  local shell line
  exec {shell}<>/dev/tcp/127.0.0.1/9800 || return 1
  printf 'channels -verbose\n' >&"$shell"
  while read -r -t 5 line <&"$shell"; do [[ $line == "chan 0,"* ]] && break; done
  exec {shell}>&-
  echo "$line"
}
preset_5() { [[ $(channel_0) == *", preset 5,"* ]]; }
wait_until 50 preset_5 || fail "FluidSynth did not take the program change: $(channel_0)"
close_program
expect "with-synth left FluidSynth running" "$(pgrep -x fluidsynth)" ""
expect "the synth's port written back" "$(setting OutDeviceName)" 'FLUID Synth (with-synth):Synth input port (with-synth:0)'
# With a port that may sound (a stand-in here), it starts nothing and stops nothing.
start_peer synth seq e2e-synth
ready_peers synth
"$repo/scripts/with-synth" sh -c '! pgrep -x fluidsynth' || fail "with-synth started FluidSynth beside another output port"
kill -0 "${peer_pids[0]}" 2>/dev/null || fail "with-synth stopped a client it had not started"
stop_peers

step "done"
[ "$failures" -eq 0 ] || { echo "e2e alsa: $failures checks failed"; exit 1; }
