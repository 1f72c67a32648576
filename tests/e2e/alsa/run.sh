#!/usr/bin/env bash
# The real program on the ALSA sequencer, end to end, inside a small virtual machine that
# has one (the project's alsa-vm tool beside the repository, in shared/tools): port lists
# and names, the stored port at start-up, nothing sent at start-up or close, the port menu
# and the program's own port, every kind of message byte for byte at the peers, the input
# monitor and its files, and scripts/with-synth. The checks are in-vm.sh.
# Skipped, with one line, only on a machine that cannot run the virtual machine at all.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/alsa-vm.sh"
vm=$(alsa_vm_tool)

if [ ! -f "$vm" ]; then
  echo "e2e alsa: SKIPPED: this machine has no virtual machine tool ($vm)"
  exit 0
fi
[ -x "$build/tests/e2e/alsa/e2e_alsa_peer" ] || { echo "e2e alsa: FAIL: the peer is not built"; exit 1; }

# /tmp is shared with the machine; its own /tmp/.X11-unix and /run are not.
work=$(mktemp -d /tmp/tavorin-e2e-alsa-XXXXXX)
trap 'rm -rf "$work"' EXIT
bash "$vm" --timeout 600 -- bash "$here/in-vm.sh" "$build" "$work" 2> >(tee "$work/vm.err" >&2)
status=$?
wait  # for tee
# 125: the tool could not run the command; once in-vm.sh has started, that is a failure.
if [ "$status" -eq 125 ] && [ ! -e "$work/started" ]; then
  echo "e2e alsa: SKIPPED: this machine cannot run the virtual machine: $(grep -m1 'alsa-vm:' "$work/vm.err")"
  exit 0
fi
[ "$status" -eq 0 ] && echo "e2e alsa: passed" || echo "e2e alsa: FAIL (status $status)"
exit "$status"
