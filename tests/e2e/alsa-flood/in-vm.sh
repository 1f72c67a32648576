#!/usr/bin/env bash
# The checks of run.sh, inside the virtual machine: the real program's input monitor fed by
# sequencer clients. Usage: in-vm.sh BUILD-FOLDER WORK-FOLDER (shared with the host).
set -uo pipefail
build=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
peer=$build/tests/e2e/alsa/e2e_alsa_peer
: >"$work/started"
check=alsa-flood
source "$here/../lib/alsa-program.sh"

# Note-ons a second that the program shows as they come even in this emulated machine, and
# bursts that outrun it: each many times the kernel's pool and the program's queue, written
# as fast as the peer can, a pause after each.
SteadyRate=2000 SteadySeconds=5 Burst=30000 BurstPause=2
PortBox=(140 380)

# ---- The peers, there before the program takes its device list: the flood, and a client
# whose few messages follow it on the other port.
exec {flood}> >(exec stdbuf -oL "$peer" flood e2e-flood >"$work/flood.txt" 2>&1)
peer_pids+=($!)
flood_done=0
# flood COMMAND: one command of the flood peer, not waited for; flood_wait waits for all.
flood() { printf '%s\n' "$1" >&"$flood"; flood_done=$((flood_done + 1)); }
flood_finished() { [ "$(grep -c ' sent ' "$work/flood.txt")" -ge "$flood_done" ]; }
flood_wait() { wait_until 600 flood_finished || fail "the flood peer: $(tail -3 "$work/flood.txt")"; }
exec {source}> >(exec stdbuf -oL "$peer" send e2e-other >"$work/source.txt" 2>&1)
peer_pids+=($!)
ready_peers flood source

app=$work/app
mkdir -p "$app"
cp "$build/tavorin" "$build/note.ini" "$build/program.ini" "$app/"
printf '%s\r\n' '[Midi]' 'OutDeviceName=Midi Through:Midi Through Port-0' 'InDeviceName=e2e-flood:out' \
  '[FilePath]' "Binary=$work/" "Text=$work/" >"$app/tavorin.ini"
start_xdotool
start_program
on_binary_page

# The program's message boxes (its windows besides the main one have its title).
boxes() { xdotool search --onlyvisible --name '^Tavorin$' 2>/dev/null | grep -vx "$window"; }
# The port box's item of the client NAME: after "MIDI入力なし", the other clients' readable
# ports in the sequencer's order, as the program lists them.
input_item() {
  aconnect -i | awk -v name="$1" '
    /^client/ { client = $2 + 0; skip = client == 0 || index($0, "\047Tavorin\047") > 0
                mine = index($0, "\047" name "\047") > 0; next }
    !skip && /^    [0-9]/ { item++; if (mine) { print item; exit } }'
}
# Home, then Down to the client NAME's item.
keys_to() {
  local keys=(Home)
  for ((i = 0; i < $(input_item "$1"); i++)); do keys+=(Down); done
  echo "key ${keys[*]}"
}
# switch_input WANT XDOTOOL-COMMAND...: the port box's item reached so in its open list,
# until the program's input is WANT ("in<C:P", or none). Under the flood a message may come
# up before the list has opened, at any try: it is dismissed, and the switch made at once,
# within its quiet second, in one xdotool command.
input_is() { [ "$(program_ports | grep '^in')" = "$1" ]; }
switch_input() {
  local want=$1 box
  shift
  for try in 1 2 3 4 5 6 7 8 9 10; do
    box=$(boxes | head -1)
    x ${box:+windowfocus --sync "$box" key Return} windowfocus --sync "$window" \
      mousemove --window "$window" "${PortBox[@]}" click 1 sleep 0.5 "$@" key Return
    wait_until 30 input_is "$want" && return 0
  done
  fail "the input was not switched to '$want': $(program_ports | grep '^in')"
}
# The kernel's count of events it could not hand to the program's client (its input pool).
kernel_losses() {
  awk '/^Client/ { on = index($0, "\"Tavorin\"") > 0 } on && /Input pool/ { pool = 1 }
       on && pool && /Alloc failures/ { print $NF; exit }' /proc/asound/seq/clients
}
# saved_text NAME WANT: saves the monitor's text until it is WANT (a file), for the events
# still on their way to the memo; at most a few tries.
saved_text() {
  for try in 1 2 3; do
    file_dialog "${MonitorSaveText[@]}" "$1-$try.txt"
    wait_until 100 test -e "$work/$1-$try.txt"
    cmp -s "$work/$1-$try.txt" "$2" && { cp "$work/$1-$try.txt" "$work/$1.txt"; return 0; }
    sleep 1
  done
  cp "$work/$1-$try.txt" "$work/$1.txt"
  return 1
}

