#!/usr/bin/env bash
# The hex sender of the real program with a SysEx file of 3 MB: loaded through the real
# open dialog, sent in packets to a JACK peer that records what reaches it, which must be
# the file byte for byte, while a JACK source plays 5,000 notes a second into the input
# monitor: the monitor's text and binary files, saved through the real dialogs, hold every
# note in order. Stops only what it started.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
source "$(dirname "$0")/../lib/program.sh"
peer="$build/tests/e2e/peer/e2e_jack_peer"

start_session sender
[ -x "$peer" ] || fail "$peer is not built"

# Twelve system exclusive messages of 256 KB, data bytes at random.
mkdir -p "$work/files"
syx="$work/files/dump.syx"
for _ in $(seq 12); do
  printf '\xf0'
  head -c $((256 * 1024 - 2)) /dev/urandom | LC_ALL=C tr '\200-\377' '\000-\177'
  printf '\xf7'
done >"$syx"

"$peer" peer --record "$work/received.syx" 2>"$work/peer.log" &
clients+=($!)
wait_until 100 sh -c "jack_lsp | grep -q '^peer:in\$'" || fail "the recording peer did not start"
"$peer" keys --rate 5000 --seconds 10 --start-on usr1 --delay 0 --expect "$work/expected.txt" >"$work/keys.out" 2>"$work/keys.log" &
source_pid=$!
clients+=($source_pid)
wait_until 100 sh -c "jack_lsp | grep -q '^keys:out\$'" || fail "the source did not start"

start_program "$build" $'[Midi]\r\nOutDeviceName=peer:in\r\nInDeviceName=keys:out\r\n[SystemExclusiveSend]\r\nInterval=5\r\nPacketSize=2048\r\n[FilePath]\r\nBinary='"$work/files/"$'\r\nText='"$work/files/"$'\r\n'
xdotool key --window "$window" alt+c
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"

# バイナリ読込, then the file's name in the dialog, which opens in the saved folder.
click_for_file_dialog 361 $((HEIGHT - 36)) dump.syx
sleep 1

# The source's notes from now on, through the whole send.
kill -USR1 "$source_pid"
sleep 0.5
give_keyboard "$window"
xdotool mousemove --window "$window" 361 $((HEIGHT - 60)) click 1  # 送信
size=$(stat -c %s "$syx")
for _ in $(seq 600); do
  [ "$(stat -c %s "$work/received.syx" 2>/dev/null || echo 0)" -ge "$size" ] && break
  sleep 0.1
done
sleep 0.5
received=$(stat -c %s "$work/received.syx" 2>/dev/null || echo 0)
cmp -s "$syx" "$work/received.syx" || fail "the peer received $received bytes that differ from the $size of the file"
wait "$source_pid" || fail "the source failed"
sleep 1
# テキスト保存 and バイナリ保存 of the monitor, each answered with a new name.
click_for_file_dialog 228 $((HEIGHT - 36)) monitor.txt
click_for_file_dialog 140 $((HEIGHT - 36)) monitor.syx
wait_until 50 test -s "$work/files/monitor.syx" || fail "the monitor's data was not saved"
cmp -s "$work/files/monitor.txt" "$work/expected.txt" ||
  fail "the monitor's text differs from the $(cat "$work/keys.out") notes sent ($(wc -l <"$work/files/monitor.txt") lines saved)"
tr -d ' \r\n' <"$work/expected.txt" | xxd -r -p >"$work/expected.syx"
cmp -s "$work/files/monitor.syx" "$work/expected.syx" || fail "the monitor's binary file differs from the notes sent"
close_by_menu
echo "e2e sender: passed ($size bytes loaded and sent byte for byte; $(cat "$work/keys.out") notes received meanwhile, saved whole)"
