#!/usr/bin/env bash
# Growth family: the names of ms-nested, decoded by /V /N (the decoder of
# today's Microsoft scheme).
MS_NESTED_FAMILY=ms-nested-today MS_NESTED_RULES=/N exec bash "$(dirname "$0")/ms-nested.sh" "$@"
