# Sourced by the scripts that run the program against a private JACK server.
# A private server, its clients stopped before it, and JACK's shared registry left clean.

source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

jack_server_runs() { [ "$(jack_wait -c -s "$1" 2>/dev/null)" = running ]; }

# start_jack_server NAME LOG [DRIVER OPTIONS]: a dummy-driver server, by default at 48 kHz
# with 256 frames a cycle; exports JACK_DEFAULT_SERVER.
start_jack_server() {
  local name=$1 log=$2
  shift 2
  [ $# -gt 0 ] || set -- -r 48000 -p 256
  JACK_NO_AUDIO_RESERVATION=1 jackd -n "$name" -d dummy "$@" >>"$log" 2>&1 &
  jack_server_pid=$!
  jack_server_name=$name
  export JACK_DEFAULT_SERVER="$name"
  wait_until 100 jack_server_runs "$name"
}

# stop_jack_clients PID...: one signal each, waited for, while the server still runs.
stop_jack_clients() {
  for pid in "$@"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
}

# stop_jack_server: one signal, waited for. A server that died badly leaves its entry in
# the shared registry, which holds only a few servers: a start and stop without clients
# under the same name clears it. Semaphores of clients gone with the server stay behind.
stop_jack_server() {
  [ -n "${jack_server_pid:-}" ] || return 0
  kill "$jack_server_pid" 2>/dev/null
  wait "$jack_server_pid" 2>/dev/null
  local status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 143 ]; then
    jackd -n "$jack_server_name" -d dummy -r 48000 -p 256 >/dev/null 2>&1 &
    local again=$!
    wait_until 50 jack_server_runs "$jack_server_name"
    kill "$again" 2>/dev/null
    wait "$again" 2>/dev/null
  fi
  rm -f /dev/shm/jack_sem.*_"$jack_server_name"_*
  jack_server_pid=""
}

# kill_jack_server [SIGNAL]: the server dies under its clients as a crash or a user's kill
# ends it (SIGKILL by default), and is waited for. Its entry stays in the shared registry
# until a server of the same name starts again or stop_jack_server clears it.
kill_jack_server() {
  kill -"${1:-KILL}" "$jack_server_pid" 2>/dev/null
  wait "$jack_server_pid" 2>/dev/null
  rm -f /dev/shm/jack_sem.*_"$jack_server_name"_*
}
