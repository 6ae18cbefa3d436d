#!/usr/bin/env bash
# tools/with_display.sh gives its command a display of its own, managed by a window
# manager, and stops both afterwards; or it runs nothing and says why.
# Usage: with_display_test.sh <with_display.sh>
set -uo pipefail
with_display=$1
scratch=$(mktemp -d)
foreign=()
cleanup() {
  local pid
  for pid in "${foreign[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
wait_for() {  # seconds, command...: true once the command succeeds
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
# A server on $1 whose root window carries the mark $2: only the one a case started.
marked() { xprop -display "$1" -root VARNELO_MARK 2>/dev/null | grep -qF "\"$2\""; }
gone() { ! marked "$1" "$2"; }
# The command that marks its display and records it.
marking='xprop -root -f VARNELO_MARK 8s -set VARNELO_MARK "$0" && echo "$DISPLAY" >"$1"'

# The command's status comes back, on a managed display that is stopped afterwards.
"$with_display" sh -c "$marking"'
  [ "$VARNELO_TEST_DISPLAY" = "$DISPLAY" ] || exit 3
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || exit 4
  exit 7' own-display "$scratch/own" >"$scratch/log" 2>&1
status=$?
[ "$status" -eq 7 ] || fail "own display: exit $status, expected the command's 7: $(cat "$scratch/log")"
display=$(cat "$scratch/own" 2>/dev/null)
[ -n "$display" ] && { gone "$display" own-display || fail "own display: $display still runs"; }
echo "own display $display: exit $status"

# Other servers hold the lowest free number and, when free, :90, but their lock and
# socket files are gone from /tmp, as for servers of another root on this machine
# whose abstract sockets still answer here: the command sees none of them.
: >"$scratch/number"
Xvfb -displayfd 3 -noreset -nolisten tcp 3>"$scratch/number" >/dev/null 2>&1 &
foreign+=($!)
wait_for 30 grep -q . "$scratch/number" || fail "no foreign server"
taken=(":$(head -1 "$scratch/number")")
# :90 is where a picker that trusts its own /tmp looks first; it may be busy already.
if ! grep -q "@/tmp/.X11-unix/X90$" /proc/net/unix; then
  Xvfb :90 -noreset -nolisten tcp >/dev/null 2>&1 &
  foreign+=($!)
  ours_on_90() { kill -0 "${foreign[-1]}" 2>/dev/null && [ -S /tmp/.X11-unix/X90 ] &&
    [ "$(tr -d ' ' </tmp/.X90-lock 2>/dev/null)" = "${foreign[-1]}" ]; }
  # Either it runs with its files in place, or another server came first.
  wait_for 30 sh -c "! kill -0 ${foreign[-1]} 2>/dev/null || [ -s /tmp/.X90-lock ]" &&
    ours_on_90 && taken+=(:90)
fi
for d in "${taken[@]}"; do
  wait_for 30 xprop -display "$d" -root -f VARNELO_MARK 8s -set VARNELO_MARK foreign ||
    fail "cannot mark the foreign server $d"
  rm -f "/tmp/.X${d#:}-lock" "/tmp/.X11-unix/X${d#:}"
done
# Servers of others count too: a number held before and after the run was not ours.
held() { grep -oE "@/tmp/.X11-unix/X[0-9]+$" /proc/net/unix | sed 's/.*X/:/' | sort -u; }
before=$(held)
"$with_display" sh -c 'xprop -root VARNELO_MARK 2>&1; echo "$DISPLAY"' >"$scratch/log" 2>&1
status=$?
ran=$(tail -1 "$scratch/log")
[ "$status" -eq 0 ] || fail "beside foreign servers: exit $status: $(cat "$scratch/log")"
if grep -q foreign "$scratch/log"; then
  fail "ran on a foreign server ($ran) beside ${taken[*]}"
elif grep -qxF -- "$ran" <<<"$before" && grep -qxF -- "$ran" <<<"$(held)"; then
  fail "ran on $ran, which another server held before and after the run"
fi
echo "beside foreign ${taken[*]} without their files: ran on $ran"

# Without a display server or a window manager nothing runs, with a message and 125.
mkdir "$scratch/bin"
printf '#!/bin/sh\necho "cannot open the screen" >&2\nexit 1\n' >"$scratch/bin/Xvfb"
printf '#!/bin/sh\n%s\necho "cannot manage" >&2\nexit 1\n' \
  "xprop -root -f VARNELO_MARK 8s -set VARNELO_MARK broken-wm; echo \"\$DISPLAY\" >'$scratch/wm'" \
  >"$scratch/bin/openbox"
chmod +x "$scratch/bin/Xvfb" "$scratch/bin/openbox"
while IFS='|' read -r case fake expected; do
  rm -f "$scratch/ran"
  mkdir -p "$scratch/$case"
  ln -sf "$scratch/bin/$fake" "$scratch/$case/$fake"
  PATH="$scratch/$case:$PATH" "$with_display" touch "$scratch/ran" >"$scratch/log" 2>&1
  status=$?
  [ "$status" -eq 125 ] || fail "$case: exit $status, expected 125"
  [ ! -e "$scratch/ran" ] || fail "$case: the command ran"
  grep -qF "$expected" "$scratch/log" || fail "$case: no \"$expected\" in: $(cat "$scratch/log")"
  echo "$case: exit $status, $(head -1 "$scratch/log")"
done <<CASES
no server|Xvfb|cannot open the screen
no window manager|openbox|cannot manage
CASES
display=$(cat "$scratch/wm" 2>/dev/null)
[ -n "$display" ] || fail "no window manager: the fake window manager never ran"
[ -z "$display" ] || gone "$display" broken-wm || fail "no window manager: $display still runs"

# A signal ends the command and the display at once.
"$with_display" sh -c "$marking"' && echo $$ >"$1.pid" && exec sleep 300' signalled \
  "$scratch/signalled" >"$scratch/log" 2>&1 &
runner=$!
wait_for 30 test -s "$scratch/signalled.pid" || fail "signal: the command never started"
display=$(cat "$scratch/signalled") command=$(cat "$scratch/signalled.pid")
kill -TERM "$runner"
if wait_for 10 sh -c "! kill -0 $runner 2>/dev/null"; then
  wait "$runner"
  status=$?
  [ "$status" -eq 143 ] || fail "signal: exit $status, expected 143"
  gone "$display" signalled || fail "signal: $display still runs"
  if kill -0 "$command" 2>/dev/null; then fail "signal: the command still runs"; fi
  echo "signal: exit $status"
else
  fail "signal: still running 10 s after TERM"
  kill -KILL "$runner"
fi

[ "$failures" -eq 0 ] && echo "with_display: every case passed"
exit "$failures"
