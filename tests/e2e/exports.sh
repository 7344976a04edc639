#!/usr/bin/env bash
# The .DEF file builds the DLL it describes: objects made by clang from C and
# C++ sources, a .DEF file from ordsmt32 with a header of our own (/H), a DLL
# linked by lld-link. Every export line is in the DLL at its ordinal, without
# a name, and the DLL exports nothing else.
#   exports.sh objects    the objects named on the command line
#   exports.sh llvm-lib   the objects in an llvm-lib archive
#   exports.sh mingw-ar   the objects in an archive of the GNU archiver
# An archive gives the same exports as its objects.
. "$(dirname "$0")/lib.sh"
mode=${1:?objects, llvm-lib or mingw-ar}
need clang lld-link llvm-objdump llvm-nm
case $mode in
  llvm-lib) need llvm-lib ;;
  mingw-ar) need i686-w64-mingw32-ar ;;
esac
fresh_work

test_dll objects.def
[ "$mode" = objects ] && exit 0

case $mode in
  llvm-lib) llvm-lib /out:e2e-objects.lib api.obj shapes.obj ;;
  mingw-ar) i686-w64-mingw32-ar rcs e2e-objects.lib api.obj shapes.obj ;;
esac
ordsmt32 /H header.def /O archive.def e2e-objects.lib
lf archive.def | grep '^;-*  E2E-OBJECTS.LIB  -*$' >/dev/null ||
  fail "archive.def has no module heading for the library"
mkdir archive
link_dll archive.def archive/e2e.dll e2e-objects.lib
check_dll archive.def archive/e2e.dll api.obj shapes.obj
exported_symbols e2e.dll > from-objects.txt
exported_symbols archive/e2e.dll > from-archive.txt
diff from-objects.txt from-archive.txt ||
  fail "the archive's DLL exports differ from the objects' DLL (< objects, > archive)"
note "the $mode archive gives the same exports as its objects"
