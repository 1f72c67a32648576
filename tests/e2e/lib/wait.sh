# Sourced by the end-to-end scripts.

# wait_until TENTHS COMMAND...: retries the command every tenth of a second.
wait_until() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
