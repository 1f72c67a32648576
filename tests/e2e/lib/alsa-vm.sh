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

# run_alsa_vm_check NAME IN-VM-SCRIPT BUILD: the script in the virtual machine with the
# build folder and a work folder (in /tmp, which the machine shares; its own /tmp/.X11-unix
# and /run are not). Skipped, with one line, only on a machine that cannot run it at all;
# the script marks that it has started by creating "started" in the work folder.
run_alsa_vm_check() {
  local name=$1 script=$2 build=$3 vm work status
  vm=$(alsa_vm_tool)
  if [ ! -f "$vm" ]; then
    echo "e2e $name: SKIPPED: this machine has no virtual machine tool ($vm)"
    return 0
  fi
  [ -x "$build/tests/e2e/alsa/e2e_alsa_peer" ] || { echo "e2e $name: FAIL: the peer is not built"; return 1; }
  work=$(mktemp -d "/tmp/tavorin-e2e-$name-XXXXXX")
  bash "$vm" --timeout 600 -- bash "$script" "$build" "$work" 2> >(tee "$work/vm.err" >&2)
  status=$?
  wait  # for tee
  # 125: the tool could not run the command; once the script has started, that is a failure.
  if [ "$status" -eq 125 ] && [ ! -e "$work/started" ]; then
    echo "e2e $name: SKIPPED: this machine cannot run the virtual machine: $(grep -m1 'alsa-vm:' "$work/vm.err")"
    rm -rf "$work"
    return 0
  fi
  rm -rf "$work"
  [ "$status" -eq 0 ] && echo "e2e $name: passed" || echo "e2e $name: FAIL (status $status)"
  return "$status"
}
