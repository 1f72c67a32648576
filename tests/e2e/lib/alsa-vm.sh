# Sourced by the scripts that run the program inside the virtual machine with an ALSA
# sequencer. alsa_vm_tool prints where the project's tool is: in shared/tools beside the
# main checkout (a worktree's own folder may lie elsewhere).
alsa_vm_tool() {
  local repo main
  repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
  main=$(dirname "$(git -C "$repo" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || echo "$repo/.git")")
  echo "$main/../shared/tools/alsa-vm"
}
