#!/usr/bin/env bash
# Differential test of a Microsoft-scheme decoder against llvm-undname over
# the corpus of this folder.
#
#   tests/data/ms-corpus/compare.sh TOOL [PART...]
#
# TOOL reads names one per line on stdin and writes one line per name (the
# decoded text, or an empty line when it does not decode). The PARTs default
# to the real names of each target and the generated ones. Every name that
# llvm-undname decodes must come out of TOOL as the same text unless
# known-differences.txt lists it. Prints the shares per part and the first
# differences; exits 1 on an unlisted difference, 77 (skip) when llvm-undname
# is missing unless ORDSMITH_REQUIRE_TOOLS is set (then 1). LLVM_UNDNAME
# names llvm-undname when it is not on PATH; compare.py --help tells the
# options (--all-differences FILE, --show N).
set -euo pipefail
exec python3 "$(dirname "$0")/compare.py" "$@"
