#!/usr/bin/env bash
# End-to-end check of the JACK backend. Usage (from the repository root): run.sh BUILD-FOLDER
# Uses the JACK server that runs (JACK_DEFAULT_SERVER, else "default"); with none, starts a
# private one with the dummy driver. Starts jack_midi_dump as the device to send to. Stops
# only what it started.
set -uo pipefail

build="${1:-build}"
program="$build/tests/e2e/midi/e2e_midi_jack"
if [ ! -x "$program" ]; then
  echo "FAIL midi e2e: $program is not built"
  exit 1
fi

work="$(mktemp -d)"
started=()
cleanup() {
  # Last started first: the clients leave while their server still runs.
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill "${started[i]}" 2>/dev/null
    wait "${started[i]}" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL midi e2e: $*"
  for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }; done
  exit 1
}

server_runs() { [ "$(jack_wait -c -s "$1" 2>/dev/null)" = running ]; }

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_until() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Real-time scheduling where the system allows it (jackd falls back without): a cycle
# that overruns loses its MIDI events.
start_server() {
  JACK_NO_AUDIO_RESERVATION=1 jackd -n "$1" -d dummy -r 48000 -p 256 >>"$work/jackd.log" 2>&1 &
  server_pid=$!
  started+=("$server_pid")
  wait_until 100 server_runs "$1" || fail "the JACK server $1 did not start"
}

# One signal only, and waited for: a second one would cut the server's own clean-up short.
stop_server() {
  kill "$server_pid"
  wait "$server_pid" 2>/dev/null
  server_status=$?
  started=("${started[@]/$server_pid/}")
}

server="${JACK_DEFAULT_SERVER:-default}"
server_pid=""
if ! server_runs "$server"; then
  server="tavorin-e2e-$$"
  start_server "$server"
fi
own_server_pid="$server_pid"
export JACK_DEFAULT_SERVER="$server"

dump_client="tavorin-e2e-dump-$$"
stdbuf -oL jack_midi_dump "$dump_client" >"$work/dump.txt" 2>"$work/dump.log" &
dump_pid=$!
started+=("$dump_pid")
dump_port_listed() { jack_lsp -s "$server" 2>/dev/null | grep -qx "$dump_client:input"; }
wait_until 100 dump_port_listed || fail "jack_midi_dump did not register its port"

if ! timeout 30 "$program" "$dump_client:input" "$work/dump.txt" >"$work/e2e.log" 2>&1; then
  grep -v '^ok:' "$work/e2e.log"
  fail "the checks above failed (server $server)"
fi
checks=$(grep -c '^ok:' "$work/e2e.log")

# Sends while the server goes away: only with a server of our own to stop. The sender
# keeps its client until the server is gone (told through a fifo).
if [ -n "$own_server_pid" ]; then
  kill "$dump_pid" && wait "$dump_pid" 2>/dev/null
  mkfifo "$work/go"
  exec 3<>"$work/go"
  timeout 30 "$program" --server-stops <"$work/go" >"$work/stops.log" 2>&1 &
  stops_pid=$!
  started+=("$stops_pid")
  program_ready() { grep -q '^ready' "$work/stops.log"; }
  wait_until 100 program_ready || fail "the sender did not get ready"
  stop_server
  echo gone >&3
  if ! wait "$stops_pid"; then
    grep -v '^ok:' "$work/stops.log"
    fail "sending while the server stopped failed"
  fi
  checks=$((checks + $(grep -c '^ok:' "$work/stops.log")))

  # jackd may die of SIGPIPE when a client goes while it shuts down, and its entry then
  # stays in JACK's shared registry, which has room for a few servers only. A start and
  # stop without clients under the same name clears it.
  if [ "$server_status" -ne 0 ]; then
    start_server "$server"
    stop_server
  fi
  # The semaphores of clients still connected when the server stopped stay behind.
  rm -f /dev/shm/jack_sem.*_"$server"_*
fi
echo "PASS midi e2e: $checks checks on JACK server $server"
