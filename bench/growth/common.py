"""What the growth families share: a COFF object of given names, a reference
file of their export lines, and the timed run. A family script calls
`run(family, sizes, make)`, where make(size, work) writes its inputs into
work and returns the file names to pass as sources."""

import os
import random
import struct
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


def write_object_naming(path, strings, offsets, machine=0x8664):
    """One COFF object (x64 unless told) whose string table holds `strings`
    (bytes, each ending in a NUL) and whose public symbols, one a code
    symbol of its one section, name the table at `offsets` (counted from the
    table's size field, as stored: the first string is at 4)."""
    table = b"".join(s + b"\0" for s in strings)
    table = (4 + len(table)).to_bytes(4, "little") + table
    code = b"\xCC" * 16
    header_size = 20 + 40
    symbols_at = header_size + len(code)
    section = struct.pack("<8sIIIIIIHHI", b".text", 0, 0, len(code), header_size, 0, 0, 0, 0,
                          0x60500020)
    header = struct.pack("<HHIIIHH", machine, 1, 0, symbols_at, len(offsets), 0, 0)
    records = b"".join(make_inputs.SYM.pack(struct.pack("<II", 0, at), 0, 1, 0x20, 2, 0)
                       for at in offsets)
    make_inputs.write(path, header + section + code + records + table)


def run_with_peak(family, sizes, make, options):
    """Like run, with the peak memory of each size, for `ordsmt32 /B OPTIONS
    /O out.def SOURCES`."""
    build, work = os.path.abspath(sys.argv[-2]), sys.argv[-1]
    for size in sizes:
        sources = make(size, work)
        command = [os.path.join(build, "ordsmt32"), "/B"] + options + ["/Oout.def"] + sources
        timing.report(family, size, *timing.measure_of_3(command, work))
