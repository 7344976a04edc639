#!/usr/bin/env bash
# Tests compare.sh itself: with llvm-undname as TOOL every name is equal;
# a TOOL that gets some names wrong, or crashes on one, fails; a known
# difference passes. Exits 77 (skip) like compare.sh when llvm-undname is
# missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
status=0
expect() { # WANTED-STATUS WHAT COMMAND...
  local wanted="$1" what="$2" got=0
  shift 2
  "$@" >"$tmp/out" 2>&1 || got=$?
  if [ "$got" = 77 ]; then cat "$tmp/out"; exit 77; fi
  if [ "$got" = "$wanted" ]; then
    echo "ok: $what"
  else
    echo "FAILED: $what (status $got, not $wanted)"; cat "$tmp/out"; status=1
  fi
}
xz -dc "$here/real-x64.txt.xz" >"$tmp/all.txt"
head -2000 "$tmp/all.txt" >"$tmp/part.txt"
printf '?x@@3HAjunk\n?f@@YAXP6KXXZ@Z\n' >>"$tmp/part.txt"

expect 0 "llvm-undname equals itself on the whole corpus" "$here/compare.sh" "$here/undname-lines.sh"

# A TOOL that says nothing on every tenth name, and rejects trailing junk.
cat >"$tmp/holes" <<EOF2
#!/usr/bin/env bash
"$here/undname-lines.sh" | awk 'NR % 10 == 0 || /junk/ { print ""; next } { print }'
EOF2
chmod +x "$tmp/holes"
expect 1 "names left out are failures" "$here/compare.sh" "$tmp/holes" "$tmp/part.txt"
grep -q '^First 50 of 200 unlisted' "$tmp/out" || { echo "FAILED: 200 differences, 50 shown"; cat "$tmp/out"; status=1; }

# A TOOL that writes "(*)" where llvm-undname writes "( *)": listed.
cat >"$tmp/mended" <<EOF2
#!/usr/bin/env bash
"$here/undname-lines.sh" | sed 's/( \*)/(*)/'
EOF2
chmod +x "$tmp/mended"
expect 0 "a known difference passes" "$here/compare.sh" "$tmp/mended" "$tmp/part.txt"

# A TOOL that crashes on one name.
victim="$(sed -n 100p "$tmp/part.txt")"
cat >"$tmp/crash" <<EOF2
#!/usr/bin/env python3
import os, sys
for line in sys.stdin:
    if line.strip() == "$victim":
        os.abort()
    print(line.strip())
EOF2
chmod +x "$tmp/crash"
expect 1 "a crash is a failure" "$here/compare.sh" "$tmp/crash" "$tmp/part.txt"
grep -qF "TOOL crashed or hung on: $victim" "$tmp/out" || { echo "FAILED: the name of the crash"; cat "$tmp/out"; status=1; }
exit $status
