# Sourced by the checks that run inside the virtual machine (in-vm.sh): the real program on
# a virtual display of the machine's own, on its ALSA sequencer with Midi Through (client
# 14) and VirMIDI 0-0..0-3 (16..19, raw devices hw:0,0..hw:0,3); the peers, one xdotool,
# and the helpers that drive the program and read what it did. Needs check (the name in
# its lines), build, work (shared with the host) and peer set before; starts the display.
failures=0
microseconds() { echo "${EPOCHREALTIME//[!0-9]/}"; }
begun=$(microseconds)
step() { local tenths=$((($(microseconds) - begun) / 100000)); echo "e2e $check: $((tenths / 10)).$((tenths % 10)) s  $*"; }
fail() { echo "e2e $check: FAIL: $*"; failures=$((failures + 1)); }
# expect WHAT GOT WANT: whole texts compared.
expect() {
  [ "$2" = "$3" ] && return 0
  fail "$1"
  diff <(printf '%s\n' "$3") <(printf '%s\n' "$2") | sed -n '2,16s/^\(.\{0,100\}\).*/    \1/p'
  return 1
}
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  [ ${#peer_pids[@]} -eq 0 ] || kill "${peer_pids[@]}" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

# ---- The display, started first: it takes a while.
display=":$((20 + $$ % 50))"
Xvfb "$display" -nolock -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display

# ---- What the peers got: one message a line, without the time.
messages() { sed -n 's/^[0-9]* //p' "$work/$1.txt"; }
count() { messages "$1" | wc -l; }
has_messages() { [ "$(count "$1")" -ge "$2" ]; }
# wait_for PEER N: until the peer has N messages (a little longer for a late extra one).
wait_for() { wait_until 300 has_messages "$1" "$2"; sleep 0.2; }
# The bytes of a file (or part of it: SKIP COUNT) as the peers print them.
hex_of() { od -An -tx1 -v ${2:+-j "$2"} ${3:+-N "$3"} "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//' | tr a-f A-F; }
# The program's client as aconnect shows it: "port N NAME" for each port, then its
# connections as "NAME>C:P" (to) and "NAME<C:P" (from).
program_ports() {
  aconnect -l | awk '
    /^client/ { on = index($0, "\047Tavorin\047") > 0; next }
    !on { next }
    /^    [0-9]/ { name = $2; gsub(/\047/, "", name); print "port " $1 " " name }
    /Connecting To:/ { sub(/.*To: /, ""); gsub(/, /, " "); print name ">" $0 }
    /Connected From:/ { sub(/.*From: /, ""); gsub(/, /, " "); print name "<" $0 }'
}
program_client() { aconnect -l | awk '/^client [0-9]+: .Tavorin./ { sub(":", "", $2); print $2 }'; }
port_number() { program_ports | awk -v name="$1" '$1 == "port" && $3 == name { print $2 }'; }
client_of() { aconnect -l | awk -v name="$1" 'index($0, "\047" name "\047") { sub(":", "", $2); print $2 }'; }
# Hex bytes back into a file's bytes.
bytes_of_hex() { printf "$(tr -d ' \n' | sed 's/../\\x&/g')"; }

peer_pids=()
start_peer() {  # start_peer NAME MODE ARGUMENT: in the background, ready_peers waits
  stdbuf -oL "$peer" "$2" "$3" >"$work/$1.txt" 2>"$work/$1.err" &
  peer_pids+=($!)
}
ready_peers() {
  for name in "$@"; do
    wait_until 100 grep -q '^ready' "$work/$name.txt" || fail "the peer $name did not start: $(cat "$work/$name.err")"
  done
}
stop_peers() {
  kill "${peer_pids[@]}" 2>/dev/null
  wait "${peer_pids[@]}" 2>/dev/null
  peer_pids=()
  [ -z "${source:-}" ] || exec {source}>&-
  [ -z "${squat_source:-}" ] || exec {squat_source}>&-
  source='' squat_source=''

}

# ---- One xdotool that reads its commands as they come (each xdotool started afresh costs
# the program's time here). x COMMAND... returns once it has run.
start_xdotool() {
  wait_until 100 xdotool getdisplaygeometry || { fail "Xvfb did not start"; exit 1; }
  coproc XDO { xdotool - 2>&1; }
  pids+=($XDO_PID)
  exec {xin}>&"${XDO[1]}" {xout}<&"${XDO[0]}"
}
# Its window stack stays empty (nothing here searches through it): keys then go to the
# focused window as a user's would, not sent to a window that may be gone.
# A command that fails ends that xdotool: the next one starts afresh.
trap '' PIPE
x() {
  kill -0 "$XDO_PID" 2>/dev/null || start_xdotool
  printf '%s\n' "$*" getdisplaygeometry >&"$xin"
  local line
  while read -r -t 30 line <&"$xout"; do [[ $line =~ ^[0-9]+\ [0-9]+$ ]] && return 0; done
  fail "xdotool did not run: $*"
}
# Window-relative places on the default 635 x 440 window.
click() { x mousemove --window "$window" "$1" "$2" click 1; }
press() { x keydown "$1" sleep 0.1 keyup "$1"; }  # shorter than the key repeat's delay
menu_port() {  # menu_port INDEX: the item of the output-port menu, by keyboard
  local downs=()
  for ((i = 0; i < $1; i++)); do downs+=(Down); done
  x windowfocus --sync "$window" key alt+n sleep 0.3 key "${downs[@]}" Return sleep 0.3
}
# The first window of that name, once it is there (one xdotool that waits, rather than
# many that would take the machine's time from the program).
window_named() { timeout "$2" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1; }
# A shown window besides the main one: a dialog, whatever its title's language.
other_window() { xdotool search --onlyvisible --name . 2>/dev/null | grep -vx "$window" | head -1 | grep .; }
# A file dialog of the binary page: its button, then the file's name typed into it (the
# dialogs open in the work folder, the page's stored folders).
file_dialog() {
  click "$1" "$2"
  local dialog
  for _ in $(seq 60); do dialog=$(other_window) && break; sleep 0.3; done
  [ -n "$dialog" ] || { fail "no file dialog"; return; }
  x windowfocus --sync "$dialog" sleep 0.2 type --delay 10 "$3"  # type takes the rest of the line
  x key Return
  # A click on the main window while the dialog is still up would be lost: on a loaded
  # machine the emulated one takes its time to close the dialog and read the file.
  for _ in $(seq 300); do other_window >/dev/null || break; sleep 0.2; done
  other_window >/dev/null && fail "the file dialog did not close"
  x windowfocus --sync "$window"
}
on_main_page() { x windowfocus --sync "$window" key alt+z sleep 0.3; }
on_binary_page() { x windowfocus --sync "$window" key alt+c sleep 0.3; }
KeyD=(121 130) SpinProgram=(30 354) PitchBendRight=(285 165) VolumeRight=(580 70)
BendRangeRight=(580 245) GmSystemOn=(570 325) GsReset=(570 353)
SendButton=(362 379) LoadBinary=(362 403) MonitorSaveBinary=(140 403) MonitorSaveText=(228 403)

start_program() {  # start_program [WRAPPER...]: the program of $app under the wrapper
  (cd "$app" && QT_QPA_PLATFORM=xcb exec "$@" ./tavorin >"$work/program.log" 2>&1) &
  program=$!
  pids+=($program)
  window=$(window_named '^Tavorin$' 60)
  [ -n "$window" ] || fail "the main window did not appear"
  x windowfocus --sync "$window" sleep 0.5
  step "the program's window is there"
}
close_program() {
  x windowfocus --sync "$window" key alt+b sleep 0.3 key x
  wait_until 100 sh -c "! kill -0 $program" || fail "the program did not close through its menu"
  wait "$program"
  local code=$?
  [ "$code" -eq 0 ] || fail "the program ended with $code"
}
setting() { sed -n "s/^$1=\(.*\)\r$/\1/p" "$app/tavorin.ini"; }
