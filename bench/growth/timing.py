"""Timing for the growth family scripts: the median of three runs of the
program, each stopped after 20 seconds and held under 2 GB of address space,
so that a family that grows too fast still ends (a stopped run counts as 20
seconds and is said so on standard error), and for the families that watch
memory the runs' peak resident memory."""

import os
import resource
import statistics
import subprocess
import sys
import threading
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


def median_and_peak(args, cwd):
    """Runs `args` as median_of_3 does and gives the median time in seconds
    and the highest peak resident memory of the three runs in MiB (None
    when a run was stopped); a run that fails is said so on standard error."""
    times, peak = [], 0.0
    for _ in range(3):
        start = time.perf_counter()
        child = subprocess.Popen(args, cwd=cwd, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, preexec_fn=_limits)
        timer = threading.Timer(CAP_SECONDS, child.kill)
        timer.start()
        # wait4 gives this child's own usage, not the largest of all children.
        _, status, usage = os.wait4(child.pid, 0)
        timer.cancel()
        seconds = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        if seconds >= CAP_SECONDS:
            print(f"{args}: stopped after {CAP_SECONDS} s", file=sys.stderr)
            return CAP_SECONDS, None
        if child.returncode not in (0, 2):
            print(f"{args}: exit status {child.returncode}", file=sys.stderr)
        times.append(seconds)
        peak = max(peak, usage.ru_maxrss / 1024)
    return statistics.median(times), peak


def report(family, size, seconds):
    print(f"{family}\t{size}\t{seconds:.4f}", flush=True)
