# Sourced by the checks that run the real program: a private JACK server whose
# jack_midi_dump is the program's output port, a virtual display, and the program in a
# folder of its own. Everything started here is stopped at the end, and nothing else.
source "$(dirname "${BASH_SOURCE[0]}")/jack.sh"
source "$(dirname "${BASH_SOURCE[0]}")/display.sh"

# A sanitized build of the program checks for leaks as it exits, and its exit code then
# tells: what the system's libraries keep for the whole run is theirs, not the program's.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# start_session NAME [DRIVER OPTIONS]: the work folder, the server (with these options for
# its dummy driver) with the dump, and the display.
start_session() {
  session_name=$1
  shift
  work=$(mktemp -d "/tmp/tavorin-e2e-$session_name-XXXXXX")
  clients=()  # JACK clients and the display, stopped before the server
  busy=()
  sent_before=0
  trap end_session EXIT
  start_jack_server "tavorin-e2e-$session_name-$$" "$work/jackd.log" "$@" || fail "the JACK server did not start"
  stdbuf -oL jack_midi_dump >"$work/dump.txt" 2>/dev/null &
  clients+=($!)
  wait_until 100 sh -c 'jack_lsp | grep -q "^midi-monitor:input$"' || fail "jack_midi_dump did not start"
  start_display "$work/xvfb.log"
  local started=$?
  clients+=($display_pid)
  [ "$started" -eq 0 ] || fail "Xvfb did not start"
}

end_session() {
  stop_busy_loops
  stop_jack_clients "${clients[@]}"
  stop_jack_server
  rm -rf "$work"
}

fail() {
  echo "e2e $session_name: FAIL: $*"
  [ -f "$work/dump.txt" ] && sed 's/^/  dump: /' "$work/dump.txt"
  [ -s "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log"
  exit 1
}

# start_program BUILD SETTINGS [PROGRAM_NAMES]: the program and its data files with this
# settings file (and this program.ini instead of the one built); waits for the main window
# (its id in $window) and gives it the keyboard.
start_program() {
  prepare_program "$@"
  launch_program
}

# prepare_program BUILD SETTINGS [PROGRAM_NAMES]: the program's folder, $work/app, without
# starting it.
prepare_program() {
  mkdir -p "$work/app"
  cp "$1/tavorin" "$work/app/"
  for data in "$1"/note.ini "$1"/program.ini "$1"/README.TXT; do
    [ -e "$data" ] && cp "$data" "$work/app/"
  done
  printf '%s' "$2" >"$work/app/tavorin.ini"
  if [ $# -ge 3 ]; then printf '%s' "$3" >"$work/app/program.ini"; fi
}

# launch_program: starts the prepared program as start_program does.
launch_program() {
  QT_QPA_PLATFORM=xcb "$work/app/tavorin" >"$work/program.log" 2>&1 &
  program=$!
  clients=("$program" "${clients[@]}")
  wait_until 150 xdotool search --name '^Tavorin$' || fail "the main window did not appear"
  window=$(xdotool search --name '^Tavorin$' | head -1)
  sleep 0.5
  give_keyboard "$window"
}

# give_keyboard WINDOW: there is no window manager to do it when a window closes.
give_keyboard() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; }

# What the dump received (or another jack_midi_dump into this file): one line of hex
# bytes per message.
dumped() { grep -E '^ *[0-9]+:' "${1:-$work/dump.txt}" | sed -E 's/^ *[0-9]+: *//' | grep -oE '^([0-9a-f]{2} ?)+' | sed 's/ *$//'; }

# expect_sent WHAT EXPECTED: the messages since the last expect_sent are these lines.
expect_sent() {
  sleep 0.5
  local sent
  sent=$(dumped | tail -n +$((sent_before + 1)))
  sent_before=$(dumped | wc -l)
  [ "$sent" = "$2" ] || fail "$1 sent: $(echo "$sent" | tr '\n' ',') expected $(echo "$2" | tr '\n' ',')"
}

# start_busy_loops: one busy loop for each core and as many again, until stop_busy_loops.
start_busy_loops() {
  for _ in $(seq $((2 * $(nproc)))); do
    (while :; do :; done) &
    busy+=($!)
  done
}

stop_busy_loops() {
  [ ${#busy[@]} -gt 0 ] || return 0
  kill "${busy[@]}" 2>/dev/null
  wait "${busy[@]}" 2>/dev/null
  busy=()
}

# click_for_file_dialog X Y NAME: clicks the main window at X,Y, which opens a file
# dialog, and answers it with NAME, typed as a user types it, as a user confirms it.
click_for_file_dialog() {
  give_keyboard "$window"
  xdotool mousemove --window "$window" "$1" "$2" click 1
  wait_until 50 sh -c "xdotool search --onlyvisible --name . | grep -vqx $window" || fail "no file dialog came up"
  sleep 0.5
  xdotool type --delay 5 "$3"
  xdotool key Return
  wait_until 50 sh -c "! xdotool search --onlyvisible --name . | grep -vqx $window" || fail "the file dialog did not close"
}

# close_by_menu: 機能 > 終了 with its access keys; the program must end with exit code 0.
close_by_menu() {
  give_keyboard "$window"
  xdotool key --window "$window" alt+b; sleep 0.3; xdotool key --window "$window" x
  for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$program" 2>/dev/null && fail "the program did not close through its menu"
  wait "$program" 2>/dev/null
  local code=$?
  [ "$code" -eq 0 ] || fail "exit code $code"
}
