#!/usr/bin/env bash
# Ordinals survive a change of the sources in a real build. The first build
# numbers every name with 5 free ordinals after each module (/P 5); then one
# function is removed from api.c and another one added, and the second build
# reads the ordinals back:
#   stability.sh maintain    with /M, from the previous .DEF file itself
#   stability.sh reference   with /R, from a released copy kept apart,
#                            which the run leaves as it was
# Every remaining name keeps its ordinal, in the .DEF file and in the DLL;
# the new name gets the ordinal after the highest one met, so the free
# ordinals after the first module stay free. Under /M, a third build shows
# that the ordinal of a removed name that was the highest is given again.
#
# With a second argument x64, the same for x64 objects under /Win64, whose
# ordinals are never given twice: each build warns of the name that left
# (with its ordinal), and the third build gives added_third an ordinal above
# the one added_later had.
. "$(dirname "$0")/lib.sh"
mode=${1:?maintain or reference}
arch=${2:-x86}
need clang lld-link llvm-objdump llvm-nm
if [ "$arch" = x64 ]; then
  . "$(dirname "$0")/today.sh"
  target x64
  ordsmt32() { today "$@"; }
fi
fresh_work
write_header e2e.dll header.def

# First build.
build_objects
ordsmt32 /H header.def /P 5 /O e2e.def api.obj shapes.obj
mkdir first
link_dll e2e.def first/e2e.dll api.obj shapes.obj
check_dll e2e.def first/e2e.dll api.obj shapes.obj
cp e2e.def first.def

# Second build: removed_later is gone, added_later is new.
build_objects -DBUILD=2
second() {
  if [ "$arch" = x64 ]; then removed removed_later "$(ordinal_of first.def removed_later)" "$@"; else ordsmt32 "$@"; fi
}
case $mode in
  maintain)
    second /M /H header.def /P 5 /O e2e.def api.obj shapes.obj ;;
  reference)
    mkdir released
    cp first.def released/e2e.def
    second /R released/e2e.def /H header.def /P 5 /O e2e.def api.obj shapes.obj
    cmp -s first.def released/e2e.def || fail "the run changed its reference file" ;;
  *) fail "unknown mode $mode" ;;
esac
mkdir second
link_dll e2e.def second/e2e.dll api.obj shapes.obj
check_dll e2e.def second/e2e.dll api.obj shapes.obj

# The names in both builds keep their ordinals.
export_lines first.def | sort > first.txt
export_lines e2e.def | sort > second.txt
join first.txt second.txt | awk '$2 != $3 { print $1 ": " $2 " became " $3; bad = 1 }
                                 END { exit bad }' || fail "ordinals changed"
[ -z "$(ordinal_of e2e.def removed_later)" ] || fail "removed_later is still exported"

# The new name comes after the highest ordinal of the first build's names
# that are still there; the free ordinals after api.obj stay free.
highest=$(join first.txt second.txt | awk '$2 > m { m = $2 } END { print m }')
new=$(ordinal_of e2e.def added_later)
[ "$new" = $((highest + 1)) ] ||
  fail "added_later has ordinal ${new:-none}, expected $((highest + 1))"
api_last=$(awk '/API.OBJ/ { on = 1 } /SHAPES.OBJ/ { on = 0 }
                on && $2 ~ /^@/ { o = substr($2, 2) + 0; if (o > m) m = o } END { print m }' first.def)
for free in $(seq $((api_last + 1)) $((api_last + 5))); do
  awk -v o="$free" '$2 == o { found = 1 } END { exit !found }' second.txt &&
    fail "ordinal $free, left free after api.obj, was given out"
done

# The DLLs agree: every remaining symbol is at the same ordinal in both.
exported_symbols first/e2e.dll | grep -v removed_later > first-dll.txt
exported_symbols second/e2e.dll | grep -v added_later > second-dll.txt
diff first-dll.txt second-dll.txt || fail "the DLLs disagree (< first, > second)"
note "$mode: $(wc -l < first-dll.txt) names kept their ordinals, added_later got $new"

# Third build, under /M: added_later, which had the highest ordinal, is gone,
# and added_third is new. The highest ordinal met is now below the one
# added_later had, so added_third is given that very ordinal: a program
# that imported added_later by ordinal would now call added_third.
[ "$mode" = maintain ] || exit 0
build_objects -DBUILD=3
if [ "$arch" = x64 ]; then
  removed added_later "$new" /M /H header.def /P 5 /O e2e.def api.obj shapes.obj
  [ "$(ordinal_of e2e.def added_third)" = $((new + 1)) ] ||
    fail "added_third has ordinal $(ordinal_of e2e.def added_third), expected $((new + 1)), above added_later's $new"
  mkdir third
  link_dll e2e.def third/e2e.dll api.obj shapes.obj
  check_dll e2e.def third/e2e.dll api.obj shapes.obj
  note "added_third got $((new + 1)); $new, the ordinal of the removed added_later, stays free"
  exit 0
fi
ordsmt32 /M /H header.def /P 5 /O e2e.def api.obj shapes.obj
[ "$(ordinal_of e2e.def added_third)" = "$new" ] ||
  fail "added_third has ordinal $(ordinal_of e2e.def added_third), expected added_later's $new"
mkdir third
link_dll e2e.def third/e2e.dll api.obj shapes.obj
check_dll e2e.def third/e2e.dll api.obj shapes.obj
note "added_third got $new, the ordinal of the removed added_later"
