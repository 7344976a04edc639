#!/usr/bin/env python3
"""Prints the medians, peak memory and figures of one bench/run.sh run.

    bench/summarize.py DIR

Reads DIR/results/{times.json,memory.txt,outputs.txt} and DIR/stats.json;
writes the same text to DIR/results/summary.md.
"""

import json
import os
import sys

MIB = 1024 * 1024


def main():
    root = sys.argv[1]
    res = os.path.join(root, "results")
    with open(os.path.join(res, "times.json")) as f:
        times = {r["command"]: r for r in json.load(f)["results"]}
    memory = {}
    with open(os.path.join(res, "memory.txt")) as f:
        for line in f:
            name, kib = line.split()
            memory[name] = int(kib) * 1024
    with open(os.path.join(root, "stats.json")) as f:
        stats = json.load(f)
    with open(os.path.join(res, "outputs.txt")) as f:
        outputs = f.read().strip()

    med = {n: r["median"] for n, r in times.items()}
    lines = ["| benchmark | median | min | max | peak memory |", "|---|---:|---:|---:|---:|"]
    for n, r in times.items():
        lines.append("| %s | %.1f ms | %.1f ms | %.1f ms | %.1f MiB |" % (
            n, 1000 * r["median"], 1000 * r["min"], 1000 * r["max"], memory.get(n, 0) / MIB))
    lines.append("")

    checks = []

    def ratio(label, a, b, limit):
        if a not in med or b not in med:
            return
        value = med[a] / med[b]
        checks.append((label, "%.3f" % value, "<= %g" % limit, "met" if value <= limit else "MISSED"))

    ratio("1. plain / llvm-nm", "plain", "llvm-nm", 0.2)
    ratio("1. plain / cat", "plain", "cat", 5)
    ratio("2. /V / llvm-undname", "verbose", "llvm-undname", 0.25)
    ratio("2. /V / plain", "verbose", "plain", 3)
    ratio("2. /V /N / llvm-undname", "verbose-today", "llvm-undname", 0.2)
    ratio("2. /V /N / /V", "verbose-today", "verbose", 1.5)
    ratio("   /V /N / /N (what the comments add)", "verbose-today", "today", 1e9)
    ratio("3. /M reversed / /M in order", "maintain-reversed", "maintain-inorder", 1.5)
    ratio("3. /M shuffled / /M in order", "maintain-shuffled", "maintain-inorder", 1.5)
    ratio("3. /M in order / plain", "maintain-inorder", "plain", 1.5)
    ratio("   /M edited / /M in order (no target)", "maintain-edited", "maintain-inorder", 1e9)
    ratio("   /N /M in order / /M in order (no target)", "today-maintain-inorder", "maintain-inorder", 1e9)
    ratio("   /N /M shuffled / /M shuffled (no target)", "today-maintain-shuffled", "maintain-shuffled", 1e9)
    if "plain" in memory:
        limit = 3 * stats["name_bytes"] + 16 * MIB
        checks.append(("4. peak memory of plain", "%.1f MiB" % (memory["plain"] / MIB),
                       "<= %.1f MiB" % (limit / MIB), "met" if memory["plain"] <= limit else "MISSED"))
    if "fat-lib" in memory and "share-lib" in memory:
        grow = memory["fat-lib"] / memory["share-lib"]
        checks.append(("4. peak fat.lib / share.lib (6x the bytes, same names)", "%.2f" % grow,
                       "<= 1.1", "met" if grow <= 1.1 else "MISSED"))
    ratio("5. loose objects / library", "loose", "plain", 1.5)

    def floor_ratio(label, run, cat, cp, limit):
        if run not in med or cat not in med or cp not in med:
            return
        value = med[run] / (med[cat] + med[cp])
        checks.append((label, "%.3f" % value, "<= %g" % limit, "met" if value <= limit else "MISSED"))

    floor_ratio("8. plain / (cat + cp of its output)", "plain", "cat", "cp", 1.5)
    floor_ratio("8. /N / (cat + cp)", "today", "cat", "cp", 1.5)
    floor_ratio("8. /Win64 / (cat + cp of the x64 library and output)", "win64", "cat64", "cp64", 1.5)
    ratio("8. /V / plain", "verbose", "plain", 1.3)
    if "plain" in memory:
        checks.append(("8. peak memory of plain", "%.1f MiB" % (memory["plain"] / MIB), "<= 40.7 MiB",
                       "met" if memory["plain"] <= 40.7 * MIB else "MISSED"))
    checks.append(("6. outputs against the reference build", outputs, "byte-identical",
                   "met" if outputs.startswith("identical") else "MISSED"))
    ratio("7. /Win64 (x64 library) / /Win32 (i386 library)", "win64", "win32", 1.1)
    ratio("   /Win32 /N / /Win32 (no target)", "win32-n", "win32", 1e9)
    ratio("   share: ours / dlltool", "share", "dlltool-share", 1e9)
    ratio("   share: ours / cmake -E __create_def", "share", "create_def-share", 1e9)
    ratio("   OMF library / COFF library", "omf", "plain", 1e9)

    lines += ["| figure | reached | target | |", "|---|---:|---:|---|"]
    for label, value, target, verdict in checks:
        if target == "<= 1e+09":
            target, verdict = "-", ""
        lines.append("| %s | %s | %s | %s |" % (label, value, target, verdict))
    lines.append("")
    lines.append("inputs: %d objects, %d public names (%d Microsoft-scheme, %d longer than 127), "
                 "%.1f MiB of names; cores: %d" % (
                     stats["objects"], stats["names"], stats["ms_names"], stats["long_names"],
                     stats["name_bytes"] / MIB, os.cpu_count()))
    text = "\n".join(lines) + "\n"
    with open(os.path.join(res, "summary.md"), "w") as f:
        f.write(text)
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
