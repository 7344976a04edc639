#!/usr/bin/env bash
# llvm-undname as a TOOL of compare.sh: names on stdin, one line each out
# (the decoded text, or an empty line). compare.sh with this TOOL must find
# every name equal: that tests the comparison itself.
exec python3 "$(dirname "$0")/compare.py" --as-tool
