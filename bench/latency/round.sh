#!/usr/bin/env bash
# One round of run.sh: the real program under Xvfb with the measuring peer as its stored
# output and input, on the system given (alsa, or jack on the server JACK_DEFAULT_SERVER
# names). Usage: round.sh alsa|jack BUILD-FOLDER WORK-FOLDER ROUNDS
set -uo pipefail
system=$1 build=$2 work=$3 rounds=$4
source "$(dirname "$0")/../../tests/e2e/lib/display.sh"
pids=()
trap 'for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; wait "${pids[i]}" 2>/dev/null; done' EXIT

start_display /dev/null -nolock -screen 0 1280x1024x24
started=$?
pids+=($display_pid)
[ "$started" -eq 0 ] || { echo "$system: Xvfb did not start"; exit 1; }

coproc PEER { "$build/bench/latency/bench_midi_latency" "$system" "$rounds" 2>&1; }
pids+=($PEER_PID)
read -r -t 20 line <&"${PEER[0]}" && [ "$line" = ready ] || { echo "$system: the peer did not start: $line"; exit 1; }

app=$work/app-$system
mkdir -p "$app"
cp "$build/tavorin" "$build/note.ini" "$build/program.ini" "$app/"
printf '%s\r\n' '[Midi]' 'OutDeviceName=latency:in' 'InDeviceName=latency:out' >"$app/tavorin.ini"
(cd "$app" && QT_QPA_PLATFORM=xcb exec ./tavorin >/dev/null 2>&1) &
pids=("$!" "${pids[@]}")
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tavorin$' | head -1)
[ -n "$window" ] || { echo "$system: the program's window did not appear"; exit 1; }
sleep 1
echo "$window" >&"${PEER[1]}"
while read -r -t 120 line <&"${PEER[0]}"; do echo "$system $line"; done
