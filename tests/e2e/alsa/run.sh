#!/usr/bin/env bash
# The real program on the ALSA sequencer, end to end, inside a small virtual machine that
# has one (the project's alsa-vm tool beside the repository, in shared/tools): port lists
# and names, the stored port at start-up, nothing sent at start-up or close, the port menu
# and the program's own port, every kind of message byte for byte at the peers, the input
# monitor and its files, and scripts/with-synth. The checks are in-vm.sh.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/alsa-vm.sh"
run_alsa_vm_check alsa "$here/in-vm.sh" "$build"
