#!/usr/bin/env bash
# An x64 object of N public symbols naming the first N suffixes of one name
# of 16 KiB (offsets o, o + 1, o + 2, ...), /Win64: N export lines of 12 to
# 16 KiB. Names that kept a copy each held the output's size twice over.
here=$(cd "$(dirname "$0")" && pwd)
PYTHONPATH=$here exec python3 - "$@" <<'PY'
import os
import common


def make(size, work):
    name = b"s" * 16384
    common.write_object_naming(os.path.join(work, "suffixes.obj"), [name],
                               [4 + i for i in range(size)])
    return ["suffixes.obj"]


common.run_with_peak("suffix-names", (250, 1000, 4000), make, ["/Win64"])
PY
