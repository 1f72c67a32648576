# Sourced by the scripts that run the program inside the virtual machine with an ALSA
# sequencer. alsa_vm_tool prints where the project's tool is: named by ALSA_VM, else in
# shared/tools beside the main checkout (a worktree's own folder may lie elsewhere), else
# in the workplace's shared folder, where a checkout made elsewhere still finds it.
alsa_vm_tool() {
  local repo main candidate
  repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
  main=$(dirname "$(git -C "$repo" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || echo "$repo/.git")")
  for candidate in ${ALSA_VM:+"$ALSA_VM"} "$main/../shared/tools/alsa-vm" /work/shared/tools/alsa-vm; do
    [ -f "$candidate" ] && { echo "$candidate"; return; }
  done
  echo "$main/../shared/tools/alsa-vm"
}
