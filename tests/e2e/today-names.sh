#!/usr/bin/env bash
# Names of today's rules that a bare .DEF line cannot hold, through the real
# tools: variables named DATA, EXPORTS, CODE and NONAME and a label eq=ual
# are written in double quotes, and lld-link links the DLL exporting each at
# its ordinal, its import library and llvm-dlltool's importing each as data
# by that name; a label holding a blank gets no line and warning w4113.
#   today-names.sh x64 | x86
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/today.sh"
arch=${1:?x64 or x86}
target "$arch"
need clang lld-link llvm-objdump llvm-nm llvm-readobj llvm-dlltool
fresh_work

$CC_WIN "$SRC/names.c" -o names.obj
write_header names.dll header.def
word=$TARGET_WORD
[ "$word" != /Win32 ] || word=/N
rc=0
run_ordsmt32 /B "$word" /H header.def /O names.def names.obj >run.log 2>run.err || rc=$?
[ $rc = 0 ] || { cat run.err; fail "ordsmt32 ended with status $rc"; }
blank=$(decorate 'has blank')
printf "Warning w4113: Passed over in 'NAMES.OBJ': a name no .DEF file can hold: '%s'\n" \
  "${blank/ /\\x20}" > expected.err
lf run.err | grep -E '(Error e|Warning w)[0-9]+:' | diff expected.err - ||
  fail "ordsmt32 did not pass over '$blank' with w4113 alone (< expected)"

for name in DATA EXPORTS CODE NONAME eq=ual; do
  lf names.def | grep -E "^  \"$name\" @[0-9]+ NONAME DATA$" >/dev/null ||
    fail "$name is not written in double quotes"
done
lf names.def | grep -F 'blank' >/dev/null && fail "names.def holds a line for '$blank'"

link_quiet names.def names.dll names.obj
check_dll names.def names.dll names.obj
check_today names.def names.obj

# Both import libraries import each quoted name by that name, as data.
imports() {
  llvm-readobj --coff-imports "$1" | awk '
    /^Type:/ { type = $2 } /^Symbol:/ && $2 ~ /^__imp_/ { sub(/^__imp_/, "", $2); print $2, type }' |
    sort
}
export_lines names.def | while read -r name ord; do
  printf '%s %s\n' "$(decorate "$name")" "$([ "$name" = get ] && echo code || echo data)"
done | sort > wanted.txt
imports names.lib > lld-imports.txt
diff wanted.txt lld-imports.txt || fail "lld-link's import library imports other names (< .DEF)"
case $arch in
  x64) llvm-dlltool -m i386:x86-64 -d names.def -l dlltool.lib ;;
  x86) llvm-dlltool -m i386 -d names.def -l dlltool.lib ;;
esac
imports dlltool.lib > dlltool-imports.txt
diff wanted.txt dlltool-imports.txt || fail "llvm-dlltool's import library imports other names (< .DEF)"
note "DATA, EXPORTS, CODE, NONAME and eq=ual exported in quotes; '$blank' passed over"
