#!/bin/sh
# Rebuilds the OMF objects of the Borland-scheme /V test from their sources.
# The objects are committed; run this only after changing a source.
set -e
cd "$(dirname "$0")"
nasm -f obj borland.asm -o borland.obj
nasm -f bin -I./ templates.asm -o templates.obj
