"""Timing for the growth family scripts: the median of three runs of the
program, each stopped after 20 seconds and held under 2 GB of address space,
so that a family that grows too fast still ends (a stopped run counts as 20
seconds and is said so on standard error). measure_of_3 gives the peak
resident memory of the runs too."""

import os
import resource
import signal
import statistics
import subprocess
import sys
import tempfile
import time

CAP_SECONDS = 20
CAP_BYTES = 2 << 30
GNU_TIME = "/usr/bin/time"


def _limits():
    resource.setrlimit(resource.RLIMIT_AS, (CAP_BYTES, CAP_BYTES))


def _run_once(args, cwd):
    """Seconds and peak resident KiB of one run (0 without GNU time); None
    when it was stopped. The run's own rusage would count the resident pages
    of this script, which it forks from; GNU time forks from a small process."""
    with tempfile.NamedTemporaryFile("r") as peak:
        timed = [GNU_TIME, "-q", "-f", "%M", "-o", peak.name] if os.path.exists(GNU_TIME) else []
        start = time.perf_counter()
        with subprocess.Popen(timed + args, cwd=cwd, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, preexec_fn=_limits,
                              start_new_session=True) as process:
            try:
                process.wait(timeout=CAP_SECONDS)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                return None
        seconds = time.perf_counter() - start
        lines = peak.read().split()
        return seconds, int(lines[-1]) if lines else 0


def measure_of_3(args, cwd):
    """Runs `args` (names relative to `cwd`: a name that begins with "/" is
    an option) three times and gives the median time in seconds and the
    largest peak resident memory in KiB."""
    runs = []
    for _ in range(3):
        run = _run_once(args, cwd)
        if run is None:
            print(f"{args}: stopped after {CAP_SECONDS} s", file=sys.stderr)
            return CAP_SECONDS, 0
        runs.append(run)
    return statistics.median(r[0] for r in runs), max(r[1] for r in runs)


def median_of_3(args, cwd):
    """The median time of three runs, as measure_of_3 gives it."""
    return measure_of_3(args, cwd)[0]


def report(family, size, seconds, kib=None):
    """One line for growth.sh: the size, the seconds and, when measured, the
    peak resident KiB."""
    memory = "" if kib is None else f"\t{kib}"
    print(f"{family}\t{size}\t{seconds:.4f}{memory}", flush=True)
