#!/usr/bin/env bash
# Start-up benchmark: exec to mapped main window of the program, against a bare Qt 6 window
# of the same size, in alternating runs on one private JACK server whose saved output port
# (jack_midi_dump) is present, on a virtual display. Prints every run, then median and
# range of both and of the run-by-run ratio, and the ratio of the medians.
# Usage (from the repository root): bench/startup/run.sh [BUILD-FOLDER [RUNS]]
set -uo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
timer="$build/bench/startup/bench_startup_map_timer"
bare="$build/bench/startup/bench_startup_bare_window"
source "$(dirname "$0")/../../tests/e2e/lib/program.sh"

[ -x "$timer" ] && [ -x "$bare" ] && [ -x "$build/tavorin" ] || { echo "bench startup: build $build first"; exit 1; }
start_session bench-startup
prepare_program "$build" $'[Midi]\r\nOutDeviceName=midi-monitor:input\r\n'
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"

# Both under the same timer; what they print goes to the log that a failure shows.
time_program() { "$timer" -n Tavorin "$work/app/tavorin" 2>>"$work/program.log"; }
time_bare() { "$timer" "$bare" "$width" "$height" 2>>"$work/program.log"; }

# One run of each first: what the disk cache and the server pay once stays out of the figures.
read -r _ width height < <(time_program) && [ -n "${height:-}" ] || fail "the program did not show its window"
time_bare >/dev/null || fail "the bare window did not show"
grep -q $'^OutDeviceName=midi-monitor:input\r$' "$work/app/tavorin.ini" || fail "the program lost its saved port"

program_ms=() bare_ms=() ratios=()
for ((i = 1; i <= runs; i++)); do
  ms=$(time_program) || fail "run $i: the program did not show its window"
  program_ms+=("${ms%% *}")
  ms=$(time_bare) || fail "run $i: the bare window did not show"
  bare_ms+=("${ms%% *}")
  ratios+=("$(awk -v p="${program_ms[-1]}" -v b="${bare_ms[-1]}" 'BEGIN {printf "%.2f", p / b}')")
  printf 'run %2d: program %7.1f ms  bare window %7.1f ms  ratio %s\n' "$i" "${program_ms[-1]}" "${bare_ms[-1]}" "${ratios[-1]}"
done

# summary VALUES...: median, smallest and largest.
summary() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f %.3f %.3f\n", m, v[1], v[NR]}'; }
read -r pm pmin pmax < <(summary "${program_ms[@]}")
read -r bm bmin bmax < <(summary "${bare_ms[@]}")
read -r rm rmin rmax < <(summary "${ratios[@]}")
echo "window ${width}x${height}, $runs runs each"
printf 'program:     median %6.1f ms (%.1f - %.1f)\n' "$pm" "$pmin" "$pmax"
printf 'bare window: median %6.1f ms (%.1f - %.1f)\n' "$bm" "$bmin" "$bmax"
awk -v p="$pm" -v b="$bm" -v m="$rm" -v l="$rmin" -v h="$rmax" \
  'BEGIN {printf "ratio:       %.2f of the medians; run by run median %.2f (%.2f - %.2f)\n", p / b, m, l, h}'
