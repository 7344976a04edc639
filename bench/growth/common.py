"""What the growth families share: a COFF object of given names, a reference
file of their export lines, and the timed run. A family script calls
`run(family, sizes, make)`, where make(size, work) writes its inputs into
work and returns the file names to pass as sources."""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import make_inputs  # noqa: E402
import timing  # noqa: E402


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
    return timing.median_of_3(command, work)


def run(family, sizes, make):
    build, work = os.path.abspath(sys.argv[-2]), sys.argv[-1]
    for size in sizes:
        sources = make(size, work)
        timing.report(family, size, median_seconds(build, work, sources))
