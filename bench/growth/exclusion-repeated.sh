#!/usr/bin/env bash
# One exclusion file named K times from a command file (/X list.txt and
# /X ./list.txt in turn), as build scripts that add the same options for
# every target do: a list of 20,000 decorated C++ names, half of them the
# object's. Known by the file and read once, K costs only its words; kept
# K times, the list took K times its memory.
#
#   bench/growth/exclusion-repeated.sh BUILD WORK
#
# Size: K; prints the peak memory too.
here=$(cd "$(dirname "$0")" && pwd)
PYTHONPATH=$here exec python3 - "$@" <<'PY'
import os
import sys
import common
import timing

NAMES = 20000


def name(i, method="Method"):
    return "?%s%d@CClass%d@ns%d@@QAEHH@Z" % (method, i, i, i)


build, work = os.path.abspath(sys.argv[-2]), sys.argv[-1]
common.write_object(os.path.join(work, "names.obj"), [name(i) for i in range(NAMES)])
with open(os.path.join(work, "list.txt"), "w") as out:
    for i in range(0, NAMES, 2):
        out.write("%s\n%s\n" % (name(i), name(i, "Other")))
for k in (128, 512, 2048):
    with open(os.path.join(work, "x.rsp"), "w") as out:
        out.write("".join("/X%s\n" % ("list.txt", "./list.txt")[i % 2] for i in range(k)))
    command = [os.path.join(build, "ordsmt32"), "/B", "/N", "@x.rsp", "/Oout.def", "names.obj"]
    timing.report("exclusion-repeated", k, *timing.measure_of_3(command, work))
PY
