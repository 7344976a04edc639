#!/usr/bin/env bash
# A real C++ code base under today's rules: GoogleTest's library, from the
# sources of Debian's googletest package, compiled by clang for the MSVC
# target (x86 or x64), one object per source file, so that the inline
# functions and templates they share are defined in several objects. With
# /N (/Win64 for x64) the .DEF file names each name once, exports no string
# literal or floating-point or vector constant, marks the data DATA, and
# lld-link links the DLL without a warning, every ordinal of the .DEF file in
# it and no other.
#
# There is no MSVC C++ library here: the compiles use MinGW-w64's libstdc++
# and CRT headers (with the GCC macros they test for), as the Microsoft-name
# corpus does; the names are mangled the Microsoft way all the same. What the
# objects leave undefined (libstdc++'s extern templates, the C library,
# kernel32) comes from a stub object made here, one label per name, which the
# linker gets and ordsmt32 does not: the DLL is linked, never run.
#   googletest.sh x86|x64
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/today.sh"
arch=${1:?x86 or x64}
target "$arch"
need clang clang++ lld-link llvm-objdump llvm-nm
gt=/usr/src/googletest/googletest
case $arch in
  x86) mingw=i686-w64-mingw32 machine_define=-D_X86_=1 ;;
  x64) mingw=x86_64-w64-mingw32 machine_define=-D__MINGW64__ ;;
esac
gcc=/usr/lib/gcc/$mingw/12-posix
need_path "$gt/src/gtest.cc" googletest
need_path "$gcc/include/c++" "g++-mingw-w64-${mingw%%-*}-posix"
[ "$arch" = x86 ] || need_path "$gcc/include/c++" g++-mingw-w64-x86-64-posix
fresh_work

# What MinGW's headers expect from GCC; __declspec is a keyword here, and
# they test it as a macro.
{
  clang++ -dM -E -x c++ /dev/null --target="${mingw%%-*}-w64-windows-gnu" -std=c++17 |
    grep -E '^#define (__GCC_ATOMIC_|__GNUC|__GNUG__|__GXX_|__EXCEPTIONS|__MINGW32__|__MSVCRT__|__STRICT_ANSI__)'
  echo '#define __declspec(x) __declspec(x)'
} > as-gcc.h
flags="--target=${CC_WIN#*--target=}"
flags="${flags%% *} -std=c++17 -O0 -fms-extensions -fno-delayed-template-parsing -nostdinc++
  -isystem $gcc/include/c++ -isystem $gcc/include/c++/$mingw -isystem /usr/$mingw/include
  -include as-gcc.h $machine_define -w -I$gt/include -I$gt"
# Every source of the library but gtest-all.cc, which includes them all, and
# gtest_main.cc; three compiles at once.
ls "$gt"/src/gtest*.cc | grep -v -e gtest-all.cc -e gtest_main.cc > sources.txt
export flags
xargs -P 3 -I{} sh -c 'clang++ $flags -c "$1" -o "$(basename "$1" .cc).obj" 2>"$(basename "$1" .cc).log" ||
  { cat "$(basename "$1" .cc).log"; exit 255; }' _ {} < sources.txt || fail "GoogleTest does not compile"
objects=($(sed 's|.*/||; s|\.cc$|.obj|' sources.txt))
note "$arch: ${#objects[@]} objects of GoogleTest"

# The stub object: a label for every name the objects use and none defines.
llvm-nm --no-sort "${objects[@]}" 2>/dev/null | awk 'NF == 2 && $1 == "U" { print $2 }' | sort -u > undefined.txt
llvm-nm --defined-only --no-sort "${objects[@]}" 2>/dev/null | awk 'NF == 3 { print $3 }' | sort -u > defined.txt
comm -23 undefined.txt defined.txt | awk '{ printf ".globl \"%s\"\n\"%s\":\n", $0, $0 }' > stub.s
sed -i '1i .text' stub.s
clang ${flags%% *} -c stub.s -o stub.obj

write_header gtest.dll header.def
today /H header.def /O gtest.def "${objects[@]}"
check_today gtest.def "${objects[@]}"
! export_lines gtest.def | grep -E '^(\?\?_C@|__real@|__xmm@|__ymm@)' >/dev/null ||
  fail "gtest.def exports a literal or a constant: $(export_lines gtest.def | grep -E '^(\?\?_C@|__real@|__xmm@|__ymm@)' | head -3)"
link=$LINK
[ "$arch" = x64 ] || link="$LINK /safeseh:no"
$link /dll /noentry /def:gtest.def /out:gtest.dll "${objects[@]}" stub.obj >link.log 2>&1 ||
  { head -20 link.log; fail "lld-link refused gtest.def"; }
[ ! -s link.log ] || { head -20 link.log; fail "lld-link warned $(grep -c . link.log) times about gtest.def"; }
want=$(export_lines gtest.def | awk '{ print $2 }' | sort -n | tr '\n' ' ')
have=$(dll_exports gtest.dll | awk '{ print $1 }' | sort -n | tr '\n' ' ')
[ "$want" = "$have" ] || fail "gtest.dll exports other ordinals than gtest.def"
publics=$(llvm-nm --extern-only --defined-only "${objects[@]}" 2>/dev/null | awk 'NF == 3' | wc -l)
note "$arch: $(export_lines gtest.def | wc -l) exports ($(grep -c ' DATA' gtest.def) DATA) from $publics public definitions; lld-link said nothing"
