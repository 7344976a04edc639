#!/usr/bin/env bash
# A program runs against a DLL of today's rules: the .DEF file that
# ordsmt32 writes (/Win64 for x64, /N for x86) marks the data DATA, so the
# import library that lld-link writes imports each data name as data (no
# thunk) and each function as code; the program, linked with it, imports
# every name by ordinal, runs under Wine, reads the exported variables (the
# common symbol among them) through __declspec(dllimport), calls the
# functions and prints what it got.
#   today-program.sh x64   Debian's wine64
#   today-program.sh x86   wine
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/today.sh"
arch=${1:?x64 or x86}
target "$arch"
need clang lld-link llvm-objdump llvm-nm llvm-readobj llvm-dlltool wine
WINE=wine
if [ "$arch" = x64 ]; then
  # Debian puts wine64 beside the wine loader, not on the PATH.
  WINE=$(command -v wine64 || echo /usr/lib/wine/wine64)
  [ -x "$WINE" ] || need wine64
fi
fresh_work

echo 'int _fltused = 1;' > fltused.c
$CC_WIN fltused.c -o fltused.obj
$CC_WIN -fcommon "$SRC/today.c" -o today.obj
write_header today.dll header.def
today /H header.def /O today.def today.obj
link_quiet today.def today.dll today.obj fltused.obj
check_dll today.def today.dll today.obj
check_today today.def today.obj

# The import library: data names as data, functions as code, by ordinal.
llvm-readobj --coff-imports today.lib | awk '
  /^Type:/ { type = $2 } /^Symbol:/ && $2 ~ /^__imp_/ { sub(/^__imp_/, "", $2); print $2, type }' |
  sort > imports.txt
lf today.def | awk '/ORDSMITH_BEGIN:/ { on = 1 } on && $2 ~ /^@/ { print $1, ($NF == "DATA" ? "data" : "code") }' |
  while read -r name kind; do printf '%s %s\n' "$(decorate "$name")" "$kind"; done | sort > wanted.txt
[ "$arch" = x64 ] || sed -i 's/^_//' imports.txt wanted.txt
diff wanted.txt imports.txt || fail "today.lib imports other kinds than the .DEF file says (< .DEF)"
llvm-nm today.lib 2>/dev/null | awk '$2 == "T" && $3 !~ /^__imp_/ { print $3 }' | sort > thunks.txt
grep -E '^_?(counter|shared_common|greeting|limits)$' thunks.txt >/dev/null &&
  fail "today.lib has an import thunk for a data name: $(tr '\n' ' ' < thunks.txt)"
note "today.lib imports $(grep -c ' data$' imports.txt) names as data, $(grep -c ' code$' imports.txt) as code"

# The program.
sed 's/@[0-9]*$//' "$SRC/kernel32.def" > kernel32-64.def
case $arch in
  x64) llvm-dlltool -m i386:x86-64 -d kernel32-64.def -l kernel32.lib ;;
  x86) llvm-dlltool -m i386 -k -d "$SRC/kernel32.def" -l kernel32.lib ;;
esac
$CC_WIN "$SRC/today-client.cpp" -o client.obj
$LINK /subsystem:console /entry:start /out:client.exe client.obj today.lib kernel32.lib >client-link.log 2>&1 ||
  { cat client-link.log; fail "client.exe does not link"; }
llvm-readobj --coff-imports client.exe | grep -A3 'Name: today.dll' >/dev/null || fail "client.exe imports nothing from today.dll"
llvm-readobj --coff-imports client.exe | awk '/Name: today.dll/ { on = 1; next } /^}/ { on = 0 }
  on && /Symbol:/ && $2 !~ /^\([0-9]+\)$/ { print; bad = 1 } END { exit bad }' ||
  fail "client.exe imports a name of today.dll by name"

cat > expected.txt <<'TEXT'
add 5
counter 41
bump 42
counter 42
set_common 17
shared_common 17
limits 4
greeting hello
motto today's rules
TEXT
wine_prefix
"$WINE" client.exe 2>wine.log | tr -d '\r' > client.out || { cat wine.log; fail "client.exe failed under Wine"; }
diff expected.txt client.out || fail "the program printed other values (< expected)"
note "$arch: the program called every function by ordinal and read every variable, the common one too"
