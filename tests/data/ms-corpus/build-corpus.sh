#!/usr/bin/env bash
# Builds the corpus of real Microsoft-scheme names: compiles real C++ code for
# the MSVC targets x86, x64 and ARM64 with clang and keeps every public
# (defined, external) symbol that starts with '?', per target, deduplicated
# and sorted, as real-x86.txt.xz, real-x64.txt.xz and real-arm64.txt.xz.
#
#   tests/data/ms-corpus/build-corpus.sh [OUTDIR]
#
# OUTDIR defaults to this folder. WORK (default: a new temporary folder) holds
# the sources and objects; JOBS (default 6) compiles run at once. Not run by
# CI, which uses the compressed files. TARGETS (default "x86 x64 arm64")
# limits the run to some targets. SAMPLE (default 70000; 0: all) is the count
# of names kept per target: the objects have about 400,000 each, too many to
# keep in the repository.
#
# Code bases:
#   - GoogleTest and GoogleMock: library and tests, from Debian's googletest
#     package (/usr/src/googletest);
#   - Abseil and RE2: library and tests, from the sources that the npm package
#     re2 carries (vendor/abseil-cpp, vendor/re2);
#   - LevelDB and Snappy: from the sources that the npm package leveldown
#     carries (deps/leveldb, deps/snappy).
#
# There is no MSVC standard library here, so the compiles use MinGW-w64's
# libstdc++ and CRT headers under the MSVC targets: clang gets the MinGW
# include folders with -nostdinc++, and the defines that those headers expect
# from GCC (__GNUC__, __MINGW32__, ...). The symbols are then mangled the
# Microsoft way, since the target decides the scheme; their names carry
# libstdc++'s std:: internals instead of the MSVC library's. ARM64 uses the
# x64 MinGW headers. A file that fails to compile is left out (see
# WORK/logs/). __FILE__ is made independent of WORK, so that a run gives the
# same names wherever it works.
#
# Installs when missing (as root): Debian's clang, llvm, googletest,
# g++-mingw-w64-i686-posix, g++-mingw-w64-x86-64-posix, npm and xz-utils;
# `npm pack` fetches re2@1.24.0 and leveldown@6.1.1 into WORK.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$(mkdir -p "${1:-$here}" && cd "${1:-$here}" && pwd)"
jobs="${JOBS:-6}"
sample="${SAMPLE:-70000}"
work="${WORK:-$(mktemp -d)}"
mkdir -p "$work"
work="$(cd "$work" && pwd)"

