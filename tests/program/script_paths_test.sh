#!/usr/bin/env bash
# The scripts that start the built program (the README's run command, the soak test,
# the screenshots and the benchmarks) name the path the build really produces.
# Usage: script_paths_test.sh <source root> <build dir> <program as built>
set -uo pipefail
root=$1 build=$2 program=$3
expected=${program#"$build"/}
failures=0
for script in tools/run.sh tools/soak.sh tools/screenshots.sh bench/system_bench.py; do
  # $build/x/varnelo, ${...build}/x/varnelo, build/x/varnelo, os.path.join(build, "x", "varnelo")
  named=$( (grep -oE 'build\}?/[a-z_]+/varnelo\b' "$root/$script" | sed -E 's#^build\}?/##'
    grep -oE 'join\(build, "[a-z_]+", "varnelo"\)' "$root/$script" |
      sed -E 's#^join\(build, "([a-z_]+)", "varnelo"\)#\1/varnelo#') | sort -u)
  if [ -z "$named" ]; then
    echo "FAIL: $script names no program path"; failures=$((failures + 1)); continue
  fi
  for path in $named; do
    if [ "$path" != "$expected" ]; then
      echo "FAIL: $script starts $path, the build makes $expected"; failures=$((failures + 1))
    fi
  done
done
[ -x "$program" ] || { echo "FAIL: $program is not built"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "every script starts $expected"
exit "$failures"
