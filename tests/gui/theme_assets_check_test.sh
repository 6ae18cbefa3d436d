#!/usr/bin/env bash
# A GUI test program fails with a clear message, before any of its tests, where the
# toolkit's theme pictures cannot be loaded, and passes without a pixbuf warning where
# they can. Missing pieces are imitated for the program alone: an empty pixbuf loader
# list (no SVG loader) and data folders without the MIME database.
# Usage: theme_assets_check_test.sh <GUI test program>
set -uo pipefail
program=$1
if [ -z "${DISPLAY:-}" ] || [ "${VARNELO_TEST_DISPLAY:-}" != "$DISPLAY" ]; then
  echo "needs a display of its own: run it under tools/with_display.sh"; exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
: >"$scratch/no-loaders.cache"
mkdir "$scratch/no-data"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# case, expected exit (pass|fail), words the output must hold, one variable to set.
while IFS='|' read -r name expect words setting; do
  output=$(env ${setting:+"$setting"} "$program" 2>&1)
  status=$?
  if [ "$expect" = pass ]; then
    [ "$status" -eq 0 ] || fail "$name: exit $status, expected 0"$'\n'"$output"
    if grep -q "Could not load a pixbuf" <<<"$output"; then fail "$name: pixbuf warning"; fi
  else
    [ "$status" -ne 0 ] || fail "$name: passed, expected a failure"
  fi
  IFS=';' read -ra expected <<<"$words"
  for word in "${expected[@]}"; do
    grep -qF -- "$word" <<<"$output" || fail "$name: output lacks \"$word\""$'\n'"$output"
  done
  echo "$name: exit $status"
done <<EOF_CASES
as installed|pass|[  PASSED  ] 2 tests|
no SVG loader|fail|No test runs;cannot load;bullet-symbolic.svg;librsvg2-common|GDK_PIXBUF_MODULE_FILE=$scratch/no-loaders.cache
no MIME database|fail|No test runs;cannot load;bullet-symbolic.svg;shared-mime-info|XDG_DATA_DIRS=$scratch/no-data
EOF_CASES
[ "$failures" -eq 0 ] && echo "theme assets check: 3 cases passed"
exit "$failures"
