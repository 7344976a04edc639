#!/usr/bin/env bash
# A reference of one line without a blank, of the size given in bytes, and
# a few names, none of which it holds.
here=$(cd "$(dirname "$0")" && pwd)
PYTHONPATH=$here exec python3 - "$@" <<'PY'
import os
import common


def make(size, work):
    names = ["_name%d" % i for i in range(8)]
    common.write_object(os.path.join(work, "names.obj"), names)
    with open(os.path.join(work, "ref.def"), "wb") as f:
        block = b"x" * (1 << 20)
        for _ in range(size >> 20):
            f.write(block)
        f.write(b"\n")
    return ["names.obj"]


common.run("long-line", (8 << 20, 32 << 20, 128 << 20), make)
PY
