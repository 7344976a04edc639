#!/usr/bin/env bash
# The object of shared-names with an exclusion file whose infix pattern takes
# the one name (/Win64 /X): each view of the string is judged once, not each
# symbol over the whole string (20 s and more at 1 MiB when it was).
here=$(cd "$(dirname "$0")" && pwd)
PYTHONPATH=$here exec python3 - "$@" <<'PY'
import os
import common


def make(size, work):
    name = b"?shared@@YAXXZ" + b"x" * (size // 2)
    common.write_object_naming(os.path.join(work, "shared.obj"), [name], [4] * (size // 36))
    with open(os.path.join(work, "exclude.txt"), "w") as out:
        out.write("*xxxx*\n")
    return ["shared.obj"]


common.run_with_peak("shared-names-excluded", (65536, 262144, 1048576), make, ["/Win64", "/Xexclude.txt"])
PY
