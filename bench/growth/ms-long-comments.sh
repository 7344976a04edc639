#!/usr/bin/env bash
# A module of n Microsoft-scheme names whose /V /N comments are 63,487 bytes
# each (a 135-byte name: a template whose arguments are the level below and
# a back-reference to it, eleven levels deep, so that the text doubles per
# level). The module's text is made by worker threads; earlier versions held
# two batches of 4,096 entries' text, 1.1 GB, at every size. Prints the peak
# resident memory of each size on standard error, with that of the same run
# without /V: what the comments add must stay flat.
#
#   bench/growth/ms-long-comments.sh BUILD WORK
#
# Size: the names of the module; the text goes to standard output (the null
# device), 0.5, 2 and 8 GB of it.
here=$(cd "$(dirname "$0")" && pwd)
PYTHONPATH=$here exec python3 - "$@" <<'PY'
import os
import sys
import common
import timing

LETTERS = "abcdefghijklmnopqrstuvwxyz"


def name(i):
    # Distinct by the variable's four letters; the text of each is as long.
    variable = "".join(LETTERS[i // 26 ** k % 26] for k in range(4))
    argument = "V?$Bbbbbbb@PAH@@"
    for _ in range(11):
        argument = "V?$A@" + argument + "V1@@@"
    return "?" + variable + "@@3" + argument + "A"


build, work = os.path.abspath(sys.argv[-2]), sys.argv[-1]
program = os.path.join(build, "ordsmt32")
for size in (8192, 32768, 131072):
    common.write_object(os.path.join(work, "names.obj"), [name(i) for i in range(size)])
    seconds, peak = timing.measure_of_3([program, "/B", "/V", "/N", "names.obj"], work)
    timing.report("ms-long-comments", size, seconds, peak)
    # What the names themselves cost: the same run without comments.
    _, plain = timing.measure_of_3([program, "/B", "/N", "names.obj"], work)
    print(f"ms-long-comments\t{size}\tpeak {peak / 1024:.1f} MiB, without /V {plain / 1024:.1f} MiB",
          file=sys.stderr, flush=True)
PY
