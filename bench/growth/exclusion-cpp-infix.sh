#!/usr/bin/env bash
# Growth family: exclusion-cpp with infix patterns.
EXCLUSION_KIND=infix exec bash "$(dirname "$0")/exclusion-cpp.sh" "$@"
