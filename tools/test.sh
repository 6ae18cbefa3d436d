#!/usr/bin/env bash
# Builds and runs every test. GUI tests run on a private Xvfb display with a window
# manager (tools/with_display.sh), both started for the run and stopped after it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VARNELO_BUILD_DIR:-$root/build}
"$root/tools/setup.sh"
"$root/tools/build.sh"
# Sanitizer builds of the tests that need no display; the normal suite runs last.
"$root/tools/sanitizer_tests.sh"
# The portable core cross-built for Windows, its unit tests under Wine.
"$root/tools/cross_tests.sh"

cd "$build"
exec "$root/tools/with_display.sh" ctest --output-on-failure --timeout 300 "$@"