# ---- A steady rate the program drains: every event shown, the files exact, no message.
step "steady: $SteadyRate a second for $SteadySeconds s"
flood "steady $SteadyRate $SteadySeconds $work/steady-expected.txt"
flood_wait
[ -z "$(boxes)" ] || fail "a message came up at $SteadyRate events a second"
saved_text steady "$work/steady-expected.txt" ||
  fail "the monitor's text differs from the $((SteadyRate * SteadySeconds)) events sent ($(wc -l <"$work/steady.txt") lines saved)"
file_dialog "${MonitorSaveBinary[@]}" steady.syx
wait_until 100 test -s "$work/steady.syx"
tr -d ' \r\n' <"$work/steady-expected.txt" | bytes_of_hex >"$work/steady-expected.syx"
cmp -s "$work/steady.syx" "$work/steady-expected.syx" || fail "the monitor's binary file differs from the events sent"
expect "losses in the kernel at the steady rate" "$(kernel_losses)" 0
[ -z "$(boxes)" ] || fail "a message came up at $SteadyRate events a second"

# ---- Bursts far beyond what it drains: never more than one message at a time, each one
# dismissed; the port switched off within the quiet second after one.
step "bursts of $Burst"
# A burst every BurstPause seconds after the last one, until the file stop-flood is there.
flood_on() {
  rm -f "$work/stop-flood"
  (while [ ! -e "$work/stop-flood" ]; do
    flood "burst $Burst"
    wait_until 600 flood_finished
    sleep "$BurstPause"
  done) &
  feeder=$!
}
flood_off() { : >"$work/stop-flood"; wait "$feeder"; flood_done=$(grep -c ' sent ' "$work/flood.txt"); }
flood_on
seen=0
for ((i = 0; i < 600 && seen < 3; i++)); do
  kill -0 "$program" 2>/dev/null || { fail "the program ended under the flood"; break; }
  open=$(boxes | wc -l)
  [ "$open" -le 1 ] || fail "$open messages at once"
  if [ "$open" -ge 1 ]; then
    box=$(boxes | head -1)
    x windowfocus --sync "$box" key Return
    wait_until 100 sh -c "! xdotool search --onlyvisible --name '^Tavorin\$' | grep -qx $box" ||
      fail "the message could not be dismissed"
    seen=$((seen + 1))
  fi
  sleep 0.2
done
[ "$seen" -ge 3 ] || fail "only $seen overflow messages under the bursts"
overruns=$(kernel_losses)
refused=$(awk '$2 == "sent" { total += $5 } END { print total + 0 }' "$work/flood.txt")
step "$seen messages dismissed; the kernel dropped ${overruns:-?} events for the program ($refused refused to the peer)"
[ "${overruns:-0}" -gt 0 ] || fail "the bursts never overran the kernel's pool"

# ---- A switch to the other port under the flood, and back: none of the flood's events
# shown after it, the other port's messages as they came; then back to the flood.
step "switch to the other port under the flood"
switch_input "in<$(client_of e2e-other):0" $(keys_to e2e-other)
other=('B5 10 20' 'C5 07' 'E5 01 40')
for message in "${other[@]}"; do printf '%s\n' "$message" >&"$source"; done
wait_until 100 sh -c "[ \$(grep -c sent '$work/source.txt') -ge ${#other[@]} ]" || fail "the other peer: $(cat "$work/source.txt")"
printf '%s\r\n' 'B5 10 20' 'C5 07 00' 'E5 01 40' >"$work/other-expected.txt"
while box=$(boxes | head -1) && [ -n "$box" ]; do
  fail "a message came up after the switch away from the flood"
  x windowfocus --sync "$box" key Return sleep 0.3
done
saved_text other "$work/other-expected.txt" || expect "the monitor after the switch" "$(tr -d '\r' <"$work/other.txt")" \
  "$(tr -d '\r' <"$work/other-expected.txt")"
step "back to the flood"
switch_input "in<$(client_of e2e-flood):0" $(keys_to e2e-flood)
for ((i = 0; i < 300; i++)); do
  box=$(boxes | head -1) && [ -n "$box" ] && break
  sleep 0.2
done
[ -n "$box" ] || fail "the flood brought no message after the switch back"

# ---- Within the quiet second after a dismissal: the port switched off; then closed.
step "port switched off"
switch_input "" key Home
flood_off
sleep 2
while box=$(boxes | head -1) && [ -n "$box" ]; do
  fail "a message came up after the port was switched off"
  x windowfocus --sync "$box" key Return sleep 0.3
done
kill -0 "$program" 2>/dev/null || fail "the program ended"
close_program
expect "the input port written back" "$(setting InDeviceName)" 'MIDI入力なし'

step "done ($((SteadyRate * SteadySeconds)) events shown at $SteadyRate a second; $seen overflow messages one at a time, $overruns events dropped by the kernel)"
[ "$failures" -eq 0 ] || { echo "e2e $check: $failures checks failed"; exit 1; }
