#!/usr/bin/env bash
# Growth family: Microsoft-scheme names whose template argument is a pointer
# to function returning the next template, nested ("?f@@YAXV" T "@@Z", T =
# "$A@TH@" wrapped as "$A@TP6AV" T "@XZ@"), decoded by /V. A decoder that
# reads every return type anew reads each level twice for each reading of
# the one above: twice the time for every level, which these sizes show.
#
#   bench/growth/ms-nested.sh BUILD WORK
#
# Size: the characters of each name, 1, 4 and 10 levels deep (deeper names
# would not end with such a decoder), padded to the size by the function
# name; the COFF object holds MS_NESTED_NAMES of them (default 16000),
# distinct by the three letters their function names begin with.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$2
count=${MS_NESTED_NAMES:-16000}
# ms-nested-today.sh sets these: the same names decoded under /N.
family=${MS_NESTED_FAMILY:-ms-nested}
rules=${MS_NESTED_RULES:-}

# Writes one i386 COFF object with a .text section and `count` public names
# of `size` characters, `depth` levels deep.
make_object() {
  python3 - "$1" "$2" "$count" "$3" <<'PY'
import struct, sys
size, depth, count, path = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
inner = "$A@TH@"
for _ in range(depth):
    inner = "$A@TP6AV" + inner + "@XZ@"
rest = "@@YAXV" + inner + "@@Z"
strtab = bytearray(4)
symbols = bytearray()
letters = "abcdefghijklmnopqrstuvwyzABCDEFGHIJKLMNOPQRSTUVWXYZ"  # no "x", the padding
assert count <= len(letters) ** 3
for i in range(count):
    first = letters[i // len(letters) ** 2] + letters[i // len(letters) % len(letters)]
    function = (first + letters[i % len(letters)]).ljust(size - 1 - len(rest), "x")
    name = ("?" + function + rest).encode()
    assert len(name) == size
    symbols += struct.pack("<IIIhHBB", 0, len(strtab), 0, 1, 0x20, 2, 0)
    strtab += name + b"\0"
struct.pack_into("<I", strtab, 0, len(strtab))
text = b"\xC3" * 16
header = struct.pack("<HHIIIHH", 0x014C, 1, 0, 20 + 40 + len(text), count, 0, 0)
section = struct.pack("<8sIIIIIIHHI", b".text", 0, 0, len(text), 60, 0, 0, 0, 0, 0x60500020)
with open(path, "wb") as out:
    out.write(header + section + text + symbols + strtab)
PY
}

# The median of three runs of `ordsmt32 /B /V OBJECT`, in seconds. The runs
# start in WORK with the object's relative name: a word that begins with "/"
# is an option to the program. Names over 127 characters are reported on
# the standard error, which goes with the output.
time_run() {
  (cd "$work" && python3 - "$build/ordsmt32" "$1" $rules <<'PY'
import subprocess, sys, time
times = []
for _ in range(3):
    start = time.perf_counter()
    subprocess.run([sys.argv[1], "/B", "/V", *sys.argv[3:], sys.argv[2]], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    times.append(time.perf_counter() - start)
print(f"{sorted(times)[1]:.6f}")
PY
  )
}

# Sizes and depths, four times apart (a COFF name is read whole, however
# long).
for step in "31 1" "124 4" "496 10"; do
  read -r size depth <<<"$step"
  object=nested-$size.obj
  make_object "$size" "$depth" "$work/$object"
  seconds=$(time_run "$object")
  printf '%s\t%s\t%s\n' "$family" "$size" "$seconds"
done
