#!/usr/bin/env bash
# Makes the sample inputs of the README from the sources in src/ with real
# tools: clang for 32-bit Windows objects, llvm-lib for the library.
set -euo pipefail
cd "$(dirname "$0")"
cc="clang --target=i686-pc-windows-msvc -c -O1 -fno-rtti -fno-exceptions"
$cc src/geometry.cpp -o geometry.obj
$cc src/strings.c -o strings.obj
$cc src/convert.c -o convert.obj
llvm-lib /out:strings.lib strings.obj convert.obj
rm strings.obj convert.obj
