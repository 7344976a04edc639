#!/usr/bin/env bash
# Makes the reader fixtures from the sources in coff/src, omf/src and
# lib/src with real tools, and the name lists the reader tests expect.
# Runs again at any time; it rewrites every file it makes, and only those.
#
#   coff/*.obj      clang --target=i686-pc-windows-msvc
#   lib/llvm.lib    llvm-lib, of the three COFF objects
#   lib/gnu.lib     i686-w64-mingw32-ar, of the same objects
#   lib/imports.lib llvm-dlltool, from lib/src/imports.def
#   omf/*.obj       nasm -f obj
#
# Expected names (*.names, one a line): for COFF files every external
# symbol with a section number above 0, in table order, as llvm-readobj
# --symbols shows them; for a library member by member, up to the first
# member that is not a COFF object (an import library's short import
# members), where the reader ends its walk. For OMF objects the names of the
# source's "global" lines, in order: the assembler writes its public-names
# records in that order.
set -euo pipefail
cd "$(dirname "$0")"

for tool in clang llvm-lib i686-w64-mingw32-ar llvm-dlltool llvm-readobj nasm; do
  command -v "$tool" >/dev/null || { echo "make-fixtures.sh: $tool is missing" >&2; exit 1; }
done

# The names a reader is to export, from llvm-readobj's symbol listing.
public_names() {
  llvm-readobj --symbols "$1" | awk '
    /^Format: COFF-import-file/ { exit }
    /^  Symbol \{$/ { name = ""; section = 0; external = 0 }
    /^    Name: / { name = substr($0, 11) }
    /^    Section: / { section = $NF; gsub(/[()]/, "", section) }
    /^    StorageClass: External \(0x2\)$/ { external = 1 }
    /^  \}$/ { if (external && section + 0 > 0) print name }'
}

# The names of an assembler source's "global" lines, in order.
global_names() {
  sed -n 's/^global[[:space:]]\{1,\}\([^[:space:];]*\).*/\1/p' "$1"
}

# No time stamp in the objects, so that the files come out the same each run.
cc="clang --target=i686-pc-windows-msvc -c -O1 -fno-rtti -fno-exceptions -mno-incremental-linker-compatible"
$cc coff/src/cnames.c -o coff/cnames.obj
$cc coff/src/classes.cpp -o coff/classes.obj
$cc coff/src/templates_and_operators.cpp -o coff/templates_and_operators.obj
objects="coff/cnames.obj coff/classes.obj coff/templates_and_operators.obj"
for obj in $objects; do
  public_names "$obj" >"${obj%.obj}.names"
done

# Both archivers keep the order of the objects on their command lines.
rm -f lib/llvm.lib lib/gnu.lib lib/imports.lib
llvm-lib /out:lib/llvm.lib $objects
i686-w64-mingw32-ar rcs lib/gnu.lib $objects
llvm-dlltool -m i386 -d lib/src/imports.def -l lib/imports.lib
for lib in lib/llvm.lib lib/gnu.lib lib/imports.lib; do
  public_names "$lib" >"${lib%.lib}.names"
done

for src in omf/src/*.asm; do
  base=omf/$(basename "${src%.asm}")
  nasm -f obj "$src" -o "$base.obj"
  global_names "$src" >"$base.names"
done
