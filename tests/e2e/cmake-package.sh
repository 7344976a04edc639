#!/usr/bin/env bash
# The CMake package: this build is installed, and the example project
# examples/dll-project (a copy of it, since the build updates its maintained
# .DEF file) finds it with find_package(Ordsmith) and builds two DLLs with
# clang-cl and lld-link for i686-pc-windows-msvc, and widgets.dll for x64
# and ARM64 too. Then:
#   - the maintained widgets.def keeps the ordinals of the committed one, and
#     each DLL exports exactly its .DEF file;
#   - widgets.def (today's rules, the package's default) marks its data
#     DATA, and gadgets.def (LEGACY) does not;
#   - the x64 and ARM64 .DEF files (/Win64) export every public name of
#     their objects but those of the exclusion file (EXCLUDE), the data
#     marked DATA, and lld-link links them without a word;
#   - gadgets.dll takes its ordinals from its released .DEF file, and the
#     header of its own (a VERSION line) reaches the DLL;
#   - a build with nothing changed, and a link with no object changed, do
#     not write the .DEF files again;
#   - a function added to a source is numbered after the highest ordinal,
#     and its long name is not reported (today's rules take long names);
#   - an ordinal changed by hand in the maintained file links the DLL again
#     with that ordinal;
#   - an object that ordsmt32 cannot read fails the build, through the exit
#     status of a /Win64 run.
#
#   cmake-package.sh example   the example project, as above
#   cmake-package.sh mingw     a C DLL built with the MinGW-w64 tool chain,
#                              whose GNU ld takes the .DEF file as an input
#   cmake-package.sh mingw64   the same for x86-64: a project of 8-byte
#                              pointers gets /Win64 without being told
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/today.sh"
target x86
: "${E2E_BUILD:?E2E_BUILD must name the build tree to install}"
mode=${1:?example, mingw or mingw64}
need cmake llvm-objdump llvm-nm
case $mode in
  example)
    need lld-link llvm-lib
    # clang-cl, perhaps with a version suffix, as Debian installs it.
    [ -n "$(compgen -c clang-cl)" ] || need clang-cl ;;
  mingw) need i686-w64-mingw32-gcc ;;
  mingw64) need x86_64-w64-mingw32-gcc ;;
esac
fresh_work
# The flags of this build (CI adds -Werror, or a sanitizer) are not for the
# cross builds of the projects.
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS

cmake --install "$E2E_BUILD" --prefix prefix >install.log || { cat install.log; fail "the install failed"; }
[ -f prefix/lib/cmake/Ordsmith/OrdsmithConfig.cmake ] || fail "the package is not installed"

if [ "$mode" = mingw ] || [ "$mode" = mingw64 ]; then
  # The tool chain file confines find_package to the MinGW-w64 sysroot, so
  # the package is named by Ordsmith_DIR. For x86-64 the compiler alone.
  if [ "$mode" = mingw ]; then
    chain=(-DCMAKE_TOOLCHAIN_FILE="$E2E_SOURCES/../../cmake/toolchain-i686-w64-mingw32.cmake")
  else
    chain=(-DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc)
  fi
  cmake -S "$E2E_SOURCES/gnu-project" -B build "${chain[@]}" \
    -DOrdsmith_DIR="$PWD/prefix/lib/cmake/Ordsmith" >configure.log 2>&1 ||
    { cat configure.log; fail "the MinGW project does not configure"; }
  cmake --build build >build.log 2>&1 || { cat build.log; fail "the MinGW project does not build"; }
  dll_exports build/libcounted.dll | awk '{ print $1, $3 }' > table.txt
  export_lines build/counted.def | awk '{ print $2, "-" }' | sort -n > expected.txt
  [ "$(awk '{ print $1 }' expected.txt | tr '\n' ' ')" = "10 11 12 " ] ||
    fail "counted.def does not number from 10: $(cat expected.txt)"
  diff expected.txt table.txt || fail "libcounted.dll does not export counted.def (< expected)"
  note "GNU ld exported counted.def's $(wc -l < table.txt) ordinals, without names"
  if [ "$mode" = mingw64 ]; then
    # (The stamp of the last run: the program, then its options.)
    sed -n 2p build/ordsmith/counted/last-run.txt | tr ';' '\n' | grep -qx '/Win64' ||
      fail "the x86-64 project's run had no /Win64: $(sed -n 2p build/ordsmith/counted/last-run.txt)"
    llvm-objdump -p build/libcounted.dll | grep -q 'Magic.*020b' || fail "libcounted.dll is not a 64-bit DLL"
    note "the x86-64 project ran ordsmt32 with /Win64"
  fi
  exit 0
fi
cp -r "$E2E_SOURCES/../../examples/dll-project" project
cmake -S project -B build -DCMAKE_TOOLCHAIN_FILE="$PWD/project/toolchain-i686-pc-windows-msvc.cmake" \
  -DCMAKE_PREFIX_PATH="$PWD/prefix" >configure.log 2>&1 || { cat configure.log; fail "the example does not configure"; }

