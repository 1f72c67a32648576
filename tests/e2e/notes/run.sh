#!/usr/bin/env bash
# No note stays sounding on the real program, whatever the user does while it sounds: a
# note ends on the channel and note number it began with, a PC key ends its note on any
# page and when another window, a menu or another program takes the keyboard, a press of
# any button ends on its control wherever it is let go and when a menu or a message comes
# up, and a port switch ends the notes on the old port. Without a port, a held key's
# errors come one box at a time. A key held at close sends nothing. Stops only what it
# started.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/../lib/program.sh"
wm_close="$build/tests/e2e/notes/e2e_wm_close"

start_session notes
[ -x "$wm_close" ] || fail "$wm_close is not built"
# A second tone generator: port B, item 2 of the output-port menu after the mapper and A.
stdbuf -oL jack_midi_dump second >"$work/second.txt" 2>/dev/null &
clients+=($!)
wait_until 100 sh -c 'jack_lsp | grep -q "^second:input$"' || fail "the second dump did not start"
start_program "$build" $'[Midi]\r\nOutDeviceName=midi-monitor:input\r\n'

# Places in the main window at its default size.
key60=(99 127)
key64=(145 127)
transpose_up=(295 195)    # the right arrow of the transpose bar
transpose_name=(130 195)  # whose double click brings it back to 0
volume_name=(375 70)
program_name=(33 333)
program_box=(36 353)
all_notes_off=(425 380)
main_tab=(37 35)
drum_tab=(136 35)
port_menu=(102 11)
channel_item() { echo 19 $((83 + 14 * ($1 - 1))); }
port_item() { echo 150 $((33 + 22 * $1)); }  # 0 the mapper, 1 port A, 2 port B
pad() { echo $((20 + 90 * ($1 / 20))) $((62 + 17 * ($1 % 20))); }  # the first rows

click() { xdotool mousemove --window "$window" "$@" click 1; sleep 0.3; }
# What port B received since the last look, as expect_sent does for port A.
sent_to_b=0
expect_sent_to_b() {
  sleep 0.5
  local sent
  sent=$(dumped "$work/second.txt" | tail -n +$((sent_to_b + 1)))
  sent_to_b=$(dumped "$work/second.txt" | wc -l)
  [ "$sent" = "$2" ] || fail "$1 sent to port B: $(echo "$sent" | tr '\n' ',') expected $(echo "$2" | tr '\n' ',')"
}
# The program's windows other than the main window: its message boxes and dialogs.
boxes() { xdotool search --onlyvisible --name '^Tavorin$' 2>/dev/null | grep -vx "$window"; }
all_notes_off_messages=$(for n in 0 1 2 3 4 5 6 7 8 9 a b c d e f; do printf 'b%s 78 00\nb%s 7b 00\n' "$n" "$n"; done)

# --- the channel or transpose changed while a note sounds -------------------------------
xdotool keydown a; sleep 0.2; click $(channel_item 2); xdotool keyup a
expect_sent "A let go after channel 2 was chosen" $'90 3c 78\n80 3c 28'
xdotool key a
expect_sent "A on channel 2" $'91 3c 78\n81 3c 28'
click $(channel_item 1)

xdotool keydown s; sleep 0.2; click "${transpose_up[@]}"; xdotool keyup s
expect_sent "S let go after the transpose went up" $'90 3e 78\n80 3e 28'
xdotool mousemove --window "$window" "${transpose_name[@]}" click --repeat 2 --delay 80 1
expect_sent "the transpose back to 0" ''

# With the keyboard on the channel items, Down alone chooses channel 2 while the mouse
# holds the key.
click $(channel_item 1)
xdotool mousemove --window "$window" "${key60[@]}" mousedown 1; sleep 0.2
xdotool key Down; sleep 0.2; xdotool mouseup 1
expect_sent "the key shape let go after Down chose channel 2" $'90 3c 78\n80 3c 28'
xdotool key a
expect_sent "A on channel 2 again" $'91 3c 78\n81 3c 28'
click $(channel_item 1)

# --- the on-screen keys ------------------------------------------------------------------
xdotool mousemove --window "$window" "${key60[@]}" mousedown 1 mousemove --window "$window" "${key64[@]}"
sleep 0.2; xdotool mouseup 1
expect_sent "a drag from key 60 to key 64" $'90 3c 78\n80 3c 28'

xdotool mousemove --window "$window" "${key60[@]}" mousedown 1; sleep 0.2
xdotool keydown a; sleep 0.2; xdotool mouseup 1; sleep 1; xdotool keyup a
expect_sent "key 60 held with the mouse and A, the mouse let go first" $'90 3c 78\n80 3c 28\n80 3c 28'

xdotool keydown a; sleep 0.8; click "${all_notes_off[@]}"; sleep 1; xdotool keyup a
expect_sent "All Note Off while A repeats" "90 3c 78"$'\n'"$all_notes_off_messages"$'\n80 3c 28'

# --- the drum page -----------------------------------------------------------------------
xdotool keydown a; sleep 0.2; click "${drum_tab[@]}"; xdotool keyup a; xdotool key s
expect_sent "A let go on the drum page, then S pressed there" $'90 3c 78\n80 3c 28'

