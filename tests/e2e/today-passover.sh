#!/usr/bin/env bash
# Inputs that are not objects of the DLL, given as sources to a /Win64 run
# beside a real object: an import library (llvm-dlltool's short import
# members and descriptor objects), an object for link-time optimisation
# (LLVM bitcode), a library holding both, and an ARM (thumbv7) object of
# another machine. Each is passed over with one warning on standard error
# that names it, the rest of the run is complete (the .DEF file holds the
# real object's names and links), and the exit status is 0: warnings do not
# count. Then the exit status of errors (2) and of no run (1), and, under
# /M, a source that cannot be opened: the previous output stays and the text
# goes to standard output.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/today.sh"
target x64
need clang lld-link llvm-objdump llvm-nm llvm-lib llvm-dlltool
fresh_work

echo 'int _fltused = 1;' > fltused.c
$CC_WIN fltused.c -o fltused.obj
$CC_WIN -fcommon "$SRC/today.c" -o today.obj
printf 'LIBRARY imports.dll\nEXPORTS\nimported_function\nimported_variable DATA\n' > imports.def
llvm-dlltool -m i386:x86-64 -d imports.def -l imports.lib
clang --target=x86_64-pc-windows-msvc -O1 -flto -c "$SRC/counted.c" -o lto.obj
[ "$(head -c 4 lto.obj | od -An -tx1 | tr -d ' ')" = 4243c0de ] || fail "lto.obj is not LLVM bitcode"
llvm-lib /out:both.lib imports.lib lto.obj
clang --target=thumbv7-pc-windows-msvc -O1 -c "$SRC/counted.c" -o arm.obj
write_header today.dll header.def

# run STATUS ARGS...: a /Win64 run that must end with STATUS; its standard
# output goes to out.txt, its standard error to err.txt.
run() {
  local want=$1 rc=0
  shift
  run_ordsmt32 /B /Win64 "$@" >out.txt 2>err.txt || rc=$?
  tr -d '\r' < err.txt > err.lf
  [ "$rc" = "$want" ] || { cat err.txt; fail "ordsmt32 /Win64 $* ended with status $rc, expected $want"; }
}
# warned FILE [WORDS...]: exactly one warning names FILE, and it holds each
# of WORDS (case aside).
warned() {
  local file=$1 line
  shift
  line=$(grep -iF "$file" err.lf | grep -E '^Warning w[0-9]+:' || true)
  [ "$(printf '%s' "$line" | grep -c .)" = 1 ] || { cat err.lf; fail "not one warning names $file"; }
  local word
  for word in "$@"; do
    printf '%s\n' "$line" | grep -iE -- "$word" >/dev/null || fail "the warning of $file does not say '$word': $line"
  done
  note "$line"
}

run 0 /H header.def /O today.def imports.lib today.obj lto.obj both.lib arm.obj
[ ! -s out.txt ] || { cat out.txt; fail "standard output is not empty with /O"; }
! grep -E '^Error e' err.lf >/dev/null || { cat err.lf; fail "an input that is passed over was an error"; }
warned imports.lib 'import' '\b[25]\b'
warned lto.obj 'link-time optimi[sz]ation'
warned both.lib 'import' 'link-time optimi[sz]ation|bitcode'
warned arm.obj 'machine'
# (The banner stands above the first diagnostic, even under /B.)
[ "$(grep -c -E '^(Warning w|Error e)[0-9]+:' err.lf)" = 4 ] || { cat err.lf; fail "not the four warnings alone"; }
link_quiet today.def today.dll today.obj fltused.obj
check_dll today.def today.dll today.obj
! export_lines today.def | grep -E '^(__imp_|__IMPORT_DESCRIPTOR|__NULL_IMPORT|first |second |third )' >/dev/null ||
  fail "today.def exports a name of what was passed over"
note "the import library, the bitcode, the library of both and the ARM object were passed over"

# Errors: a source that cannot be opened (w4097, which counts as an error
# for the exit status) and one of no known format (e0010). Each run
# completes, and ends with status 2.
echo 'not an object' > text.obj
for bad in missing.obj text.obj; do
  run 2 /H header.def /O errors.def today.obj "$bad"
  grep -iE "^(Error e|Warning w)[0-9]+:.*$bad" err.lf >/dev/null || { cat err.lf; fail "$bad was not reported"; }
  [ "$(export_lines errors.def | wc -l)" = "$(export_lines today.def | wc -l)" ] ||
    fail "errors.def does not hold today.obj's names"
  note "$bad: status 2, and the .DEF file was written: $(grep -iE "$bad" err.lf)"
done

# No run: status 1.
run 1
[ ! -s out.txt ] || fail "standard output is not empty without a run"
[ -s err.txt ] || fail "no usage on standard error"
note "no sources: status 1, the usage on standard error"

# /M with a source that cannot be opened: its names' ordinals would be lost,
# so the previous file stays and the text goes to standard output.
cp today.def kept.def
run 2 /M /O kept.def today.obj missing.obj
cmp -s today.def kept.def || fail "/M replaced the previous output although a source could not be opened"
grep -F ':ORDSMITH_END' out.txt >/dev/null || fail "/M did not write the text to standard output"
note "/M with a missing source: the previous file stays, the text went to standard output"
