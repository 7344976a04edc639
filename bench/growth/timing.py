"""Timing for the growth family scripts: the median of three runs of the
program, each stopped after 20 seconds and held under 2 GB of address space,
so that a family that grows too fast still ends (a stopped run counts as 20
seconds and is said so on standard error). A family that watches memory
too takes the peak resident memory of one more run, under GNU time."""

import resource
import statistics
import subprocess
import sys
import tempfile
import time

CAP_SECONDS = 20
CAP_BYTES = 2 << 30


def _limits():
    resource.setrlimit(resource.RLIMIT_AS, (CAP_BYTES, CAP_BYTES))


def _run_once(args, cwd):
    start = time.perf_counter()
    try:
        subprocess.run(args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       preexec_fn=_limits, timeout=CAP_SECONDS)
    except subprocess.TimeoutExpired:
        return None
    return time.perf_counter() - start


def median_of_3(args, cwd):
    """Runs `args` (names relative to `cwd`: a name that begins with "/" is
    an option) three times and gives the median time in seconds."""
    times = []
    for _ in range(3):
        seconds = _run_once(args, cwd)
        if seconds is None:
            print(f"{args}: stopped after {CAP_SECONDS} s", file=sys.stderr)
            return CAP_SECONDS
        times.append(seconds)
    return statistics.median(times)


def peak_kib(args, cwd):
    """The peak resident memory in KiB of one run of `args`, as
    `/usr/bin/time -f %M` gives it (measured from a small process of its own:
    a child of this one would start with Python's pages counted). A run that
    a signal ended is said so on standard error."""
    with tempfile.NamedTemporaryFile("r") as measured:
        try:
            subprocess.run(["/usr/bin/time", "-f", "%M", "-o", measured.name] + args, cwd=cwd,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           preexec_fn=_limits, timeout=CAP_SECONDS)
        except subprocess.TimeoutExpired:
            print(f"{args}: stopped after {CAP_SECONDS} s", file=sys.stderr)
        lines = measured.read().splitlines()
    for line in lines[:-1]:
        print(f"{args}: {line}", file=sys.stderr)
    return int(lines[-1]) if lines else 0


def median_with_peak(args, cwd):
    """The median time of three runs of `args` and the peak memory of a
    fourth."""
    return median_of_3(args, cwd), peak_kib(args, cwd)


def report(family, size, seconds, peak=None):
    """One line for bench/growth.sh, with the peak memory in KiB as a fourth
    field when the family watches memory."""
    memory = "" if peak is None else f"\t{peak}"
    print(f"{family}\t{size}\t{seconds:.4f}{memory}", flush=True)