# build LOG: builds the example; LOG gets what the build printed.
build() {
  cmake --build build >"$1" 2>&1 || { cat "$1"; fail "the example does not build"; }
}
objects() { ls build/CMakeFiles/"$1".dir/src/*.obj; }

build first.log
grep -q "Ordsmith: writing .*/project/widgets.def" first.log || fail "widgets.def was not written"
export_lines "$E2E_SOURCES/../../examples/dll-project/widgets.def" | sort > committed.txt
export_lines project/widgets.def | sort > built.txt
diff committed.txt built.txt || fail "the build changed the ordinals of the committed widgets.def"
check_dll project/widgets.def build/widgets.dll $(objects widgets)
check_dll build/gadgets.def build/gadgets.dll $(objects gadgets)
while IFS='|' read -r name ord; do
  [ "$(ordinal_of build/gadgets.def "$name")" = "$ord" ] || fail "$name is not at $ord in gadgets.def"
done <<'TABLE'
gadget_count|100
gadget_flags|101
gadget_new_in_this_release|102
TABLE
grep -q '^  ;  ' build/gadgets.def || fail "gadgets.def has no readable declarations (VERBOSE)"
check_today project/widgets.def $(objects widgets)
! grep -q ' DATA' build/gadgets.def || fail "gadgets.def (LEGACY) marks data DATA"
llvm-objdump -p build/gadgets.dll | grep '^MajorImageVersion *2$' >/dev/null ||
  fail "the VERSION line of gadgets' header did not reach the DLL"

# The 64-bit DLLs, with the names of exclude.txt left out.
for arch in x64 arm64; do
  target $arch
  EXCLUDED=tally_reset check_dll build/widgets_$arch.def build/$arch/widgets.dll $(objects widgets_$arch)
  check_today build/widgets_$arch.def $(objects widgets_$arch)
  ! grep -q tally_reset build/widgets_$arch.def || fail "widgets_$arch.def exports what exclude.txt excludes"
  note "$arch: widgets.dll exports its .DEF file, tally_reset left out"
done
target x86
! grep -i "lld-link: warning" first.log || fail "lld-link warned"

# Nothing changed: nothing is written; no object changed: the link alone.
touch -d '1 minute ago' project/widgets.def build/gadgets.def
cp -p project/widgets.def widgets.before
build unchanged.log
! grep -q -E "Ordsmith: writing|Linking" unchanged.log || fail "a build with nothing changed linked or wrote a .DEF file"
rm build/widgets.dll
build relink.log
grep -q "Linking .*widgets.dll" relink.log || fail "widgets.dll was not linked again"
! grep -q "Ordsmith: writing" relink.log || fail "a link with no object changed wrote widgets.def"
[ ! project/widgets.def -nt widgets.before ] || fail "widgets.def was touched"
note "no .DEF file was written without a changed object"

# A new function, with a name longer than 127 characters: under today's
# rules ordsmt32 writes it whole without a word (the rules of old reported
# it as e4096, which did not fail the build either).
highest=$(export_lines project/widgets.def | awk '$2 > m { m = $2 } END { print m }')
added=widgets_added$(printf '_long%.0s' $(seq 25))
echo "int $added() { return 9; }" >> project/src/widgets.cpp
build added.log
grep -q "Ordsmith: writing .*widgets.def (.*widgets.cpp.obj changed)" added.log ||
  { cat added.log; fail "widgets.def was not written after widgets.cpp changed"; }
! grep -q "e4096" added.log || fail "the long name was reported"
[ "$(ordinal_of project/widgets.def "?$added@@YAHXZ")" = $((highest + 1)) ] ||
  fail "the new function is not at $((highest + 1))"
export_lines project/widgets.def | sort | join committed.txt - | awk '$2 != $3 { exit 1 }' ||
  fail "adding a function changed other ordinals"
check_dll project/widgets.def build/widgets.dll $(objects widgets)
note "the new function got ordinal $((highest + 1))"

# An ordinal changed by hand.
sed -i 's/^  ?version@widgets@@YAHXZ @[0-9]* NONAME$/  ?version@widgets@@YAHXZ @50 NONAME/' project/widgets.def
build edited.log
grep -q "Linking .*widgets.dll" edited.log || fail "editing widgets.def did not link widgets.dll again"
[ "$(ordinal_of project/widgets.def '?version@widgets@@YAHXZ')" = 50 ] || fail "the edited ordinal was not kept"
check_dll project/widgets.def build/widgets.dll $(objects widgets)
note "the ordinal edited by hand is in the DLL"

# An object that ordsmt32 cannot read: the /Win64 run ends with status 2,
# and the build fails.
obj=$(objects widgets_x64 | grep tally)
echo 'not an object' > "$obj"
touch -d '1 minute' "$obj"
if cmake --build build --target widgets_x64 >broken.log 2>&1; then
  cat broken.log; fail "the build of widgets_x64 went on with an object that cannot be read"
fi
# (CMake folds a long message across lines.)
tr -s '\n ' ' ' <broken.log | grep -q "failed (status 2)" ||
  { cat broken.log; fail "the build did not fail through the exit status"; }
note "an unreadable object failed the build (status 2)"
