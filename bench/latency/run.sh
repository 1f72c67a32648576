#!/usr/bin/env bash
# Latency of the real program, ALSA sequencer next to JACK: from a PC key press to the
# note-on at a peer ("key") and from a note-on sent to the program to its line in the
# input monitor on the screen ("monitor"). Both systems are measured inside the virtual
# machine (JACK there with the sequencer hidden, so that the program takes JACK), and
# JACK once more on this machine. The machine is emulated: compare ratios, not times.
# Usage (from the repository root, after a build): bench/latency/run.sh [BUILD] [ROUNDS]
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${2:-30}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/lib/alsa-vm.sh"
source "$here/../../tests/e2e/lib/jack.sh"
work=$(mktemp -d /tmp/tavorin-latency-XXXXXX)
trap 'stop_jack_server; rm -rf "$work"' EXIT

# The emulated machine misses JACK's deadlines at 256 frames (a missed cycle loses its
# events); it keeps up at 1,024 (21 ms).
vm_period=1024
echo "== in the virtual machine (JACK at $vm_period frames)"
bash "$(alsa_vm_tool)" --timeout 900 -- bash -c '
  bash "$1/round.sh" alsa "$2" "$3" "$4"
  mount -t tmpfs none /dev/snd  # the machine'"'"'s own /dev: the program now takes JACK
  export JACK_DEFAULT_SERVER=tavorin-latency JACK_NO_AUDIO_RESERVATION=1
  jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p "$5" >"$3/jackd-vm.log" 2>&1 &
  for _ in $(seq 100); do [ "$(jack_wait -c 2>/dev/null)" = running ] && break; sleep 0.1; done
  bash "$1/round.sh" jack "$2" "$3" "$4"
  echo "jack: $(grep -c XRun "$3/jackd-vm.log") missed cycles"' latency "$here" "$build" "$work" "$rounds" "$vm_period"

echo "== on this machine (JACK at 256 frames)"
if [ -e /dev/snd/seq ]; then
  echo "(skipped: this machine has an ALSA sequencer, which the program would take)"
else
  start_jack_server "tavorin-latency-$$" "$work/jackd.log" || { echo "jack: no server"; exit 1; }
  bash "$here/round.sh" jack "$build" "$work" "$rounds"
  echo "jack: $(grep -c XRun "$work/jackd.log") missed cycles"
fi
