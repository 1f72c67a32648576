#!/usr/bin/env bash
# The real program in a long session on a private JACK server under a virtual display,
# driven through the X server as a user drives it: PC keys and the on-screen keyboard, the
# channel, a switch, a slider, the synth-wide buttons, the program list and the drum
# colour dialog opened and closed, drum pads, SysEx typed into the hex sender and sent, and
# the input monitor fed by a JACK source all along and cleared now and then. Prints the
# program's resident memory after the first round and at the end, and the time a round
# takes over the first and the last rounds; checks at the end that every note begun was
# ended and that the program closed with exit code 0 (with a sanitized build: no leak, no
# bad access over the whole run).
# Usage: bench/soak/run.sh [BUILD-FOLDER] [MINUTES]
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
minutes=${2:-5}
source "$(dirname "$0")/../../tests/e2e/lib/program.sh"
peer="$build/tests/e2e/peer/e2e_jack_peer"

start_session soak
[ -x "$peer" ] || fail "$peer is not built"
"$peer" keys --rate 200 --seconds $((minutes * 60 + 120)) >"$work/keys.out" 2>"$work/keys.log" &
clients+=($!)
wait_until 100 sh -c "jack_lsp | grep -q '^keys:out\$'" || fail "the source did not start"
start_program "$build" $'[Midi]\r\nOutDeviceName=midi-monitor:input\r\nInDeviceName=keys:out\r\n[SystemExclusiveSend]\r\nInterval=5\r\nPacketSize=128\r\n'

# Places in the main window at its default size.
white_keys=(100 130 160 190 220 250 280 310)
channels=(35 83 35 97 35 111)
hold_switch=(352 219)
volume_arrows=(475 70 583 70)
synth_buttons=(425 325 570 325 425 381 570 353)
program_label=(33 333)
drum_pads=(225 62 135 96 48 130 315 164)
sender_memo=(460 200)
send_button=(361 379)
in_clear_button=(54 403)

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
page() { give_keyboard "$window"; xdotool key --window "$window" "alt+$1"; sleep 0.2; }
# dialog NAME: waits for the dialog to come up, closes it with Escape.
close_dialog() {
  wait_until 50 xdotool search --onlyvisible --name "$1" || fail "the dialog $1 did not open"
  give_keyboard "$(xdotool search --onlyvisible --name "$1" | head -1)"
  xdotool key Escape
  wait_until 50 sh -c "! xdotool search --onlyvisible --name '$1'" || fail "the dialog $1 did not close"
  give_keyboard "$window"
}
resident_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$program/status"; }

round=0 first_rss=$(resident_kb) started=$SECONDS
round_seconds=()
while [ $((SECONDS - started)) -lt $((minutes * 60)) ]; do
  round_start=$EPOCHREALTIME
  kill -0 "$program" 2>/dev/null || fail "the program ended in round $round"
  page z
  xdotool type --delay 20 "asdfghjk"
  for ((i = 0; i < ${#white_keys[@]}; i++)); do click "${white_keys[i]}" 120; done
  click "${channels[$((round % 3 * 2))]}" "${channels[$((round % 3 * 2 + 1))]}"
  click "${hold_switch[@]}"
  click "${volume_arrows[$((round % 2 * 2))]}" "${volume_arrows[$((round % 2 * 2 + 1))]}"
  b=$((round % 4 * 2)); click "${synth_buttons[b]}" "${synth_buttons[b + 1]}"
  click "${program_label[@]}"; close_dialog '^プログラムの選択$'
  page x
  for ((i = 0; i < ${#drum_pads[@]}; i += 2)); do click "${drum_pads[i]}" "${drum_pads[i + 1]}"; done
  xdotool key --window "$window" alt+f; close_dialog '^フォント／色の選択$'
  page c
  click "${sender_memo[@]}"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 2 "F0 41 10 42 12 40 00 7F 00 $(printf '%02X ' $((round % 128))) F7"
  click "${send_button[@]}"
  [ $((round % 5)) -eq 4 ] && click "${in_clear_button[@]}"
  round_seconds+=("$(awk -v end="$EPOCHREALTIME" -v start="$round_start" 'BEGIN { print end - start }')")
  round=$((round + 1))
  [ "$round" -eq 1 ] && first_rss=$(resident_kb)
done
last_rss=$(resident_kb)
close_by_menu
# Every note-on the program sent (velocity above 0) has its note-off on the same channel.
unended=$(dumped | awk '{ s = substr($1, 1, 1); if (s != "9" && s != "8") next
  key = substr($1, 2) " " $2; if (s == "9" && $3 != "00") n[key]++; else n[key]-- }
  END { for (k in n) if (n[k] > 0) print k }')
[ -z "$unended" ] || fail "notes left sounding (channel, note): $unended"
# mean SECONDS...: their mean, in seconds.
mean() { printf '%s\n' "$@" | awk '{ t += $1 } END { printf "%.2f", t / NR }'; }
[ "$round" -ge 10 ] || fail "only $round rounds; give it more minutes"
echo "soak: $round rounds in $minutes min; resident memory after the first round ${first_rss} kB, at the end ${last_rss} kB;" \
  "a round took $(mean "${round_seconds[@]:0:5}") s over the first 5, $(mean "${round_seconds[@]: -5}") s over the last 5"
