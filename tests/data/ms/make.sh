#!/bin/sh
# Rebuilds shapes.obj, the object of the Microsoft-scheme /V test, from
# shapes.cpp. The object is committed; run this only after changing the
# source, and work the expected comments out again (verbose.expected, whose
# creation line holds @ORDSMITH_VERSION_TEXT@ for the version).
set -e
cd "$(dirname "$0")"
clang --target=i686-pc-windows-msvc -c -O0 -fno-addrsig shapes.cpp -o shapes.obj
