#!/usr/bin/env bash
# Builds ordsmt32 from a commit, apart from the working tree, and keeps its
# outputs of every benchmark (the .DEF files and standard output) as the
# expected ones, against which bench/run.sh compares later builds.
#
#   bench/reference.sh [--build-only] [COMMIT]     (default: HEAD)
#
# The build goes to $ORDSMITH_BENCH_DIR/reference/COMMIT (default folder
# ~/.cache/ordsmith-bench) and is reused when it is there. With
# --build-only the outputs are not kept: the build folder is printed, for
# `bench/run.sh --build` to time a commit apart from the working tree.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
dir=${ORDSMITH_BENCH_DIR:-$HOME/.cache/ordsmith-bench}
build_only=0
if [ "${1:-}" = --build-only ]; then
  build_only=1
  shift
fi
commit=$(git -C "$repo" rev-parse --short "${1:-HEAD}")
src=$dir/reference/$commit/src
build=$dir/reference/$commit/build
if [ ! -x "$build/ordsmt32" ]; then
  rm -rf "$src" "$build"
  mkdir -p "$src"
  git -C "$repo" archive "$commit" | tar -x -C "$src"
  cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORDSMITH_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target ordsmt32 >/dev/null 2>&1
fi
if [ $build_only = 1 ]; then
  echo "$build"
  exit 0
fi
"$here/run.sh" --build "$build" --outputs-only --save-expected
echo "commit $commit" >"$dir/expected/COMMIT"
echo "expected outputs are those of commit $commit"
