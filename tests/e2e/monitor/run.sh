#!/usr/bin/env bash
# The input monitor of the real program, fed by a JACK source on a private server. First
# 50,000 note-ons a second for 10 s: every one is shown, and the text and the data saved
# through the real dialogs hold them all, line for line and byte for byte. Then 60 s of the
# same rate with bursts too large for the input queue: the program stays up, never shows
# more than one overflow message at a time, the monitor goes on while one is open, each
# can be dismissed, and the user then switches the port to "MIDI入力なし" and closes the
# window, which writes the settings. Stops only what it started.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/../lib/program.sh"
peer="$build/tests/e2e/peer/e2e_jack_peer"

# A cycle of 5.3 ms, as at 48 kHz with 256 frames, with room for 4 KB of MIDI in it.
start_session monitor -r 192000 -p 1024
[ -x "$peer" ] || fail "$peer is not built"

# monitor SOURCE OPTIONS...: the source, then the program monitoring its port, with the
# binary page shown; the source's own count ends up in $work/SOURCE.out.
monitor() {
  local name=$1
  shift
  "$peer" "$name" "$@" >"$work/$name.out" 2>"$work/$name.log" &
  source_pid=$!
  clients+=($source_pid)
  wait_until 100 sh -c "jack_lsp | grep -q '^$name:out\$'" || fail "the source $name did not start"
  start_program "$build" $'[Midi]\r\nOutDeviceName=midi-monitor:input\r\nInDeviceName='"$name:out"$'\r\n'
  xdotool key --window "$window" alt+c
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # The strip of controls at the bottom of the page: the port box, then the buttons.
  port_box_y=$((HEIGHT - 60))
  buttons_y=$((HEIGHT - 36))
}
# The program's windows other than the main window: its message boxes and dialogs.
boxes() { xdotool search --onlyvisible --name '^Tavorin$' 2>/dev/null | grep -vx "$window"; }

# --- 50,000 events a second, none lost --------------------------------------------------
monitor flood --rate 50000 --seconds 10 --expect "$work/expected.txt"
wait "$source_pid" || fail "the flood source failed"
sleep 1
[ -z "$(boxes)" ] || fail "a message came up at 50,000 events a second"
click_for_file_dialog 228 "$buttons_y" "$work/flood.txt"  # テキスト保存
wait_until 100 test -s "$work/flood.txt" || fail "the text was not saved"
click_for_file_dialog 140 "$buttons_y" "$work/flood.syx"  # バイナリ保存
wait_until 100 test -s "$work/flood.syx" || fail "the data was not saved"
sleep 0.5
cmp -s "$work/flood.txt" "$work/expected.txt" ||
  fail "the saved text differs from the $(cat "$work/flood.out") events sent ($(wc -l <"$work/flood.txt") lines saved)"
tr -d ' \r\n' <"$work/expected.txt" | xxd -r -p >"$work/expected.syx"
cmp -s "$work/flood.syx" "$work/expected.syx" || fail "the saved data differs from the events sent"
close_by_menu

# --- a minute of floods beyond the queue ------------------------------------------------
monitor burst --rate 50000 --seconds 60 --burst-every 2 --burst 1200
seen=0 checked_live=0 switched=0
start=$SECONDS
while [ $((SECONDS - start)) -lt 58 ]; do
  kill -0 "$program" 2>/dev/null || fail "the program ended under the flood"
  open=$(boxes | wc -l)
  [ "$open" -le 1 ] || fail "$open messages at once"
  if [ "$open" -eq 1 ]; then
    box=$(boxes)
    if [ "$checked_live" -eq 0 ]; then
      import -window "$window" "$work/live1.png"; sleep 0.5; import -window "$window" "$work/live2.png"
      [ "$(compare -metric AE "$work/live1.png" "$work/live2.png" null: 2>&1)" != 0 ] ||
        fail "the monitor stood still while the message was open"
      checked_live=1
    fi
    give_keyboard "$box"
    xdotool key Return
    wait_until 20 sh -c "! xdotool search --onlyvisible --name '^Tavorin\$' | grep -qx $box" ||
      fail "the message could not be dismissed"
    seen=$((seen + 1))
    if [ $((SECONDS - start)) -ge 40 ]; then
      # Within the second after the dismissal: the port box, its first item.
      give_keyboard "$window"
      xdotool mousemove --window "$window" 140 "$port_box_y" click 1
      sleep 0.3
      xdotool key Home Return
      switched=1
      break
    fi
  fi
  sleep 0.2
done
[ "$seen" -ge 2 ] || fail "only $seen overflow messages in a minute of bursts"
[ "$switched" -eq 1 ] || fail "no message to dismiss before switching the port off"
sleep 3
[ -z "$(boxes)" ] || fail "a message came up after the port was switched off"
kill -0 "$program" 2>/dev/null || fail "the program ended"
close_by_menu
grep -q $'^InDeviceName=MIDI入力なし\r$' "$work/app/tavorin.ini" || fail "the settings do not hold the port switched off"
echo "e2e monitor: passed ($(cat "$work/flood.out") events shown and saved; $seen overflow messages, one at a time)"
