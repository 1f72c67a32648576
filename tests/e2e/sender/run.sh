#!/usr/bin/env bash
# The hex sender of the real program with a SysEx file of 3 MB: loaded through the real
# open dialog, sent in packets to a JACK peer that records what reaches it, which must be
# the file byte for byte. Stops only what it started.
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

start_program "$build" $'[Midi]\r\nOutDeviceName=peer:in\r\n[SystemExclusiveSend]\r\nInterval=5\r\nPacketSize=2048\r\n[FilePath]\r\nBinary='"$work/files/"$'\r\n'
xdotool key --window "$window" alt+c
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"

# バイナリ読込, then the file's name in the dialog, which opens in the saved folder.
click_for_file_dialog 361 $((HEIGHT - 36)) dump.syx
sleep 1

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
close_by_menu
echo "e2e sender: passed ($size bytes loaded and sent byte for byte)"
