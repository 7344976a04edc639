#!/usr/bin/env bash
# Growth family: exclusion-cpp with prefix patterns.
EXCLUSION_KIND=prefix exec bash "$(dirname "$0")/exclusion-cpp.sh" "$@"
