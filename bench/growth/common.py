"""What the growth families share: a COFF object of given names, a reference
file of their export lines, and the timed run. A family script calls
`run(family, sizes, make)`, where make(size, work) writes its inputs into
work and returns the file names to pass as sources."""

import os
import random
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import make_inputs  # noqa: E402

RUNS = 3


def write_object(path, names, seed=1):
    """One COFF object whose public names are `names` (str, latin-1)."""
    make_inputs.write(path, make_inputs.coff_object(names, random.Random(seed), 0))


def write_reference(path, names, seed=2):
    """The program's output for `names`, its lines shuffled, so that the
    search cannot take them in order."""
    lines = ["%s @%d NONAME" % (name, i + 2) for i, name in enumerate(names)]
    random.Random(seed).shuffle(lines)
    make_inputs.write(path, make_inputs.reference("growth.obj", lines, "GROWTH"))


def median_seconds(build, work, sources):
    """The median time of `ordsmt32 /B /R ref.def /O out.def SOURCES`."""
    command = [os.path.join(build, "ordsmt32"), "/B", "/Rref.def", "/Oout.def"] + sources
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        subprocess.run(command, cwd=work, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def run(family, sizes, make):
    build, work = os.path.abspath(sys.argv[-2]), sys.argv[-1]
    for size in sizes:
        sources = make(size, work)
        print("%s\t%d\t%.4f" % (family, size, median_seconds(build, work, sources)), flush=True)
