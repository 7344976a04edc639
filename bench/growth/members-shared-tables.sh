#!/usr/bin/env bash
# A COFF library of N members whose symbol tables all point past their own
# bytes into one shared region of N symbol records (a linker member at the
# end). Read within their declared sizes, the members are damage and the
# walk stops at the first; read as if the rest of the file were theirs,
# each member would give all N names: N^2 entries.
#
#   bench/growth/members-shared-tables.sh BUILD WORK
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
PYTHONPATH="$here:$(dirname "$here")" python3 - "$build/ordsmt32" "$work" <<'PY'
import os, struct, sys

from make_inputs import member_header
from timing import median_of_3, report

program, work = sys.argv[1], sys.argv[2]


def member(name, data):
    return member_header(name, len(data)) + data + (b"\n" if len(data) % 2 else b"")


def library(n):
    # Each member: a 20-byte COFF header and an empty string table (24 bytes).
    step = 60 + 24
    members = []
    for i in range(n):
        pointer = (n - i) * step  # to the shared member's data
        members.append(member(b"m.obj/", struct.pack("<HHIIIHH", 0x014C, 0, 0, pointer, n, 0, 0)
                              + b"\4\0\0\0"))
    records = b"".join(struct.pack("<8sIhHBB", b"_s%d" % i, 0, 1, 0, 2, 0) for i in range(n))
    return b"!<arch>\n" + b"".join(members) + member(b"/", records)


for n in (250, 1000, 4000):
    # Relative names: a name that begins with "/" is an option.
    name = f"shared{n}.lib"
    with open(os.path.join(work, name), "wb") as out:
        out.write(library(n))
    seconds = median_of_3([program, "/B", "/Oout.def", name], work)
    report("members-shared-tables", n, seconds)
PY
