#!/usr/bin/env bash
# An exclusion file (/N /X) of decorated C++ names, as many lines as the
# object has names: half of the lines take one of the object's names, half
# take none. EXCLUSION_KIND (set by the families exclusion-cpp-prefix,
# -suffix, -infix and -mixed) makes the lines exact names (the default),
# prefixes ("?Method12@CClass12@*"), suffixes ("*@CClass12@ns12@@QAEHH@Z"),
# infixes ("*@CClass12@ns12@@*") or those four in turn. Every such line
# holds a "?" or a "*"; when "?" was a wildcard each line was tried on every
# name, and each pattern with "*" still was.
#
#   bench/growth/exclusion-cpp.sh BUILD WORK
#
# Size: the object's names (and the file's lines); prints the peak memory
# too.
here=$(cd "$(dirname "$0")" && pwd)
EXCLUSION_KIND=${EXCLUSION_KIND:-exact} PYTHONPATH=$here exec python3 - "$@" <<'PY'
import os
import sys
import common
import timing

KIND = os.environ["EXCLUSION_KIND"]
KINDS = ("exact", "prefix", "suffix", "infix")


def name(i, method="Method", klass="CClass"):
    return "?%s%d@%s%d@ns%d@@QAEHH@Z" % (method, i, klass, i, i)


def lines(i, kind):
    """Two lines: one that takes the name numbered i, one that takes none."""
    if kind == "exact":
        return name(i), name(i, "Other")
    if kind == "prefix":
        return "?Method%d@CClass%d@*" % (i, i), "?Other%d@*" % i
    if kind == "suffix":
        return "*" + name(i)[len("?Method%d" % i):], "*@COther%d@ns%d@@QAEHH@Z" % (i, i)
    return "*@CClass%d@ns%d@@*" % (i, i), "*@COther%d@*" % i


def make(size, work):
    common.write_object(os.path.join(work, "names.obj"), [name(i) for i in range(size)])
    with open(os.path.join(work, "list.txt"), "w") as out:
        for i in range(0, size, 2):
            kind = KINDS[i // 2 % 4] if KIND == "mixed" else KIND
            out.write("%s\n%s\n" % lines(i, kind))


family = "exclusion-cpp" if KIND == "exact" else "exclusion-cpp-" + KIND
build, work = os.path.abspath(sys.argv[-2]), sys.argv[-1]
for size in (8000, 32000, 128000):
    make(size, work)
    command = [os.path.join(build, "ordsmt32"), "/B", "/N", "/Xlist.txt", "/Oout.def", "names.obj"]
    timing.report(family, size, *timing.measure_of_3(command, work))
PY
