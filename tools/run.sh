#!/usr/bin/env bash
# Builds and starts the program on the current display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh"
exec "${VARNELO_BUILD_DIR:-$root/build}/main/varnelo"
