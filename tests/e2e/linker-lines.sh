#!/usr/bin/env bash
# What the linkers make of the lines that ordsmt32 writes; the README's
# section on linkers says the same.
#   - The generated header's DESCRIPTION, CODE and DATA lines: lld-link
#     refuses each, dlltool and GNU ld CODE and DATA (hence /H with a header
#     of one's own).
#   - Names written bare: a name that is a .DEF keyword once its leading
#     underscore is dropped (_DATA, _CODE), or that holds a ".".
#   - Ordinals above 65,535: lld-link and GNU ld refuse them; dlltool cuts
#     them to 16 bits.
#   - An object with __declspec(dllexport): lld-link exports that name under
#     a name of its own and at another ordinal; GNU ld keeps the .DEF ordinal.
#   - A name defined in two objects (an inline function) has a line in each
#     module; lld-link exports the first and leaves the second ordinal empty.
#   - Objects for link-time optimisation (-flto, /GL) are LLVM bitcode, not
#     COFF: ordsmt32 reports them (e0010) and leaves them out.
#   - GNU ld adds an underscore to the names of C++ and __stdcall symbols of
#     the .DEF file and then cannot find them.
. "$(dirname "$0")/lib.sh"
need clang lld-link llvm-objdump llvm-nm i686-w64-mingw32-dlltool i686-w64-mingw32-ld
fresh_work
write_header lines.dll header.def

# accepted_by LINKER DEF OBJECT: whether the linker (lld-link, dlltool or
# GNU ld) takes the .DEF file. dlltool reports a syntax error but still ends
# with status 0.
accepted_by() {
  local linker=$1 def=$2 obj=$3
  case $linker in
    lld-link) $LINK /dll /noentry /def:"$def" /out:probe.dll "$obj" >probe.log 2>&1 ;;
    dlltool) i686-w64-mingw32-dlltool -d "$def" -l probe.a >probe.log 2>&1 && ! grep -q . probe.log ;;
    ld) i686-w64-mingw32-ld --dll -e 0 -o probe.dll "$obj" "$def" >probe.log 2>&1 ;;
  esac
}

# expect WHAT LINKER DEF OBJECT accepts|refuses
expect() {
  local what=$1 linker=$2 def=$3 obj=$4 want=$5 got=refuses
  accepted_by "$linker" "$def" "$obj" && got=accepts
  [ "$got" = "$want" ] || { cat probe.log; fail "$what: $linker $got it, expected: $want"; }
  note "$what: $linker $got it"
}

# The generated header.
compile counted.c
ordsmt32 /O generated.def counted.obj
grep -q '^DESCRIPTION ' generated.def || fail "no DESCRIPTION line in generated.def"
expect "generated header" lld-link generated.def counted.obj refuses
expect "generated header" dlltool generated.def counted.obj refuses
ordsmt32 /H header.def /O own-header.def counted.obj
expect "own header (/H)" lld-link own-header.def counted.obj accepts
expect "own header (/H)" dlltool own-header.def counted.obj accepts
expect "own header (/H)" ld own-header.def counted.obj accepts
# Each line of the generated header on its own, in a header of ours:
# keyword | lld-link | dlltool | GNU ld
while IFS='|' read -r keyword lld gnu ld; do
  { echo "LIBRARY lines.dll"; grep "^$keyword " generated.def; echo EXPORTS; } > "$keyword-header.def"
  ordsmt32 /H "$keyword-header.def" /O "$keyword.def" counted.obj
  expect "the $keyword line" lld-link "$keyword.def" counted.obj "$lld"
  expect "the $keyword line" dlltool "$keyword.def" counted.obj "$gnu"
  expect "the $keyword line" ld "$keyword.def" counted.obj "$ld"
done <<'TABLE'
DESCRIPTION|refuses|accepts|accepts
CODE|refuses|refuses|refuses
DATA|refuses|refuses|refuses
TABLE

# Names written bare: symbol | export line | lld-link | dlltool | GNU ld
while IFS='|' read -r symbol line lld gnu ld; do
  compile onename.c "$symbol.obj" "-DSYMBOL=\"$symbol\""
  ordsmt32 /H header.def /O "$symbol.def" "$symbol.obj"
  lf "$symbol.def" | grep -x "  $line @2 NONAME" >/dev/null || fail "$symbol is not written as '$line'"
  expect "$symbol written as $line" lld-link "$symbol.def" "$symbol.obj" "$lld"
  expect "$symbol written as $line" dlltool "$symbol.def" "$symbol.obj" "$gnu"
  expect "$symbol written as $line" ld "$symbol.def" "$symbol.obj" "$ld"
