#!/usr/bin/env bash
# Runs a Windows program under Wine for the cross-built tests (the toolchain's emulator).
# Its output goes through a file: Wine's own background processes, which the first
# program of a Wine server starts, inherit the program's descriptors and outlive it,
# so a pipe handed to them would stay open and keep ctest waiting for its end.
set -uo pipefail
output=$(mktemp)
wine "$@" >"$output" 2>&1 </dev/null
status=$?
cat "$output"
rm -f "$output"
exit "$status"
