#!/usr/bin/env bash
# Runs the program and its peers side by side on the benchmark inputs and
# prints medians, peak memory and the ratios the figures are stated in.
#
#   bench/run.sh [--build DIR] [--runs N] [--save-expected] [--no-peers]
#
#   --build DIR       build folder holding ordsmt32 (default: build-bench)
#   --runs N          timed runs per command (default 7, after one warm-up)
#   --save-expected   keep this build's outputs (.DEF files and standard
#                     output) as the expected ones; bench/reference.sh does
#                     this for a build of a given commit (default: compare
#                     the outputs with those kept before)
#   --no-peers        time only the program's own runs
#   --outputs-only    no timing: make the outputs and compare (or keep) them
#
# Inputs are made (or reused) by make_inputs.py in $ORDSMITH_BENCH_DIR,
# default ~/.cache/ordsmith-bench. Results go to DIR/results/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
dir=${ORDSMITH_BENCH_DIR:-$HOME/.cache/ordsmith-bench}
build=$repo/build-bench
runs=7
save=0
peers=1
timing=1
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift ;;
    --runs) runs=$2; shift ;;
    --save-expected) save=1 ;;
    --no-peers) peers=0 ;;
    --outputs-only) timing=0; peers=0 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
prog=$(cd "$build" && pwd)/ordsmt32
[ -x "$prog" ] || { echo "no $prog: build it first (cmake --build $build)" >&2; exit 2; }
for tool in hyperfine /usr/bin/time python3; do
  command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done

python3 "$here/make_inputs.py" --dir "$dir"
# Every run starts in the input folder and names files relative to it (a
# word that begins with "/" would be an option).
cd "$dir"
lib=coff/big.lib
omf=omf/big.lib
out=results/out
rm -rf "$out"
mkdir -p "$out"

# Name, preparation and command of each benchmark, in table order.
names=() prepares=() commands=()
add() { names+=("$1"); prepares+=("$2"); commands+=("$3"); }

if [ $peers = 1 ]; then
  share_files=$(tr '\n' ' ' <"coff/share.rsp")
  add cat true "cat $lib"
  add llvm-nm true "llvm-nm --defined-only --extern-only $lib"
  add llvm-undname true "llvm-undname < ms-names.txt"
  add dlltool-share true "i686-w64-mingw32-dlltool --export-all-symbols -z $out/dlltool.def $share_files"
  add create_def-share true "cmake -E __create_def $out/create_def.def coff/share.txt"
fi
add plain true "$prog /B /O $out/plain.def $lib"
# The floor of a plain run: reading the library (cat, above) and writing
# its output, a copy of the .DEF file that the plain run wrote.
[ $peers = 1 ] && add cp true "cp $out/plain.def $out/copy.def"
add verbose true "$prog /B /V /O $out/verbose.def $lib"
# Under today's rules the library's long names (e4096) make the status 2.
add today true "sh -c '$prog /B /N /O $out/today.def $lib; [ \$? -le 2 ]'"
add verbose-today true "sh -c '$prog /B /V /N /O $out/verbose-today.def $lib; [ \$? -le 2 ]'"
for ref in inorder reversed shuffled edited; do
  add "maintain-$ref" "cp ref/$ref.def $out/maintain-$ref.def" \
    "$prog /B /M /O $out/maintain-$ref.def $lib"
done
# The same under today's rules: in order from the previous output of today's
# rules (the today run's, which comes before), and from the shuffled one.
add today-maintain-inorder "cp $out/today.def $out/today-maintain-inorder.def" \
  "$prog /B /N /M /O $out/today-maintain-inorder.def $lib"
add today-maintain-shuffled "cp ref/shuffled.def $out/today-maintain-shuffled.def" \
  "$prog /B /N /M /O $out/today-maintain-shuffled.def $lib"
add loose true "$prog /B /O $out/loose.def @coff/objs.rsp"
add share true "$prog /B /O $out/share.def @coff/share.rsp"
add share-lib true "$prog /B /O $out/share-lib.def coff/share.lib"
add fat-lib true "$prog /B /O $out/fat-lib.def coff/fat.lib"
add omf true "$prog /B /O $out/omf.def $omf"
# The same names as 32-bit and as 64-bit objects: /Win32 over the i386
# library, /Win32 /N over it (today's rules alone), /Win64 over its x64 twin.
add win32 true "$prog /B /Win32 /O $out/win32.def $lib"
add win32-n true "$prog /B /Win32 /N /O $out/win32-n.def $lib"
add win64 true "$prog /B /Win64 /O $out/win64.def coff/big64.lib"
[ $peers = 1 ] && add cat64 true "cat coff/big64.lib"
[ $peers = 1 ] && add cp64 true "cp $out/win64.def $out/copy64.def"

if [ $timing = 1 ]; then
args=()
for i in "${!names[@]}"; do
  args+=(--prepare "${prepares[$i]}" --command-name "${names[$i]}" "${commands[$i]}")
done
hyperfine --warmup 1 --runs "$runs" --export-json "results/times.json" \
  --style basic "${args[@]}" >"results/hyperfine.txt"

# Peak memory (maximum resident set, KiB): the median of three runs each.
: >"results/memory.txt"
for i in "${!names[@]}"; do
  peaks=()
  for _ in 1 2 3; do
    sh -c "${prepares[$i]}"
    peaks+=("$( { /usr/bin/time -f %M sh -c "exec ${commands[$i]} >/dev/null 2>&1"; } 2>&1 | tail -1)")
  done
  median=$(printf '%s\n' "${peaks[@]}" | sort -n | sed -n 2p)
  echo "${names[$i]} $median" >>"results/memory.txt"
done
fi

# One more run of each of the program's commands, for its output (the /M
# ones from their reference), to compare with those of the reference build.
for i in "${!names[@]}"; do
  case ${names[$i]} in
    cat | cat64 | cp | cp64 | llvm-* | dlltool-* | create_def-*) continue ;;
  esac
  sh -c "${prepares[$i]}"
  sh -c "exec ${commands[$i]} >$out/${names[$i]}.stdout 2>/dev/null"
done
expected=expected
if [ $save = 1 ]; then
  rm -rf "$expected"
  mkdir -p "$expected"
  cp "$out"/*.def "$out"/*.stdout "$expected"/
  rm -f "$expected"/dlltool.def "$expected"/create_def.def
  echo "the working tree at $(git -C "$repo" rev-parse --short HEAD)" >"$expected/COMMIT"
fi
status=identical
if [ -d "$expected" ]; then
  status="identical to the outputs of $(cat "$expected/COMMIT")"
  for f in "$expected"/*.def "$expected"/*.stdout; do
    if ! cmp -s "$f" "$out/$(basename "$f")"; then
      echo "OUTPUT DIFFERS: $(basename "$f")" >&2
      status=different
    fi
  done
else
  status="not compared (no expected outputs; run with --save-expected on the reference build)"
fi
echo "$status" >"results/outputs.txt"
echo "outputs: $status"

if [ $timing = 1 ]; then
  python3 "$here/summarize.py" .
fi
