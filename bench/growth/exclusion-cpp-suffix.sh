#!/usr/bin/env bash
# Growth family: exclusion-cpp with suffix patterns.
EXCLUSION_KIND=suffix exec bash "$(dirname "$0")/exclusion-cpp.sh" "$@"
