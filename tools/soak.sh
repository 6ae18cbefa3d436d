#!/usr/bin/env bash
# Soak test: installs what is missing, builds, then runs many lookups in a row on the
# built program on a private display (tests/soak/soak_test.py). About 14 minutes at the
# default count on two cores; nothing else should load the machine meanwhile, as the
# timings and memory figures it prints would suffer.
#   tools/soak.sh [lookups, default 1000]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VARNELO_BUILD_DIR:-$root/build}
lookups=${1:-1000}
"$root/tools/setup.sh"
flock /tmp/varnelo-build.lock "$root/tools/build.sh"
exec "$root/tools/with_display.sh" /usr/bin/python3 "$root/tests/soak/soak_test.py" \
  "$build/main/varnelo" "$root/resources" "$lookups"
