#!/usr/bin/env bash
# Command files of N lines that name themselves and each other over and
# over: d/spell.rsp names itself under N spellings (d/spell.rsp,
# d//spell.rsp, ...), and f0 ... fN each name the next one twice. Known by
# the file and bounded per run, their reading grows with N; known by the
# name as typed, the spellings are read again in every order (about N!
# readings) and the pairs 2^N times.
#
#   bench/growth/command-files.sh BUILD WORK
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(cd "$2" && pwd)
PYTHONPATH="$(cd "$(dirname "$0")" && pwd)" python3 - "$build/ordsmt32" "$work" <<'PY'
import os, struct, sys

from timing import median_of_3, report

program, work = sys.argv[1], sys.argv[2]


def write(name, data):
    path = os.path.join(work, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def make_inputs(n):
    folder = f"n{n}"
    # An object with one public name.
    write(f"{folder}/a.obj", struct.pack("<HHIIIHH", 0x014C, 0, 0, 20, 1, 0, 0)
          + struct.pack("<8sIhHBB", b"_a", 0, 1, 0, 2, 0) + b"\4\0\0\0")
    spellings = "".join("@d" + "/" * k + "spell.rsp\n" for k in range(1, n + 1))
    write(f"{folder}/d/spell.rsp", (spellings + "a.obj\n").encode())
    for i in range(n):
        write(f"{folder}/f{i}", (f"@f{i + 1}\n" * 2 + "a.obj\n").encode())
    write(f"{folder}/f{n}", b"a.obj\n")
    return os.path.join(work, folder)


for n in (2, 8, 32):
    cwd = make_inputs(n)
    seconds = median_of_3([program, "/B", "/Oout.def", "@d/spell.rsp", "@f0"], cwd)
    report("command-files", n, seconds)
PY
