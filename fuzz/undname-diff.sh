#!/usr/bin/env bash
# The differential test against llvm-undname, offline, over a libFuzzer
# corpus of the Microsoft-scheme decoder: one raw name per file (files with a
# newline or NUL inside, or blank at either end, are passed over).
#
#   fuzz/undname-diff.sh BUILD-or-TOOL [CORPUS-DIR...]
#
# BUILD is a build folder: the tool is its mscurrent_undname and the corpus
# defaults to BUILD/fuzz/corpus/ms_unmangle. TOOL is any program that reads
# names one per line and writes one line per name (empty: not decoded).
# Prints the counts and the first 100 differences (all of them with
# --all-differences FILE after the arguments); the status is 1 when a
# difference is not listed in tests/data/ms-corpus/known-differences.txt.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ $# -lt 1 ]; then
  sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
  exit 2
fi
tool="$1"
shift
if [ -d "$tool" ]; then
  build="$tool"
  tool="$build/tests/unmangle/mscurrent/mscurrent_undname"
  [ $# -gt 0 ] || set -- "$build/fuzz/corpus/ms_unmangle"
fi
if [ ! -x "$tool" ]; then
  echo "no decoder at $tool" >&2
  exit 2
fi
exec python3 "$here/../tests/data/ms-corpus/compare.py" --show 100 "$tool" "$@"
