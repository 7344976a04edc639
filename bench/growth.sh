#!/usr/bin/env bash
# Measures how the time of each input family grows with the input: every
# script in bench/growth/ times the program at three sizes, each four times
# the one before, and this prints the times and the growth per step. Time
# that grows linearly grows about four times a step; n log n a little more;
# n squared sixteen times.
#
#   bench/growth.sh [--build DIR] [FAMILY...]
#
# A family script is called as `SCRIPT BUILD WORK` (BUILD holds ordsmt32,
# WORK is an empty folder of its own) and prints one line per size:
# "family<TAB>size<TAB>seconds", sizes in increasing order, and a fourth
# field, the peak resident memory in KiB, from a family that watches memory.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
build=$repo/build-bench
if [ "${1:-}" = --build ]; then
  build=$(cd "$2" && pwd)
  shift 2
fi
[ -x "$build/ordsmt32" ] || { echo "no $build/ordsmt32: build it first" >&2; exit 2; }
families=("$@")
if [ ${#families[@]} = 0 ]; then
  for script in "$here"/growth/*.sh; do
    families+=("$(basename "$script" .sh)")
  done
fi
printf '%-22s %12s %10s %12s %10s %12s %10s %8s %8s\n' \
  family size1 s1 size2 s2 size3 s3 growth1 growth2
for family in "${families[@]}"; do
  work=$(mktemp -d)
  mapfile -t rows < <(bash "$here/growth/$family.sh" "$build" "$work")
  rm -rf "$work"
  sizes=() times=() peaks=()
  for row in "${rows[@]}"; do
    IFS=$'\t' read -r _ size seconds peak <<<"$row"
    sizes+=("$size")
    times+=("$seconds")
    if [ -n "$peak" ]; then peaks+=("$peak"); fi
  done
  python3 - "$family" "${#sizes[@]}" "${sizes[@]}" "${times[@]}" "${peaks[@]}" <<'PY'
import sys
family, n, rest = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
sizes, times, peaks = rest[:n], [float(t) for t in rest[n:2 * n]], [int(p) for p in rest[2 * n:]]
cells = []
for s, t in zip(sizes, times):
    cells += [s, f"{t:.4f}"]
growth = [f"{b / a:.2f}" if a > 0 else "-" for a, b in zip(times, times[1:])]
line = (f"{family:<22} " + " ".join(f"{c:>12}" if i % 2 == 0 else f"{c:>10}" for i, c in enumerate(cells))
        + " " + " ".join(f"{g:>8}" for g in growth))
if peaks:
    # Peak resident memory of each size in MiB, and its growth per step.
    line += "   peak MiB " + " ".join(f"{p / 1024:.1f}" for p in peaks) + "  growth " + " ".join(
        f"{b / a:.2f}" for a, b in zip(peaks, peaks[1:]))
print(line)
PY
done
