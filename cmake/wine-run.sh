#!/bin/sh
# Runs a Windows program of the cross build under Wine: wine-run.sh PREFIX
# PROGRAM [ARGUMENTS]. The Wine prefix is PREFIX unless WINEPREFIX is set;
# the first run creates it (once, also when many tests start at the same
# time). The console stays quiet, and no installer of Wine's .NET or HTML
# parts is offered.
set -e
prefix=$1
shift
WINEPREFIX=${WINEPREFIX:-$prefix}
WINEDEBUG=${WINEDEBUG:--all}
WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  flock "$WINEPREFIX.lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1'
fi
exec wine "$@"
