#!/usr/bin/env bash
# Names chosen so that the key table's hash of earlier versions, a fixed and
# invertible one, puts them all in one slot of one part: filling the table
# and every lookup then cost the whole run of them. Each name is 16 bytes,
# a counter and 8 bytes found by running that hash backwards from a value
# whose low 32 and top 8 bits are 0.
here=$(cd "$(dirname "$0")" && pwd)
PYTHONPATH=$here exec python3 - "$@" <<'PY'
import os, random
import common

MASK = (1 << 64) - 1
M = 0xFF51AFD7ED558CCD
C = 0xC4CEB9FE1A85EC53
M_INV = pow(M, -1, 1 << 64)
C_INV = pow(C, -1, 1 << 64)
# Bytes a name may hold in a reference line and an object's string table.
BAD = set(b"\0\t\n\v\f\r ;@\"")


def unshift(x, s):
    y = x
    for _ in range(64 // s + 1):
        y = x ^ (y >> s)
    return y


def state_after_chunk(h, chunk):
    h = ((h ^ chunk) * M) & MASK
    return h ^ (h >> 29)


def colliding_name(i, rng):
    first = b"c%07d" % i
    h1 = state_after_chunk(0x9E3779B97F4A7C15 ^ 16, int.from_bytes(first, "little"))
    while True:
        target = rng.getrandbits(24) << 32
        x = unshift(target, 33)
        x = unshift((x * C_INV) & MASK, 33)
        second = ((unshift(x, 29) * M_INV) & MASK) ^ h1
        tail = second.to_bytes(8, "little")
        if not BAD.intersection(tail):
            return (first + tail).decode("latin-1")


def make(size, work):
    rng = random.Random(size)
    names = [colliding_name(i, rng) for i in range(size)]
    common.write_object(os.path.join(work, "names.obj"), names)
    common.write_reference(os.path.join(work, "ref.def"), names)
    return ["names.obj"]


common.run("key-collisions", (8000, 32000, 128000), make)
PY
