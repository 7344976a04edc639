#!/usr/bin/env bash
# Builds the seed corpora and runs fuzz targets for a time each, several at
# once, then prints what each run did.
#
#   fuzz/run.sh BUILD SECONDS [TARGET...]
#
# BUILD is a build folder configured with -DORDSMITH_FUZZ=ON and clang, SECONDS
# the time of each run; without TARGETs every target runs. FUZZ_JOBS (default
# 8) runs at once. Each target keeps what it learns in BUILD/fuzz/corpus/NAME
# and its findings in BUILD/fuzz/findings/NAME; its log is
# BUILD/fuzz/logs/NAME.log. The status is 1 when any target found something.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(dirname "$here")"
build="$(cd "$1" && pwd)"
seconds="$2"
shift 2
bin="$build/fuzz"
targets=("$@")
if [ ${#targets[@]} = 0 ]; then
  targets=(coff_object coff_archive omf_object command_line reference reference16
           borland_unmangle ms_unmangle)
fi

# Seeds: the builders' fixtures, the object files of tests/data (every
# reader gets every file: a reader must also cope with the others' formats),
# the damaged inputs, and the mangled names that the decoders' tests use.
seeds="$bin/seeds"
rm -rf "$seeds"
"$bin/fuzz_seeds" "$seeds"
for reader in coff_object coff_archive omf_object; do
  find "$source_dir/tests/data" -type f \( -name '*.obj' -o -name '*.lib' -o -path '*/damaged/*' \) \
    -size -64k -exec cp -t "$seeds/$reader" {} +
done
names_from() { # FOLDER PREFIX-CHARACTER TARGET
  mkdir -p "$seeds/$3"
  local i=0
  { grep -rhoE "\"\\$2[^\"]*\"" "$1" 2>/dev/null || true; } | sort -u | while IFS= read -r quoted; do
    printf '%b' "${quoted:1:${#quoted}-2}" >"$seeds/$3/$(basename "$1")-name-$i"
    i=$((i + 1))
  done
}
# Small cases kept as files, one folder per target (inputs that once cost
# more than linear time, for one).
for folder in "$here"/seeds/*/; do
  [ -d "$folder" ] || continue
  mkdir -p "$seeds/$(basename "$folder")"
  cp -t "$seeds/$(basename "$folder")" "$folder"*
done
names_from "$source_dir/tests/unmangle/borland" @ borland_unmangle
names_from "$source_dir/tests/unmangle/ms" '?' ms_unmangle
names_from "$source_dir/tests/unmangle/mscurrent" '?' ms_unmangle
printf '?' >"$seeds/ms_unmangle/bare"
printf '@' >"$seeds/borland_unmangle/bare"

max_len() {
  case "$1" in
    coff_object | coff_archive | omf_object | reference | reference16) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

run_one() {
  local name="$1"
  local corpus="$bin/corpus/$name" findings="$bin/findings/$name/"
  mkdir -p "$corpus" "$findings" "$bin/logs" "$seeds/$name"
  # Every run starts in a folder of its own, so that runs do not meet.
  local work
  work="$(mktemp -d)"
  (cd "$work" && "$bin/fuzz_$name" "$corpus" "$seeds/$name" \
    -dict="$here/dict/$name.dict" -max_total_time="$seconds" -max_len="$(max_len "$name")" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings" \
    >"$bin/logs/$name.log" 2>&1) || true
  rm -rf "$work"
}

jobs_max="${FUZZ_JOBS:-8}"
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
  run_one "$name" &
done
wait

status=0
printf '%-18s %12s %8s %8s %8s  %s\n' target executions cov features corpus findings
for name in "${targets[@]}"; do
  log="$bin/logs/$name.log"
  execs="$(sed -n 's/^stat::number_of_executed_units: //p' "$log" | tail -1)"
  # The program's progress indicator on standard error ends its marks with
  # carriage returns, which run into the fuzzer's lines.
  last="$(tr '\r' '\n' <"$log" | grep -aE '^#[0-9]+' | tail -1 || true)"
  cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")"
  ft="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")"
  corp="$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")"
  found="$(find "$bin/findings/$name" -type f | wc -l)"
  if [ -z "$execs" ] || [ "$found" != 0 ]; then
    status=1
  fi
  printf '%-18s %12s %8s %8s %8s  %s\n' "$name" "${execs:-none}" "${cov:--}" "${ft:--}" \
    "${corp:--}" "$found"
done
exit "$status"
