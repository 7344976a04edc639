#!/usr/bin/env bash
# Growth family: exclusion-cpp with exact names, prefixes, suffixes and
# infixes in turn.
EXCLUSION_KIND=mixed exec bash "$(dirname "$0")/exclusion-cpp.sh" "$@"
