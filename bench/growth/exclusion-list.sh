#!/usr/bin/env bash
# An exclusion file (/X) of exact names as long as the object's list of
# names: half of the file's names are in the object, half are not. Earlier
# versions tried every pattern on every name.
here=$(cd "$(dirname "$0")" && pwd)
PYTHONPATH=$here exec python3 - "$@" <<'PY'
import os
import sys
import common
import timing


def make(size, work):
    names = ["_name_%d_of_the_family" % i for i in range(size)]
    common.write_object(os.path.join(work, "names.obj"), names)
    with open(os.path.join(work, "list.txt"), "w") as out:
        for i in range(0, size, 2):
            out.write("%s\n_other_%d_of_the_family\n" % (names[i], i))
    return ["names.obj"]


build, work = os.path.abspath(sys.argv[-2]), sys.argv[-1]
for size in (4000, 16000, 64000):
    sources = make(size, work)
    command = [os.path.join(build, "ordsmt32"), "/B", "/N", "/Xlist.txt", "/Oout.def"] + sources
    timing.report("exclusion-list", size, *timing.measure_of_3(command, work))
PY
