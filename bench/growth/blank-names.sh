#!/usr/bin/env bash
# Names that hold blanks, which earlier versions did not index: each one's
# search ran the plain scan around the whole reference.
here=$(cd "$(dirname "$0")" && pwd)
PYTHONPATH=$here exec python3 - "$@" <<'PY'
import os
import common


def make(size, work):
    names = ["blank name %d of the family" % i for i in range(size)]
    common.write_object(os.path.join(work, "names.obj"), names)
    common.write_reference(os.path.join(work, "ref.def"), names)
    return ["names.obj"]


common.run("blank-names", (1000, 4000, 16000), make)
PY
