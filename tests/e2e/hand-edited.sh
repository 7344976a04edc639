#!/usr/bin/env bash
# A .DEF file maintained with /M and edited by hand between two runs. What
# the next run makes of each edit:
#   - a VERSION line after the LIBRARY line and a comment right above the
#     begin marker: kept, with the rest of the header (everything above the
#     marker is the header);
#   - an export line removed (add): the name is new again and is numbered
#     after the highest ordinal met;
#   - an export line turned into a comment (through_hidden): comments are
#     not read, so the same;
#   - an ordinal changed (bump to 100): the new ordinal counts, and new
#     names come after it;
#   - an ordinal written by hand as "@ 77" (_sub@8): read as 77;
#   - a line moved into another module's section (counter): found anyway;
#   - text after the end marker: dropped.
# The result links, and one more run changes nothing. Last, an ordinal
# changed to one that another name has: both keep it, nothing is reported,
# and lld-link refuses the file.
. "$(dirname "$0")/lib.sh"
need clang lld-link llvm-objdump llvm-nm
fresh_work
build_objects
write_header e2e.dll header.def
ordsmt32 /H header.def /O e2e.def api.obj shapes.obj
cp e2e.def before.def

counter_line=$(lf e2e.def | grep -E '^  counter @[0-9]+ NONAME$')
awk -v moved="$counter_line" '
  { sub(/\r$/, "") }
  /ORDSMITH_BEGIN:/ { print "; kept: a note of our own" }
  $1 == "add" { next }
  $1 == "through_hidden" { print "; " $0; next }
  $1 == "bump" { print "  bump @100 NONAME"; next }
  $1 == "_sub@8" { print "_sub@8 @ 77"; next }
  $0 == moved { next }
  { print }
  /^LIBRARY / { print "VERSION 1.2" }
  /SHAPES.OBJ/ { print moved }
  /:ORDSMITH_END/ { print "dropped: text after the end marker" }' before.def > e2e.def
cp e2e.def edited.def
ordsmt32 /M /O e2e.def api.obj shapes.obj

# The header: everything above the begin marker, the additions included.
lf edited.def | sed '/ORDSMITH_BEGIN:/,$d' > edited-header.txt
lf e2e.def | sed '/ORDSMITH_BEGIN:/,$d' > header-after.txt
diff edited-header.txt header-after.txt || fail "the header was not kept (< edited, > after the run)"
! grep -q dropped e2e.def || fail "the text after the end marker survived"
[ "$(lf e2e.def | tail -n 1)" = "; :ORDSMITH_END" ] || fail "the file does not end with the end marker"

# The ordinals: name | expected ordinal (new: one of the two after 100).
while IFS='|' read -r name want; do
  got=$(ordinal_of e2e.def "$name")
  case $want in
    new) [ "$got" = 101 ] || [ "$got" = 102 ] || fail "$name has ${got:-no ordinal}, expected 101 or 102" ;;
    kept) [ "$got" = "$(ordinal_of before.def "$name")" ] || fail "$name has ${got:-no ordinal}, expected its old one" ;;
    *) [ "$got" = "$want" ] || fail "$name has ${got:-no ordinal}, expected $want" ;;
  esac
  note "$name: $got ($want)"
done <<'TABLE'
add|new
through_hidden|new
bump|100
_sub@8|77
counter|kept
greeting|kept
?area@geo@@YAHHH@Z|kept
TABLE
[ "$(export_lines e2e.def | awk '{ print $2 }' | sort -n | uniq -d)" = "" ] || fail "an ordinal was given twice"

link_dll e2e.def e2e.dll api.obj shapes.obj
check_dll e2e.def e2e.dll api.obj shapes.obj
llvm-objdump -p e2e.dll | grep '^MajorImageVersion *1$' >/dev/null &&
  llvm-objdump -p e2e.dll | grep '^MinorImageVersion *2$' >/dev/null ||
  fail "the kept VERSION line did not reach the DLL"
cp e2e.def once.def
ordsmt32 /M /O e2e.def api.obj shapes.obj
diff once.def e2e.def || fail "one more run with /M changed the file"

# Two names with one ordinal.
add=$(ordinal_of e2e.def add)
sed -i "s/^  bump @[0-9]* NONAME\(\r\?\)\$/  bump @$add NONAME\1/" e2e.def
ordsmt32 /M /O e2e.def api.obj shapes.obj
[ "$(ordinal_of e2e.def bump)" = "$add" ] && [ "$(ordinal_of e2e.def add)" = "$add" ] ||
  fail "add and bump no longer share ordinal $add"
if $LINK /dll /noentry /def:e2e.def /out:clash.dll api.obj shapes.obj >clash.log 2>&1 ||
   ! grep -F "duplicate export ordinal" clash.log >/dev/null; then
  cat clash.log; fail "lld-link did not refuse two names with ordinal $add"
fi
note "add and bump both keep ordinal $add; lld-link: $(grep -o 'duplicate export ordinal.*' clash.log)"
