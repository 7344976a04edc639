#!/usr/bin/env python3
"""Differential test of a Microsoft-scheme decoder against llvm-undname.

    compare.py [options] TOOL [PART...]

TOOL reads names one per line on stdin and writes one line per name: the
decoded text, or an empty line when it does not decode the name. The PARTs
default to the corpus of this folder (DEFAULT_PARTS). Each PART is
a corpus file (one name a line, plain or .xz) or a folder of files of one raw
name each (a fuzzing corpus: files with a newline or NUL inside, or blank at
either end, are passed over). Both programs run once over each part (after a
crash or a hang, again on the names after the last one answered, halved
until the name at fault is found).

A name that llvm-undname decodes and TOOL decodes to another text, or not at
all, is a difference; it is a failure unless known-differences.txt lists it,
or TOOL does not decode it and llvm-undname decodes it only by passing over
characters at its end (column "of them trailing", counted in "listed").
Prints the shares per part and the first differences; the status is 1 when a
difference is not listed or TOOL crashed or hung, 0 otherwise.

--as-tool turns llvm-undname into a TOOL: names on stdin, one line each out.
"""
import argparse
import lzma
import os
import re
import shutil
import subprocess
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
TIMEOUT = float(os.environ.get("COMPARE_TIMEOUT", "300"))
DEFAULT_PARTS = ["real-x86", "real-x64", "real-arm64", "generated-grammar", "generated-mutations"]


def find_undname():
    for name in (os.environ.get("LLVM_UNDNAME"), "llvm-undname", "llvm-undname-14"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


def show(text):
    return text.decode("utf-8", "backslashreplace")


def run_once(command, names, parse):
    """Runs COMMAND over NAMES; returns (results, complete): results for
    the first names answered, complete when the program ended well."""
    data = b"".join(name + b"\n" for name in names)
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)

    def feed():
        try:
            process.stdin.write(data)
            process.stdin.close()
        except (BrokenPipeError, OSError):
            pass

    feeder = threading.Thread(target=feed)
    feeder.start()
    timer = threading.Timer(TIMEOUT, process.kill)
    timer.start()
    out = process.stdout.read()
    process.wait()
    timer.cancel()
    feeder.join()
    results = parse(out, names)
    return results, process.returncode in (0, 1) and len(results) == len(names)


def run_all(command, names, parse, faults):
    """Results for every name; a name on which the program crashed or hung
    gets None and is added to FAULTS."""
    results, complete = run_once(command, names, parse)
    if complete:
        return results
    rest = names[len(results):]
    if len(rest) == 1:
        faults.append(rest[0])
        return results + [None]
    half = len(rest) // 2
    return (results + run_all(command, rest[:half], parse, faults)
            + run_all(command, rest[half:], parse, faults))


def parse_undname(out, names):
    """llvm-undname echoes each name (trimmed) on a line, then the decoded
    text on the next line, then an empty line; when it does not decode a
    name, the empty line follows the echo at once."""
    lines = out.split(b"\n")
    results = []
    at = 0
    for index, name in enumerate(names):
        if at >= len(lines) or lines[at] != name:
            break
        following = names[index + 1] if index + 1 < len(names) else None
        end = at + 1
        # The text ends at an empty line that comes before the next echo.
        while end + 1 < len(lines) and not (lines[end] == b"" and (
                lines[end + 1] == following or (following is None and lines[end + 1] == b""))):
            end += 1
        if end + 1 >= len(lines):
            break
        results.append(b"\n".join(lines[at + 1:end]))
        at = end + 1
    return results


def with_trailing(undname, names):
    """The NAMES that llvm-undname decodes only by passing over characters
    at their end (which it does without a word): one run with
    --warn-trailing, each name followed by a name whose tail marks the
    place in the warnings."""
    if not names:
        return set()
    data = b"".join(b"%s\n?x@@3HA~mark~%d\n" % (name, i) for i, name in enumerate(names))
    try:
        warnings = subprocess.run([undname, "--warn-trailing"], input=data, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, timeout=TIMEOUT).stderr
    except subprocess.TimeoutExpired:
        return set()
    found, pending, at = set(), False, 0
    for line in warnings.split(b"\n"):
        if line == b"warning: trailing characters: ~mark~%d" % at:
            if pending:
                found.add(names[at])
            pending, at = False, at + 1
        elif line.startswith(b"warning: trailing characters: "):
            pending = True
    return found


