#!/usr/bin/env bash
# Runs every benchmark: the whole-program ones on a private display, then the picture
# decoders, then the picture bombs on a real picture box. Arguments go to
# system_bench.py (--startup-runs, --lookups, --only ...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VARNELO_BUILD_DIR:-$root/build}
"$root/tools/setup.sh"
"$root/tools/build.sh"
"$root/tools/with_display.sh" python3 "$root/bench/system_bench.py" "$build" \
  "$root/resources/images" "$@"
echo
echo "# Picture decoders"
"$build/bench/decode_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
echo
echo "# Picture bombs on a real picture box"
"$root/tools/with_display.sh" "$build/bench/picture_bomb_memory"
echo
echo "# The main loop while a lookup waits on a stalled reply"
"$root/tools/with_display.sh" "$build/bench/stall_bench"
