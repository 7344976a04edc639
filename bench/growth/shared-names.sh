#!/usr/bin/env bash
# An x64 object of S bytes whose S/36 public symbols all name one string of
# S/2 characters (their long names stand at one offset of the string table),
# /Win64: its output is one line. Names that kept a copy each grew with
# symbols times name length (28,000 symbols of a 500 KB name asked 14 GB).
here=$(cd "$(dirname "$0")" && pwd)
PYTHONPATH=$here exec python3 - "$@" <<'PY'
import os
import common


def make(size, work):
    name = b"?shared@@YAXXZ" + b"x" * (size // 2)
    common.write_object_naming(os.path.join(work, "shared.obj"), [name], [4] * (size // 36))
    return ["shared.obj"]


common.run_with_peak("shared-names", (65536, 262144, 1048576), make, ["/Win64"])
PY
