#!/usr/bin/env bash
# The real program's input monitor on the ALSA sequencer, inside the small virtual machine
# of the ALSA check: a steady rate that it drains is shown and saved without a loss; bursts
# far beyond it, which overrun the kernel's pool as well as the program's queue, bring one
# overflow message at a time, each dismissed; the input switched to another port under the
# flood and back shows only the chosen port's events; switched off and closed, the program
# writes its settings and ends with 0. The checks are in-vm.sh.
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/alsa-vm.sh"
run_alsa_vm_check alsa-flood "$here/in-vm.sh" "$build"
