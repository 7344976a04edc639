#!/usr/bin/env bash
# Retired lines in a real x64 build under /Win64 and /M. The first build
# numbers the names with api.obj last; the name with the highest ordinal
# (LAST) comes after removed_later there. The second build leaves LAST out
# (/X): it is warned of once and leaves a retired line, a comment that
# lld-link and llvm-dlltool pass over. The third builds the next version of
# api.c (removed_later gone, added_later new in its place) with LAST back:
# LAST gets its old ordinal again and added_later the one after it, where
# without the retired line added_later would have taken LAST's.
. "$(dirname "$0")/lib.sh"
need clang lld-link llvm-dlltool llvm-objdump llvm-nm
. "$(dirname "$0")/today.sh"
target x64
fresh_work
write_header e2e.dll header.def

# link_and_import DEF DIR: the DLL links, and llvm-dlltool makes its import
# library, from the .DEF file with its retired lines.
link_and_import() {
  mkdir "$2"
  link_dll "$1" "$2/e2e.dll" shapes.obj api.obj
  check_dll "$1" "$2/e2e.dll" shapes.obj api.obj
  llvm-dlltool -m i386:x86-64 -d "$1" -D e2e.dll -l "$2/dlltool.lib" ||
    fail "llvm-dlltool refused $1"
}

build_objects
today /H header.def /O e2e.def shapes.obj api.obj
read -r last top < <(export_lines e2e.def | sort -k2,2n | tail -n 1)
[ "$top" -gt "$(ordinal_of e2e.def removed_later)" ] || fail "$last does not come after removed_later"
link_and_import e2e.def first

echo "$last" > leave-out.txt
removed "$last" "$top" /M /X leave-out.txt /H header.def /O e2e.def shapes.obj api.obj
lf e2e.def | grep -x ";  retired: $last @$top" >/dev/null || fail "no retired line for $last @$top"
[ -z "$(ordinal_of e2e.def "$last")" ] || fail "$last is still exported"
EXCLUDED="^$last\$" link_and_import e2e.def second
cp e2e.def second.def

build_objects -DBUILD=2
removed removed_later "$(ordinal_of second.def removed_later)" /M /H header.def /O e2e.def shapes.obj api.obj
[ "$(ordinal_of e2e.def "$last")" = "$top" ] ||
  fail "$last came back with $(ordinal_of e2e.def "$last"), not its old $top"
added=$(ordinal_of e2e.def added_later)
[ "$added" = $((top + 1)) ] || fail "added_later has ${added:-no ordinal}, expected $((top + 1))"
! lf e2e.def | grep -q "retired: $last " || fail "the retired line of $last stayed"
lf e2e.def | grep -x ";  retired: removed_later @[0-9]*" >/dev/null || fail "no retired line for removed_later"
link_and_import e2e.def third
exported_symbols third/e2e.dll | awk -v o="$top" '$1 == o { print $2 }' | grep -x "$last" >/dev/null ||
  fail "ordinal $top of the third DLL is not $last"
note "$last kept @$top through its absence; added_later got $added"
