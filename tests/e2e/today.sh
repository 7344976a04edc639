# Shared by the end-to-end tests of today's rules (/N, /Win64), sourced after
# lib.sh: the target's compilers and linker, the names the default exclusion
# set takes, and checks that read the diagnostics from standard error.

# target ARCH: x86, x64 or arm64. Sets the compilers (CC_WIN for C with clang,
# CL_WIN for C++ with clang-cl), the linker (LINK), the target word of
# ordsmt32 (TARGET_WORD) and MACHINE, the name llvm-objdump gives the DLL's
# machine.
target() {
  ARCH=$1
  local triple
  case $ARCH in
    x86) triple=i686-pc-windows-msvc MACHINE=x86 TARGET_WORD=/Win32 ;;
    x64) triple=x86_64-pc-windows-msvc MACHINE=x64 TARGET_WORD=/Win64 ;;
    arm64) triple=aarch64-pc-windows-msvc MACHINE=arm64 TARGET_WORD=/Win64 ;;
    *) fail "unknown target $ARCH" ;;
  esac
  CC_WIN="clang --target=$triple -c -O1 -fno-rtti -fno-exceptions"
  CL_WIN="$(compgen -c clang-cl | sort | head -n 1) --target=$triple /c /O1 /GR- /GS- /Brepro"
  LINK="lld-link /machine:$MACHINE /nodefaultlib /opt:noicf"
}

# The symbol the linker looks for when the .DEF file names NAME: 64-bit names
# are written as they are stored; x86 as in lib.sh.
decorate() {
  if [ "$ARCH" = x86 ]; then
    case $1 in
      \?* | @* | *@*) printf '%s\n' "$1" ;;
      *) printf '_%s\n' "$1" ;;
    esac
  else
    printf '%s\n' "$1"
  fi
}

# excluded_filter: reads names and drops those of the default exclusion set
# of /N (prefix and suffix matched literally).
excluded_filter() {
  awk '{ n = $0 }
       index(n, "??_G") == 1 || index(n, "??_C@") == 1 || index(n, "__real@") == 1 || index(n, "__xmm@") == 1 ||
       index(n, "__ymm@") == 1 || index(n, "??_R") == 1 || index(n, ".refptr.") == 1 ||
       index(n, "_CT??_R0") == 1 || index(n, "__CT??_R0") == 1 { next }
       (index(n, "_TI") == 1 || index(n, "__TI") == 1 || index(n, "_CTA") == 1 ||
        index(n, "__CTA") == 1) && n ~ /@@$/ { next }
       { print }'
}

# public_symbols OBJECTS...: what /N exports from the objects: every defined
# external and common symbol but the default exclusion set and the names
# that match EXCLUDED (an extended regular expression, when set), each name
# once.
public_symbols() {
  llvm-nm --extern-only --no-sort "$@" 2>/dev/null |
    awk 'NF == 3 && $2 ~ /^[TDRBC]$/ { print $3 }' | excluded_filter |
    { if [ -n "${EXCLUDED:-}" ]; then grep -v -E "$EXCLUDED" || true; else cat; fi; } | sort -u
}

# data_symbols OBJECTS...: the public symbols that are not code.
data_symbols() {
  llvm-nm --extern-only --no-sort "$@" 2>/dev/null |
    awk 'NF == 3 && $2 ~ /^[DRBC]$/ { print $3 }' | excluded_filter | sort -u
}

# check_today DEF OBJECTS...: DEF names each of its names once, marks
# exactly the data symbols of OBJECTS with DATA, and has the header that
# every linker takes.
check_today() {
  local def=$1
  shift
  export_lines "$def" | awk '{ print $1 }' | sort | uniq -d > repeated.txt
  [ ! -s repeated.txt ] || fail "$def names these more than once: $(tr '\n' ' ' < repeated.txt)"
  lf "$def" | awk '/ORDSMITH_BEGIN:/ { on = 1 } /:ORDSMITH_END/ { on = 0 }
                   on && $0 !~ /^[ \t]*;/ && $NF == "DATA" { gsub(/"/, "", $1); print $1 }' |
    while read -r name; do decorate "$name"; done | sort > marked.txt
  data_symbols "$@" | sort > data.txt
  if ! cmp -s data.txt marked.txt; then
    echo "data symbols (<) against the names marked DATA (>):"
    diff data.txt marked.txt || true
    fail "$def does not mark the data of its objects"
  fi
  ! lf "$def" | grep -E '^(DESCRIPTION|CODE|DATA|EXETYPE)( |$)' >/dev/null ||
    fail "$def has a header line that lld-link refuses"
}

# today ARGS...: runs the program with /B and today's rules (the target word
# of the target, or /N for x86); it must end with status 0 and report
# nothing on standard error, and standard output is the .DEF text or
# nothing (with /O).
today() {
  local rc=0 word=$TARGET_WORD
  [ "$word" != /Win32 ] || word=/N
  run_ordsmt32 /B "$word" "$@" >last-run.log 2>last-run.err || rc=$?
  cat last-run.err >> ordsmt32.log
  [ $rc = 0 ] || { cat last-run.err; fail "ordsmt32 $word $* ended with status $rc"; }
  [ ! -s last-run.err ] || { cat last-run.err; fail "ordsmt32 $word $* reported something"; }
  ! grep -E '(Error e|Warning w)[0-9]+:' last-run.log >/dev/null ||
    { cat last-run.log; fail "ordsmt32 $word $* wrote a diagnostic to standard output"; }
}

# removed NAME ORDINAL ARGS...: a run of today's rules that warns, on
# standard error and with status 0, of NAME and its ORDINAL only.
removed() {
  local name=$1 ord=$2 rc=0
  shift 2
  run_ordsmt32 /B /Win64 "$@" >last-run.log 2>last-run.err || rc=$?
  [ $rc = 0 ] || { cat last-run.err; fail "ordsmt32 /Win64 $* ended with status $rc"; }
  # (The banner stands above the first diagnostic, even under /B.)
  [ "$(grep -c -E '^(Warning w|Error e)[0-9]+:' last-run.err)" = 1 ] &&
    grep -E "^Warning w[0-9]+:.*$name" last-run.err | grep -w "$ord" >/dev/null ||
    { cat last-run.err; fail "ordsmt32 /Win64 $* did not warn of $name (ordinal $ord) alone"; }
  note "warned: $(grep -E "^Warning w" last-run.err)"
}

# link_quiet DEF DLL INPUTS...: links as link_dll does, and the linker must
# say nothing (no duplicate /export, no other warning).
link_quiet() {
  local def=$1 dll=$2
  shift 2
  $LINK /dll /noentry /def:"$def" /out:"$dll" /map:"${dll%.dll}.map" "$@" >link.log 2>&1 ||
    { cat link.log; fail "lld-link refused $def"; }
  [ ! -s link.log ] || { cat link.log; fail "lld-link warned about $def"; }
  llvm-objdump -p "$dll" >/dev/null 2>&1 || fail "$dll cannot be read"
}

# need_path PATH PACKAGE: PATH must exist (from the Debian package PACKAGE);
# skips or fails as need does.
need_path() {
  if [ ! -e "$1" ]; then
    if [ -n "${ORDSMITH_REQUIRE_TOOLS:-}" ]; then
      fail "$1 ($2) is missing, and ORDSMITH_REQUIRE_TOOLS is set"
    fi
    echo "SKIP: $1 is missing (Debian package $2)"
    exit $SKIP
  fi
}