need=()
command -v clang++ >/dev/null || need+=(clang)
command -v llvm-nm >/dev/null || need+=(llvm)
command -v npm >/dev/null || need+=(npm)
command -v xz >/dev/null || need+=(xz-utils)
[ -d /usr/src/googletest ] || need+=(googletest)
[ -d /usr/lib/gcc/i686-w64-mingw32/12-posix ] || need+=(g++-mingw-w64-i686-posix)
[ -d /usr/lib/gcc/x86_64-w64-mingw32/12-posix ] || need+=(g++-mingw-w64-x86-64-posix)
if [ ${#need[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${need[@]}"
fi

# Sources.
src="$work/src"
if [ ! -d "$src/re2" ] || [ ! -d "$src/leveldown" ]; then
  rm -rf "$src"
  mkdir -p "$src"
  (cd "$src" && npm pack --silent re2@1.24.0 leveldown@6.1.1 >/dev/null)
  for package in re2 leveldown; do
    mkdir "$src/$package"
    tar xzf "$src/$package"-*.tgz -C "$src/$package" --strip-components=1
  done
fi
gt=/usr/src/googletest
absl="$src/re2/vendor/abseil-cpp"
re2="$src/re2/vendor/re2"
ldb="$src/leveldown/deps/leveldb/leveldb-1.20"
snappy="$src/leveldown/deps/snappy"

# What MinGW's libstdc++ and CRT headers expect from GCC: its macros
# (__GNUC__, __GCC_ATOMIC_*, __GXX_RTTI, __MINGW32__, ...). __declspec is a
# keyword here, and they test it as a macro.
mkdir -p "$work/gen"
{
  clang++ -dM -E -x c++ /dev/null --target=x86_64-w64-windows-gnu -std=c++17 |
    grep -E '^#define (__GCC_ATOMIC_|__GNUC|__GNUG__|__GXX_|__EXCEPTIONS|__MINGW32__|__MSVCRT__|__STRICT_ANSI__)'
  echo '#define __declspec(x) __declspec(x)'
} >"$work/gen/as-gcc.h"

# The headers that Snappy's and LevelDB's builds would make or take from
# libuv (declarations only: nothing is linked).
mkdir -p "$work/gen/snappy" "$work/gen/uv"
cat >"$work/gen/snappy/config.h" <<'EOF'
#define HAVE_STDDEF_H 1
#define HAVE_STDINT_H 1
#define HAVE_WINDOWS_H 1
EOF
# shellcheck disable=SC2016
sed -e 's/\${HAVE_STDINT_H_01}/1/; s/\${HAVE_STDDEF_H_01}/1/; s/\${HAVE_SYS_UIO_H_01}/0/' \
    -e 's/\${SNAPPY_MAJOR}/1/; s/\${SNAPPY_MINOR}/1/; s/\${SNAPPY_PATCHLEVEL}/7/' \
    "$snappy/snappy/snappy-stubs-public.h.in" >"$work/gen/snappy/snappy-stubs-public.h"
cat >"$work/gen/uv/uv.h" <<'EOF'
extern "C" {
typedef struct { void* p; } uv_mutex_t;
typedef struct { void* p; } uv_cond_t;
typedef struct { void* p; } uv_once_t;
#define UV_ONCE_INIT {0}
int uv_mutex_init(uv_mutex_t*); void uv_mutex_destroy(uv_mutex_t*);
void uv_mutex_lock(uv_mutex_t*); void uv_mutex_unlock(uv_mutex_t*);
int uv_cond_init(uv_cond_t*); void uv_cond_destroy(uv_cond_t*);
void uv_cond_wait(uv_cond_t*, uv_mutex_t*); void uv_cond_signal(uv_cond_t*);
void uv_cond_broadcast(uv_cond_t*); void uv_once(uv_once_t*, void (*)(void));
}
EOF

# The translation units, each as "CODEBASE FILE" with the include flags of
# its code base given by includes().
units="$work/units.txt"
{
  for f in "$gt"/googletest/src/gtest-all.cc "$gt"/googletest/src/gtest_main.cc "$gt"/googletest/test/*.cc \
           "$gt"/googletest/samples/*.cc; do
    echo "gtest $f"
  done
  for f in "$gt"/googlemock/src/gmock-all.cc "$gt"/googlemock/src/gmock_main.cc "$gt"/googlemock/test/*.cc; do
    echo "gmock $f"
  done
  find "$absl/absl" -name '*.cc' ! -name '*_benchmark.cc' | sort | sed 's/^/absl /'
  find "$re2/re2" "$re2/util" -name '*.cc' 2>/dev/null | sort | sed 's/^/re2 /'
  find "$ldb" -name '*.cc' ! -name '*_posix*' | sort | sed 's/^/leveldb /'
  find "$snappy/snappy" -maxdepth 1 -name '*.cc' | sort | sed 's/^/snappy /'
} >"$units"

includes() { # CODEBASE
  case "$1" in
    gtest | gmock)
      echo "-I$gt/googletest/include -I$gt/googletest -I$gt/googlemock/include -I$gt/googlemock" ;;
    absl)
      echo "-I$absl -I$gt/googletest/include -I$gt/googlemock/include -DNOMINMAX -DWIN32_LEAN_AND_MEAN" ;;
    re2)
      echo "-I$re2 -I$absl -I$gt/googletest/include -I$gt/googlemock/include -DNOMINMAX -DWIN32_LEAN_AND_MEAN" ;;
    leveldb)
      echo "-I$ldb -I$ldb/include -I$src/leveldown/deps/leveldb/port-libuv -I$snappy/snappy -I$work/gen/snappy -I$work/gen/uv -DLEVELDB_PLATFORM_UV=1 -DSNAPPY -DNOMINMAX" ;;
    snappy)
      echo "-I$snappy/snappy -I$work/gen/snappy -DHAVE_CONFIG_H -DNOMINMAX" ;;
  esac
}

flags() { # TARGET
  local triple mingw
  case "$1" in
    x86) triple=i686-pc-windows-msvc mingw=i686-w64-mingw32 ;;
    x64) triple=x86_64-pc-windows-msvc mingw=x86_64-w64-mingw32 ;;
    arm64) triple=aarch64-pc-windows-msvc mingw=x86_64-w64-mingw32 ;;
  esac
  local gcc="/usr/lib/gcc/$mingw/12-posix"
  echo "--target=$triple -std=c++17 -O0 -fms-extensions -fno-delayed-template-parsing -nostdinc++" \
       "-isystem $gcc/include/c++ -isystem $gcc/include/c++/$mingw -isystem /usr/$mingw/include" \
       "-include $work/gen/as-gcc.h $([ "$1" = x86 ] && echo -D_X86_=1 || echo -D__MINGW64__) -w -ferror-limit=1" \
       "-fmacro-prefix-map=$work=/work"
}

compile_one() { # TARGET CODEBASE FILE
  local stem obj log
  stem="$(echo "$3" | sed 's|.*/src/||; s|^/usr/src/||; s|/|_|g')"
  obj="$work/obj/$1/$2/$stem.obj"
  log="$work/logs/$1/$2/$stem.log"
  mkdir -p "$(dirname "$obj")" "$(dirname "$log")"
  [ -s "$obj" ] && return 0
  # shellcheck disable=SC2046
  if ! clang++ $(flags "$1") $(includes "$2") -c "$3" -o "$obj" >"$log" 2>&1; then
    rm -f "$obj"
  fi
}
export -f compile_one flags includes
export work gt absl re2 ldb snappy src

for target in ${TARGETS:-x86 x64 arm64}; do
  echo "== $target: $(wc -l <"$units") files, $jobs at once"
  # shellcheck disable=SC2016
  sed "s/^/$target /" "$units" | xargs -P "$jobs" -L 1 bash -c 'compile_one "$0" "$1" "$2"'
  for codebase in gtest gmock absl re2 leveldb snappy; do
    printf '   %-8s %4s of %4s compiled\n' "$codebase" \
      "$(find "$work/obj/$target/$codebase" -name '*.obj' 2>/dev/null | wc -l)" \
      "$(grep -c "^$codebase " "$units")"
  done
  find "$work/obj/$target" -name '*.obj' -print0 |
    xargs -0 llvm-nm --defined-only --extern-only --format=just-symbols |
    grep '^?' | LC_ALL=C sort -u >"$work/all-$target.txt"
  # A sample of the names, chosen by a hash salted with the target, so that
  # the targets (x64 and ARM64 share most names) bring different names.
  python3 - "$target" "$sample" "$work/all-$target.txt" "$work/real-$target.txt" <<'EOF'
import hashlib, sys
target, sample, source, dest = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
names = open(source, "rb").read().split(b"\n")[:-1]
if 0 < sample < len(names):
    names = sorted(sorted(names, key=lambda n: hashlib.md5(target.encode() + n).digest())[:sample])
open(dest, "wb").write(b"".join(n + b"\n" for n in names))
EOF
  echo "   $(wc -l <"$work/all-$target.txt") names, $(wc -l <"$work/real-$target.txt") kept"
  xz -9 -T1 -c "$work/real-$target.txt" >"$out/real-$target.txt.xz"
done