def parse_lines(out, names):
    lines = out.split(b"\n")
    complete = len(lines) - 1  # the last piece has no newline yet
    return [line.rstrip(b"\r") for line in lines[:min(complete, len(names))]]


def read_part(path):
    """The names of a corpus part and the count passed over."""
    if os.path.isdir(path):
        names, skipped = [], 0
        for entry in sorted(os.listdir(path)):
            full = os.path.join(path, entry)
            if not os.path.isfile(full):
                continue
            with open(full, "rb") as f:
                name = f.read()
            if not name or b"\n" in name or b"\0" in name or name != name.strip():
                skipped += 1
            else:
                names.append(name)
        return names, skipped
    opener = lzma.open if path.endswith(".xz") else open
    with opener(path, "rb") as f:
        names = [line.strip() for line in f.read().split(b"\n")]
    return [name for name in names if name], 0


class Known:
    """known-differences.txt, one entry a line, fields parted by tabs:

      NAME            REASON   the name (exact);
      re:REGEX        REASON   every name that REGEX matches as a whole;
      sub:REGEX  NEW  REASON   wherever llvm-undname's text has REGEX, it is
                               taken as NEW (a re.sub template; =signed32:
                               a 32-bit number written unsigned, taken as
                               signed; or =scope: "?" and hexadecimal digits
                               of the scheme ("A" to "P"), taken as the
                               numbered scope `N'); the
                               difference is listed when TOOL's text is the
                               text so mended.

    '#' starts a comment line."""

    def __init__(self, paths):
        self.names, self.patterns, self.mends = set(), [], []
        for path in paths:
            if os.path.exists(path):
                self.read(path)

    def read(self, path):
        with open(path, "rb") as f:
            for number, line in enumerate(f.read().split(b"\n"), 1):
                if not line.strip() or line.startswith(b"#"):
                    continue
                fields = line.split(b"\t")
                wanted = 3 if fields[0].startswith(b"sub:") else 2
                if len(fields) != wanted or not fields[-1].strip():
                    sys.exit(f"{path}:{number}: an entry is NAME, re:REGEX or sub:REGEX and NEW, "
                             "then the reason, parted by tabs")
                if fields[0].startswith(b"sub:"):
                    self.mends.append((re.compile(fields[0][4:]), fields[1]))
                elif fields[0].startswith(b"re:"):
                    self.patterns.append(re.compile(fields[0][3:]))
                else:
                    self.names.add(fields[0])

    @staticmethod
    def signed32(match):
        value = int(match.group(0))
        return str(value - (1 << 32) if value >= 1 << 31 else value).encode()

    @staticmethod
    def scope(match):
        value = 0
        for digit in match.group(0)[1:]:
            value = value * 16 + digit - ord("A")
        return b"`%d'" % value

    def mended(self, text):
        functions = {b"=signed32": self.signed32, b"=scope": self.scope}
        for pattern, new in self.mends:
            text = pattern.sub(functions.get(new, new), text)
        return text

    def listed(self, name, theirs, mine):
        if name in self.names or any(p.fullmatch(name) for p in self.patterns):
            return True
        return bool(self.mends) and mine is not None and self.mended(theirs) == mine


