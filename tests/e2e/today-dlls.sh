#!/usr/bin/env bash
# x64 and ARM64 DLLs under today's rules: ordsmt32 /Win64 writes the .DEF
# file from the objects, lld-link links the DLL with it, and
#   - every export line is in the DLL at its ordinal, without a name, at the
#     address of its symbol, and the DLL exports nothing else;
#   - the .DEF file names every public and common symbol once, but the
#     default exclusion set (string literals, floating-point and vector
#     constants), and marks the data (the common symbol among it) DATA;
#   - lld-link says nothing: no duplicate /export for the inline function
#     and the vftable that two objects define.
#   today-dlls.sh x64|arm64 objects    clang-cl objects
#   today-dlls.sh x64|arm64 llvm-lib   the same objects in an llvm-lib library
#   today-dlls.sh x64 bigobj           big objects: clang-cl's made big by GNU
#                                      objcopy, and g++'s from GNU as
#   today-dlls.sh x64 mingw            MinGW-w64 gcc and g++ objects
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/today.sh"
arch=${1:?x64 or arm64}
mode=${2:?objects, llvm-lib, bigobj or mingw}
target "$arch"
need clang lld-link llvm-objdump llvm-nm
[ -n "$(compgen -c clang-cl)" ] || need clang-cl
case $mode in
  llvm-lib) need llvm-lib ;;
  bigobj) need x86_64-w64-mingw32-objcopy x86_64-w64-mingw32-g++ ;;
  mingw) need x86_64-w64-mingw32-gcc x86_64-w64-mingw32-g++ ;;
esac
fresh_work

# cl OBJECT SOURCE FLAGS...: a clang-cl object (a path beginning with "/"
# would be an option to clang-cl, hence the "--").
cl() {
  local obj=$1 src=$2
  shift 2
  $CL_WIN "$@" /Fo"$obj" -- "$SRC/$src" >/dev/null
}
# The floating-point code refers to _fltused, which the C run time defines.
echo 'int _fltused = 1;' > fltused.c
$CC_WIN fltused.c -o fltused.obj

case $mode in
  objects | llvm-lib | bigobj)
    cl today.obj today.c -fcommon
    cl one.obj inline.cpp /Od -DUSER=one
    cl two.obj inline.cpp /Od -DUSER=two
    cl shapes.obj shapes.cpp
    objects=(today.obj one.obj two.obj shapes.obj) ;;
  mingw)
    x86_64-w64-mingw32-gcc -O1 -fcommon -c "$SRC/today.c" -o today.obj
    x86_64-w64-mingw32-g++ -O0 -fno-rtti -DUSER=one -c "$SRC/inline.cpp" -o one.obj
    x86_64-w64-mingw32-g++ -O0 -fno-rtti -DUSER=two -c "$SRC/inline.cpp" -o two.obj
    x86_64-w64-mingw32-g++ -O1 -fno-rtti -c "$SRC/shapes.cpp" -o shapes.obj
    objects=(today.obj one.obj two.obj shapes.obj) ;;
  *) fail "unknown mode $mode" ;;
esac
sources=("${objects[@]}")
case $mode in
  llvm-lib)
    llvm-lib /out:today.lib "${objects[@]}"
    sources=(today.lib) ;;
  bigobj)
    # GNU objcopy turns clang-cl's objects into big objects, but loses the
    # ties of COMDAT sections to their .pdata: the inline function's objects
    # come from GNU as (-mbig-obj) instead.
    for obj in today.obj shapes.obj; do
      x86_64-w64-mingw32-objcopy -O pe-bigobj-x86-64 "$obj" "big-$obj"
    done
    for user in one two; do
      x86_64-w64-mingw32-g++ -O0 -fno-rtti -DUSER=$user -Wa,-mbig-obj -c "$SRC/inline.cpp" -o "big-$user.obj"
    done
    objects=(big-today.obj big-one.obj big-two.obj big-shapes.obj)
    for obj in "${objects[@]}"; do
      [ "$(head -c 6 "$obj" | od -An -tx1 | tr -d ' ')" = 0000ffff0200 ] || fail "$obj is not a big object"
    done
    sources=("${objects[@]}") ;;
esac

write_header today.dll header.def
today /H header.def /O today.def "${sources[@]}"
link_quiet today.def today.dll "${sources[@]}" fltused.obj
check_dll today.def today.dll "${objects[@]}"
check_today today.def "${objects[@]}"
# The common symbol is exported as data, and the x64 constants are left out.
# (The Windows program ends its lines with CR LF.)
tr -d '\r' <today.def | grep -E '^  shared_common @[0-9]+ NONAME DATA$' >/dev/null ||
  fail "the common symbol shared_common has no DATA line"
! grep -E '^  (\?\?_C@|__real@|__xmm@)' today.def >/dev/null || fail "today.def exports a literal or a constant"
note "$arch $mode: $(export_lines today.def | wc -l) exports, $(grep -c ' DATA' today.def) of them DATA; lld-link said nothing"