done <<'TABLE'
_plain|plain|accepts|accepts|accepts
_DATA|DATA|refuses|refuses|refuses
_CODE|CODE|accepts|refuses|refuses
_EXPORTS|EXPORTS|refuses|refuses|refuses
_my.value|my.value|accepts|refuses|accepts
TABLE

# Ordinals: the export table holds 16-bit ordinals.
ordsmt32 /H header.def /S 65533 /O top.def counted.obj
ordsmt32 /H header.def /S 65534 /O over.def counted.obj
[ "$(ordinal_of over.def third)" = 65536 ] || fail "over.def does not reach 65536"
link_dll top.def top.dll counted.obj
check_dll top.def top.dll counted.obj
expect "ordinal 65536" lld-link over.def counted.obj refuses
expect "ordinal 65536" ld over.def counted.obj refuses
# dlltool keeps the low 16 bits: its import of 65536 is an import of 0.
i686-w64-mingw32-dlltool -d over.def -l over.a 2>/dev/null
llvm-objdump -s -j '.idata$5' over.a | grep '^ 0000 00000180 ' >/dev/null ||
  fail "dlltool's import library no longer imports ordinal 0 for 65536; the README says it does"
note "ordinal 65536: dlltool takes it and imports ordinal 0"

# An object that exports a name itself.
compile dllexport.c
ordsmt32 /H header.def /O marked.def dllexport.obj
link_dll marked.def marked.dll dllexport.obj
dll_exports marked.dll > marked.txt
marked=$(ordinal_of marked.def marked)
awk '$3 == "marked" { found = 1 } END { exit !found }' marked.txt ||
  fail "lld-link now honours the .DEF line of a dllexport name; the README says it does not"
awk -v o="$marked" '$1 == o { found = 1 } END { exit found }' marked.txt ||
  fail "lld-link put the dllexport name at its .DEF ordinal $marked"
note "lld-link exports 'marked' by name at $(awk '$3 == "marked" { print $1 }' marked.txt), not at $marked"
i686-w64-mingw32-ld --dll -e 0 -o gnu-marked.dll dllexport.obj marked.def >gnu.log 2>&1 ||
  { cat gnu.log; fail "GNU ld refused marked.def"; }
dll_exports gnu-marked.dll | awk '{ print $1, $3 }' > gnu-marked.txt
export_lines marked.def | awk '{ print $2, "-" }' | sort -n | diff - gnu-marked.txt ||
  fail "GNU ld did not keep the .DEF ordinals (< expected)"
note "GNU ld keeps the .DEF ordinals of a dllexport name"

# GNU ld with the test DLL's objects: which names it cannot export.
test_dll e2e.def
i686-w64-mingw32-ld --dll -e 0 -o gnu-e2e.dll api.obj shapes.obj e2e.def >gnu.log 2>&1 || true
sed -n 's/^.*cannot export \(.*\): symbol not defined$/\1/p' gnu.log | sort > gnu-refused.txt
export_lines e2e.def | awk '$1 ~ /^[?]/ || $1 == "_sub@8" { print $1 }' | sort | diff - gnu-refused.txt ||
  fail "GNU ld refuses other names than the C++ and __stdcall ones (< expected)"
note "GNU ld cannot export the $(wc -l < gnu-refused.txt) C++ and __stdcall names"

# The same name in two modules.
compile inline.cpp one.obj -DUSER=one -O0
compile inline.cpp two.obj -DUSER=two -O0
ordsmt32 /H header.def /O twice.def one.obj two.obj
name='?shared_inline@@YAHH@Z'
ordinals=$(ordinal_of twice.def "$name" | tr '\n' ' ')
set -- $ordinals
[ $# = 2 ] || fail "$name should have a line in each module, has: $ordinals"
$LINK /dll /noentry /def:twice.def /out:twice.dll one.obj two.obj >twice.log 2>&1 || { cat twice.log; fail "lld-link refused twice.def"; }
grep -qF "duplicate /export option: $name" twice.log || fail "lld-link did not warn of the second $name"
dll_exports twice.dll > twice.txt
awk -v o="$1" '$1 == o { f = 1 } END { exit !f }' twice.txt || fail "$name is not at its first ordinal $1"
awk -v o="$2" '$1 == o { f = 1 } END { exit f }' twice.txt || fail "$name is also at its second ordinal $2"
note "$name in two modules: exported at $1, ordinal $2 stays empty"

# Objects for link-time optimisation.
compile counted.c lto.obj -flto
run_ordsmt32 /B /O lto.def lto.obj counted.obj > lto.log 2>/dev/null || true
grep -F "Error e0010: Unrecognized OBJ format in file 'LTO.OBJ'" lto.log >/dev/null ||
  { cat lto.log; fail "the bitcode object was not reported"; }
[ "$(export_lines lto.def | wc -l)" = 3 ] || fail "lto.def should hold counted.obj's three names"
note "a bitcode object: e0010, left out"