for button in 1 2 3; do
  xdotool mousemove --window "$window" $(pad 1) mousedown "$button" mousemove --window "$window" $(pad 21)
  sleep 0.2; xdotool mouseup "$button"
  xdotool mousemove --window "$window" $(pad 2) mousedown "$button" mousemove 1200 1000
  sleep 0.2; xdotool mouseup "$button"
  expect_sent "button $button let go on another pad and outside the window" \
    $'90 01 78\n80 01 28\n90 02 78\n80 02 28'
done
click "${main_tab[@]}"

# --- what takes the keyboard or the mouse while a note sounds ----------------------------
xdotool keydown a; sleep 0.2; click "${program_name[@]}"
wait_until 50 xdotool search --onlyvisible --name '^プログラムの選択$' || fail "the program list did not open"
dialog=$(xdotool search --onlyvisible --name '^プログラムの選択$' | head -1)
expect_sent "A held while the program list opened" $'90 3c 78\nc0 00\n80 3c 28'
xdotool keyup a; give_keyboard "$dialog"; xdotool key Escape
expect_sent "A let go in the program list, which then closed" 'c0 00'
give_keyboard "$window"

xdotool keydown s; sleep 0.5; xdotool key alt+b
expect_sent "S held while the menu opened" $'90 3e 78\n80 3e 28'
xdotool key Escape; sleep 1; xdotool keyup s
expect_sent "S held on after the menu closed, then let go" ''

xmessage -geometry +900+700 "another program" >/dev/null 2>&1 &
other=$!
wait_until 50 xdotool search --onlyvisible --name '^xmessage$' || fail "xmessage did not appear"
xdotool keydown d; sleep 0.2; xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^xmessage$' | head -1)"
expect_sent "D held while another program took the keyboard" $'90 40 78\n80 40 28'
xdotool keyup d; give_keyboard "$window"; kill "$other"; wait "$other" 2>/dev/null
expect_sent "D let go in the other program" ''

# A program number out of range: Enter on it brings up a message while the mouse holds a key.
click "${program_box[@]}"; xdotool type 200
xdotool mousemove --window "$window" "${key60[@]}" mousedown 1; sleep 0.2; xdotool key Return
wait_until 30 sh -c "xdotool search --onlyvisible --name '^Tavorin$' | grep -vqx $window" || fail "no message came up"
expect_sent "key 60 held while a message came up" $'90 3c 78\n80 3c 28'
xdotool mouseup 1; give_keyboard "$(boxes | head -1)"; xdotool key Return; sleep 0.3
expect_sent "key 60 let go under the message" ''
give_keyboard "$window"

# The output-port menu opened while the right button holds the test note, port B chosen.
xdotool mousemove --window "$window" "${volume_name[@]}" mousedown 3; sleep 0.2; xdotool key alt+n
expect_sent "the test note held while the output-port menu opened" $'90 3c 78\n80 3c 28'
sleep 0.3; xdotool key Down; sleep 0.2; xdotool key Down; sleep 0.2; xdotool key Return; sleep 0.3; xdotool mouseup 3
xdotool key a
expect_sent_to_b "the test note let go on port B, then A" $'90 3c 78\n80 3c 28'
click "${port_menu[@]}"; click $(port_item 1)
expect_sent "switching back to port A" ''

# --- a key held at close: nothing is sent, and the window closes -----------------------
xdotool keydown a; sleep 0.2
expect_sent "A held before the close" '90 3c 78'
"$wm_close" "$window"
wait_until 100 sh -c "! kill -0 $program 2>/dev/null" || fail "the window did not close"
wait "$program" 2>/dev/null
code=$?
xdotool keyup a
[ "$code" -eq 0 ] || fail "exit code $code"
expect_sent "the close with A held" ''
expect_sent_to_b "the close with A held" ''

# --- no port: each error of a held key comes in a box of its own -------------------------
prepare_program "$build" $'[Midi]\r\nOutDeviceName=NotThere\r\n'
QT_QPA_PLATFORM=xcb "$work/app/tavorin" >"$work/program.log" 2>&1 &
program=$!
clients=("$program" "${clients[@]}")
wait_until 150 xdotool search --onlyvisible --name '^Tavorin$' || fail "the start-up message did not appear"
give_keyboard "$(xdotool search --onlyvisible --name '^Tavorin$' | head -1)"; xdotool key Return
wait_until 50 sh -c '[ "$(xdotool search --onlyvisible --name "^Tavorin$" | wc -l)" -eq 1 ]' ||
  fail "the main window did not stay alone"
window=$(xdotool search --onlyvisible --name '^Tavorin$' | head -1)
give_keyboard "$window"
most=0
count_boxes() { local n; n=$(boxes | wc -l); [ "$n" -gt "$most" ] && most=$n; echo "$n"; }
xdotool keydown a
wait_until 30 sh -c "xdotool search --onlyvisible --name '^Tavorin$' | grep -vqx $window" || fail "the press showed no error"
count_boxes >/dev/null; sleep 0.5; count_boxes >/dev/null
xdotool keyup a; sleep 0.5; count_boxes >/dev/null
shown=0
for _ in 1 2 3; do
  box=$(boxes | head -1)
  [ -n "$box" ] || break
  shown=$((shown + 1))
  give_keyboard "$box"; xdotool key Return; sleep 0.5; count_boxes >/dev/null
done
[ "$most" -eq 1 ] || fail "$most message boxes were up at once"
[ "$shown" -eq 2 ] || fail "$shown errors shown for one press and release, expected 2"
kill -0 "$program" 2>/dev/null || fail "the program ended"
expect_sent "the keys without a port" ''

close_by_menu
echo "e2e notes: passed"
