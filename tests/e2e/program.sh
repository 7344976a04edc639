#!/usr/bin/env bash
# A program runs against the DLL: it is linked with an import library made
# from our .DEF file, runs under Wine, calls exported functions (C, C++,
# __stdcall, __fastcall, operators, templates) and reads exported data, and
# prints what it got.
#   1. import library from lld-link: every call works;
#   2. import library from i686-w64-mingw32-dlltool -d: GNU's .DEF reader
#      takes every name as undecorated and gives a name that keeps "@" one
#      more leading underscore, so the __stdcall function _sub@8 is offered
#      as __sub@8 and cannot be called; everything else works;
#   3. data read without __declspec(dllimport) is not the data: the symbol
#      of the import library is the import thunk, since the .DEF file has
#      no DATA keyword.
. "$(dirname "$0")/lib.sh"
need clang lld-link llvm-objdump llvm-nm llvm-dlltool wine
fresh_work

test_dll e2e.def
llvm-dlltool -m i386 -k -d "$SRC/kernel32.def" -l kernel32.lib

cat > expected.txt <<'TEXT'
add 5
sub 5
mul 42
counter 41
bump 42
counter 42
greeting hello
twice 42
c_twice 10
area 42
minus 34
equal 1
sides 3
count 1
total 1
TEXT

# run_client NAME IMPORTLIB [FLAGS...]: builds NAME.exe from client.cpp next
# to the DLL and runs it; its output goes to NAME.out. The objects of a GNU
# import library carry no safe-exception-handler mark, which lld-link wants
# for x86 unless it is told /safeseh:no.
run_client() {
  local name=$1 implib=$2
  shift 2
  compile client.cpp "$name.obj" "$@"
  lld-link /machine:x86 /nodefaultlib /subsystem:console /entry:start /safeseh:no \
    /out:"$name.exe" "$name.obj" "$implib" kernel32.lib || fail "$name.exe does not link"
  wine_run "$name.exe" | tr -d '\r' > "$name.out" || { cat wine.log; fail "$name.exe failed under Wine"; }
}

run_client lld e2e.lib
diff expected.txt lld.out || fail "the program linked by lld-link's import library printed other values (< expected)"
note "the program linked with lld-link's import library got every value"

need i686-w64-mingw32-dlltool
i686-w64-mingw32-dlltool -d e2e.def -l e2e-gnu.lib 2>dlltool.log
[ ! -s dlltool.log ] || { cat dlltool.log; fail "dlltool complained about e2e.def"; }
llvm-nm e2e-gnu.lib 2>/dev/null | grep ' __imp___sub@8$' >/dev/null ||
  fail "dlltool no longer adds an underscore to _sub@8; the README says it does"
run_client gnu e2e-gnu.lib -DWITHOUT_STDCALL
grep -v '^sub ' expected.txt | diff - gnu.out || fail "the program linked by dlltool's import library printed other values (< expected)"
note "the program linked with dlltool's import library got every value but the __stdcall one"

compile nodllimport.cpp nodllimport.obj
lld-link /machine:x86 /nodefaultlib /subsystem:console /entry:start \
  /out:nodllimport.exe nodllimport.obj e2e.lib kernel32.lib || fail "nodllimport.exe does not link"
wine_run nodllimport.exe | tr -d '\r' > nodllimport.out || fail "nodllimport.exe failed under Wine"
[ "$(cat nodllimport.out)" != "counter 41" ] || fail "data read without dllimport had its true value"
note "without __declspec(dllimport) the program read '$(cat nodllimport.out)' instead of 'counter 41'"
