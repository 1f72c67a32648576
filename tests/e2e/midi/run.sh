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

server="${JACK_DEFAULT_SERVER:-default}"
if ! server_runs "$server"; then
  server="tavorin-e2e-$$"
  JACK_NO_AUDIO_RESERVATION=1 jackd --no-realtime -n "$server" -d dummy -r 48000 -p 256 \
    >"$work/jackd.log" 2>&1 &
  started+=($!)
  wait_until 100 server_runs "$server" || fail "the JACK server $server did not start"
fi
export JACK_DEFAULT_SERVER="$server"

dump_client="tavorin-e2e-dump-$$"
stdbuf -oL jack_midi_dump "$dump_client" >"$work/dump.txt" 2>"$work/dump.log" &
started+=($!)
dump_port_listed() { jack_lsp -s "$server" 2>/dev/null | grep -qx "$dump_client:input"; }
wait_until 100 dump_port_listed || fail "jack_midi_dump did not register its port"

if timeout 30 "$program" "$dump_client:input" "$work/dump.txt" >"$work/e2e.log" 2>&1; then
  grep -c '^ok:' "$work/e2e.log" | xargs -I{} echo "PASS midi e2e: {} checks on JACK server $server"
  exit 0
fi
grep -v '^ok:' "$work/e2e.log"
fail "the checks above failed (server $server)"