def as_tool(undname):
    names = [line.rstrip(b"\r") for line in sys.stdin.buffer.read().split(b"\n")]
    if names and names[-1] == b"":
        names.pop()
    # llvm-undname passes over blank lines and trims the others.
    asked = [name.strip() for name in names if name.strip()]
    results = iter(run_all([undname], asked, parse_undname, []))
    out = sys.stdout.buffer
    for name in names:
        text = next(results) if name.strip() else None
        out.write((text or b"").replace(b"\n", b" ") + b"\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--as-tool", action="store_true")
    parser.add_argument("--known", action="append", metavar="FILE",
                        help="lists of differences that do not fail (default: "
                        "known-differences.txt; give it again beside another list)")
    parser.add_argument("--unlisted", metavar="FILE",
                        help="writes the names of the unlisted differences, in the lists' form")
    parser.add_argument("--show", type=int, default=50, help="differences shown (50)")
    parser.add_argument("--all-differences", metavar="FILE",
                        help="write every difference there: name, llvm-undname's text, TOOL's, tab-separated")
    parser.add_argument("tool", nargs="?")
    parser.add_argument("parts", nargs="*")
    args = parser.parse_args()

    undname = find_undname()
    if undname is None:
        print("llvm-undname not found (LLVM_UNDNAME names it)", file=sys.stderr)
        sys.exit(1 if os.environ.get("ORDSMITH_REQUIRE_TOOLS") else 77)
    if args.as_tool:
        as_tool(undname)
        return
    if not args.tool:
        parser.error("TOOL is needed")
    if not (os.path.isfile(args.tool) and os.access(args.tool, os.X_OK)):
        sys.exit(f"TOOL {args.tool} is not a program")
    parts = args.parts or [os.path.join(HERE, part + ".txt.xz") for part in DEFAULT_PARTS]

    known = Known(args.known or [os.path.join(HERE, "known-differences.txt")])
    unlisted_out = open(args.unlisted, "wb") if args.unlisted else None
    tool = [args.tool]
    rows, shown, unlisted_total = [], [], 0
    everything = open(args.all_differences, "wb") if args.all_differences else None
    for part in parts:
        names, skipped = read_part(part)
        faults_ref, faults_tool = [], []
        reference = run_all([undname], names, parse_undname, faults_ref)
        ours = run_all(tool, names, parse_lines, faults_tool)
        decoded = equal = tool_decoded = listed = unlisted = extra = 0
        # A name that llvm-undname decodes only in part is no name: TOOL
        # need not decode it.
        trailing = with_trailing(undname, [name for name, theirs, mine in zip(names, reference, ours)
                                           if theirs and not mine])
        for name, theirs, mine in zip(names, reference, ours):
            if mine:
                tool_decoded += 1
            if not theirs:
                if mine:
                    extra += 1
                continue
            decoded += 1
            if theirs == mine:
                equal += 1
                continue
            if everything:
                everything.write(b"\t".join((name, theirs, mine or b"")) + b"\n")
            if name in trailing or known.listed(name, theirs, mine):
                listed += 1
                continue
            unlisted += 1
            if unlisted_out:
                unlisted_out.write(name + b"\tgives " + (mine or b"no text") + b"\n")
            if len(shown) < args.show:
                shown.append((os.path.basename(part), name, theirs, mine))
        unlisted_total += unlisted
        rows.append((os.path.basename(part.rstrip("/")), len(names), skipped, decoded, tool_decoded,
                     equal, listed, unlisted, extra, len(faults_ref), len(faults_tool), len(trailing)))
        for fault in faults_tool:
            print(f"TOOL crashed or hung on: {show(fault)}")
        for fault in faults_ref:
            print(f"llvm-undname crashed or hung on: {show(fault)}")

    def share(count, total):
        return f"{count} ({100.0 * count / total:.2f}%)" if total else f"{count}"

    header = ("part", "names", "passed over", "llvm-undname decodes", "TOOL decodes",
              "equal (of llvm-undname's)", "listed", "of them trailing", "unlisted",
              "only TOOL decodes")
    table = [header]
    for (part, count, skipped, decoded, tool_decoded, equal, listed, unlisted, extra,
         _, _, trailing) in rows:
        table.append((part, str(count), str(skipped), share(decoded, count),
                      share(tool_decoded, count), share(equal, decoded), str(listed),
                      str(trailing), str(unlisted), str(extra)))
    widths = [max(len(row[i]) for row in table) for i in range(len(header))]
    for row in table:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
    if shown:
        print(f"\nFirst {len(shown)} of {unlisted_total} unlisted differences:")
        for part, name, theirs, mine in shown:
            print(f"[{part}] {show(name)}\n  llvm-undname: {show(theirs)}\n  TOOL:         "
                  f"{show(mine) if mine else '(not decoded)'}")
    print(f"\n{sum(r[5] for r in rows)} equal, {unlisted_total} unlisted differences")
    tool_faults = sum(r[10] for r in rows)
    if tool_faults:
        print(f"TOOL crashed or hung on {tool_faults} names")
    sys.exit(1 if unlisted_total or tool_faults else 0)


if __name__ == "__main__":
    main()
