# Shared by the end-to-end tests: tool checks, building the test DLL with
# clang and lld-link, and the check that a DLL exports exactly what a .DEF
# file of ours says. Sourced by the test scripts; CTest passes ORDSMT32,
# E2E_SOURCES and E2E_WORK in the environment.
set -euo pipefail
# With pipefail, a reader that stops early (grep -q, awk's exit) can make the
# writer of its pipe fail; the readers of pipes here read all their input.

: "${ORDSMT32:?ORDSMT32 must name the ordsmt32 program}"
: "${E2E_SOURCES:?E2E_SOURCES must name tests/e2e}"
: "${E2E_WORK:?E2E_WORK must name the work folder}"

SKIP=77
SRC=$E2E_SOURCES/src
CC_WIN="clang --target=i686-pc-windows-msvc -c -O1 -fno-rtti -fno-exceptions"
LINK="lld-link /machine:x86 /nodefaultlib /opt:noicf"

fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "-- $*"; }

# need TOOL...: every tool must be on the PATH. A missing one skips the test,
# or fails it when ORDSMITH_REQUIRE_TOOLS is set (CI installs every tool).
need() {
  local t
  for t in "$@"; do
    if ! command -v "$t" >/dev/null 2>&1; then
      if [ -n "${ORDSMITH_REQUIRE_TOOLS:-}" ]; then
        fail "$t is missing, and ORDSMITH_REQUIRE_TOOLS is set"
      fi
      echo "SKIP: $t is not installed"
      exit $SKIP
    fi
  done
}

# A fresh work folder per test, left behind for inspection after a failure.
fresh_work() {
  rm -rf "$E2E_WORK"
  mkdir -p "$E2E_WORK"
  cd "$E2E_WORK"
}

# compile SOURCE [OBJECT] [FLAGS...]: a 32-bit Windows object made by clang.
compile() {
  local src=$1 obj=${2:-$(basename "${1%.*}").obj}
  shift $(( $# < 2 ? $# : 2 ))
  $CC_WIN "$@" "$SRC/$src" -o "$obj"
}

# A header of our own: LLVM's and GNU's .DEF readers refuse the CODE, DATA
# and DESCRIPTION lines of the generated one.
write_header() {
  printf 'LIBRARY %s\nEXPORTS\n' "$1" > "$2"
}

# run_ordsmt32 ARGS...: runs the program under test (PROGRAM, at the end).
run_ordsmt32() { "${PROGRAM[@]}" "$@"; }

# lf FILE: the text of FILE without carriage returns.
lf() { tr -d '\r' < "$1"; }

# ordsmt32 ARGS...: runs the program, which must end with status 0 and
# report nothing; its console texts go to ordsmt32.log as well.
ordsmt32() {
  local rc=0
  run_ordsmt32 /B "$@" >last-run.log 2>last-run.err || rc=$?
  cat last-run.log >> ordsmt32.log
  # Standard error holds the spinner, and what a sanitizer has to say.
  [ $rc = 0 ] || { cat last-run.log; tr '\r' '\n' < last-run.err; fail "ordsmt32 $* ended with status $rc"; }
  ! grep -E '(Error e|Warning w)[0-9]+:' last-run.log >/dev/null ||
    { cat last-run.log; fail "ordsmt32 $* reported a problem"; }
}

# link_dll DEF DLL INPUTS...: a DLL without a C run time, with its map and
# its import library beside it (NAME.dll, NAME.map, NAME.lib).
link_dll() {
  local def=$1 dll=$2
  shift 2
  $LINK /dll /noentry /def:"$def" /out:"$dll" /map:"${dll%.dll}.map" "$@" ||
    fail "lld-link refused $def"
}

# export_lines DEF: "name ordinal" for each export line between the markers,
# a name in double quotes without them.
export_lines() {
  awk '{ sub(/\r$/, "") }
       /ORDSMITH_BEGIN:/ { on = 1; next } /:ORDSMITH_END/ { on = 0 }
       on && $0 !~ /^[ \t]*;/ && NF >= 2 && $2 ~ /^@[0-9]+$/ {
         name = $1
         if (name ~ /^".+"$/) name = substr(name, 2, length(name) - 2)
         print name, substr($2, 2) }' "$1"
}

# The symbol the linker looks for when the .DEF file names NAME: on x86 a
# name that is not decorated already gets a leading underscore.
decorate() {
  case $1 in
    \?* | @* | *@*) printf '%s\n' "$1" ;;
    *) printf '_%s\n' "$1" ;;
  esac
}

# dll_exports DLL: "ordinal rva name" per export table entry with an address
# (name "-" for an entry without a name). llvm-objdump -p of LLVM 14 prints
# entries without a name on one line, so the table is read as a word stream.
dll_exports() {
  llvm-objdump -p "$1" | awk '
    /^ Ordinal +RVA +Name/ { on = 1; next }
    on && NF == 0 { on = 0 }
    on { for (i = 1; i <= NF; i++) w[n++] = $i }
    END {
      for (i = 0; i < n; ) {
        ord = w[i++]; rva = w[i++]; name = "-"
        if (i < n && w[i] !~ /^[0-9]+$/) name = w[i++]
        if (rva != "0") print ord, rva, name
      }
    }'
}

# map_symbols MAP: "symbol rva" for every public symbol of a lld-link map
# (but those whose names hold a blank).
map_symbols() {
  local base addr sym rest
  base=$(awk '/Preferred load address is/ { print $NF }' "$1")
  awk '/Publics by Value/ { on = 1; next }
       on && /^ [0-9a-f]+:[0-9a-f]+ / && NF >= 3 && $3 ~ /^[0-9a-f]+$/ { print $2, $3 }' "$1" |
    while read -r sym addr rest; do
      printf '%s 0x%x\n' "$sym" $(( 16#$addr - 16#$base ))
    done
}

# public_symbols OBJECTS...: the external symbols that the objects define.
public_symbols() {
  llvm-nm --extern-only --defined-only --no-sort "$@" 2>/dev/null |
    awk 'NF == 3 && $2 ~ /^[TDRB]$/ { print $3 }' | sort -u
}

# check_dll DEF DLL [OBJECTS...]: every export line of DEF is in DLL at its
# ordinal, without a name, at the address of its symbol in the linker's map;
# the DLL exports nothing else; with OBJECTS, DEF names every public symbol
# they define and nothing more.
check_dll() {
  local def=$1 dll=$2
  shift 2
  export_lines "$def" > lines.txt
  [ -s lines.txt ] || fail "$def has no export lines"
  dll_exports "$dll" > table.txt
  map_symbols "${dll%.dll}.map" > symbols.txt
  local name ord sym rva got problems=0
  while read -r name ord; do
    sym=$(decorate "$name")
    rva=$(awk -v s="$sym" '$1 == s { print $2; exit }' symbols.txt)
    got=$(awk -v o="$ord" '$1 == o { print $2, $3 }' table.txt)
    if [ -z "$rva" ]; then
      echo "$name: symbol $sym is not in the map"; problems=1
    elif [ "$got" != "$rva -" ]; then
      echo "$name @$ord: expected '$rva -' (address, no name), the DLL has '${got:-nothing}'"; problems=1
    fi
  done < lines.txt
  local want have
  want=$(awk '{ print $2 }' lines.txt | sort -n | tr '\n' ' ')
  have=$(awk '{ print $1 }' table.txt | sort -n | tr '\n' ' ')
  if [ "$want" != "$have" ]; then
    echo "the DLL exports the ordinals [$have], the .DEF file [$want]"; problems=1
  fi
  if [ $# -gt 0 ]; then
    public_symbols "$@" > publics.txt
    while read -r name ord; do decorate "$name"; done < lines.txt | sort -u > named.txt
    if ! cmp -s publics.txt named.txt; then
      echo "public symbols (<) against the names of the .DEF file (>):"
      diff publics.txt named.txt || true
      problems=1
    fi
  fi
  [ $problems = 0 ] || fail "$dll does not match $def"
  note "$dll: $(wc -l < lines.txt) exports, each at its ordinal, without a name"
}

# ordinal_of DEF NAME: the ordinal of the export line of NAME, or nothing.
ordinal_of() {
  export_lines "$1" | awk -v n="$2" '$1 == n { print $2 }'
}

# exported_symbols DLL: "ordinal symbol" per export, the symbol found by its
# address in the linker's map.
exported_symbols() {
  map_symbols "${1%.dll}.map" > symbols.txt
  dll_exports "$1" | while read -r ord rva name; do
    printf '%s %s\n' "$ord" "$(awk -v r="$rva" '$2 == r { print $1; exit }' symbols.txt)"
  done
}

# The objects of the test DLL, from its C and C++ sources.
build_objects() {
  compile api.c api.obj "$@"
  compile shapes.cpp shapes.obj "$@"
}

# wine_prefix [PREFIX]: Wine runs in PREFIX (default E2E_WINEPREFIX, which
# all tests share), made once, under a lock, when it is missing.
wine_prefix() {
  export WINEPREFIX=${1:-${E2E_WINEPREFIX:?E2E_WINEPREFIX must name the Wine prefix}}
  export WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    flock "$WINEPREFIX.lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1'
  fi
}

# wine_run PROGRAM...: runs a Windows program of a test under Wine.
wine_run() {
  wine_prefix
  wine "$@" 2>wine.log
}

# test_dll DEF: the test DLL's objects, DEF written from them with a header
# of our own, and e2e.dll linked with DEF and checked against it.
test_dll() {
  build_objects
  write_header e2e.dll header.def
  ordsmt32 /H header.def /O "$1" api.obj shapes.obj
  link_dll "$1" e2e.dll api.obj shapes.obj
  check_dll "$1" e2e.dll api.obj shapes.obj
}

# The program under test: ORDSMT32, or, as for the command-line tests, the
# Windows program ORDSMITH_TEST_ORDSMT32 run by ORDSMITH_TEST_RUNNER (wine).
# The Windows program ends its lines with CR LF; the checks read past them.
if [ -n "${ORDSMITH_TEST_ORDSMT32:-}" ]; then
  PROGRAM=(${ORDSMITH_TEST_RUNNER:-} "$ORDSMITH_TEST_ORDSMT32")
  [ "${ORDSMITH_TEST_RUNNER:-}" != wine ] || wine_prefix "${WINEPREFIX:-}"
else
  PROGRAM=("$ORDSMT32")
fi
