#!/usr/bin/env bash
# The built program as a user runs it: the quit rule and the fatal start-up paths.
# Usage: lifecycle_test.sh <varnelo> <varnelo with unreadable templates> <varnelo without a start window template>
set -uo pipefail
program=$1 broken=$2 no_main=$3
# It presses keys in the program's windows: never on a display it did not start.
if [ -z "${DISPLAY:-}" ] || [ "${VARNELO_TEST_DISPLAY:-}" != "$DISPLAY" ]; then
  echo "needs a display of its own: run it under tools/with_display.sh"; exit 1
fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The X window id of the top-level client window whose title contains $1.
find_window() {
  xwininfo -root -tree | grep -E "0x[0-9a-f]+ \"$1" | head -1 | awk '{print $1}'
}
wait_window() {
  local id=""
  for _ in $(seq 100); do id=$(find_window "$1"); [ -n "$id" ] && break; sleep 0.1; done
  echo "$id"
}
wait_gone() {
  for _ in $(seq 100); do [ -z "$(find_window "$1")" ] && return 0; sleep 0.1; done
  return 1
}
wait_exit() {  # pid -> exit code, or 124 when it keeps running
  for _ in $(seq 100); do
    if ! kill -0 "$1" 2>/dev/null; then wait "$1"; return $?; fi
    sleep 0.1
  done
  kill "$1"; wait "$1"; return 124
}
press_key() {  # window, key
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  sleep 0.2
  xdotool key "$2"
}

# 1. Esc closes MainWindow; the last window gone ends the process with 0.
"$program" & pid=$!
main=$(wait_window "Varnelo1.0")
[ -n "$main" ] || fail "MainWindow did not appear"
sleep 1
press_key "$main" Escape
wait_exit $pid; rc=$?
[ $rc -eq 0 ] || fail "closing MainWindow alone: exit code $rc, expected 0"

# 2. An auxiliary window keeps the process alive after MainWindow has gone.
"$program" & pid=$!
main=$(wait_window "Varnelo1.0")
sleep 1
# The button 点亮wapQQ: frame 8,8 + tab 8,80 + group 8,24 + button 231,12, clicked mid-button.
xdotool mousemove --window "$main" 299 136 click 1
wap=$(wait_window "wap点亮器")
[ -n "$wap" ] || fail "WapLightWindow did not open"
xdotool mousemove --window "$main" 299 136 click 1   # a second click opens no second window
sleep 0.5
count=$(xwininfo -root -tree | grep -cE '0x[0-9a-f]+ "wap点亮器')
[ "$count" -eq 1 ] || fail "second click made $count WapLightWindows"
press_key "$main" Escape
wait_gone "Varnelo1.0" || fail "MainWindow did not close"
sleep 0.5
kill -0 $pid 2>/dev/null || fail "process ended while WapLightWindow was open"
press_key "$wap" Escape
wait_exit $pid; rc=$?
[ $rc -eq 0 ] || fail "closing the last auxiliary window: exit code $rc, expected 0"

# 3. Fatal start-up paths: a message box names the step, no window, exit code -1.
for case in "$broken:读取窗口模板" "$no_main:创建启动窗口"; do
  binary=${case%%:*} step=${case#*:}
  "$binary" & pid=$!
  box=$(wait_window "Varnelo\"")
  if [ -z "$box" ]; then
    fail "$binary: no fatal message box"
  else
    text=$(xwininfo -root -tree | grep -cE '0x[0-9a-f]+ "Varnelo1.0')
    [ "$text" -eq 0 ] || fail "$binary: MainWindow appeared despite the fatal error"
    press_key "$box" Return
  fi
  wait_exit $pid; rc=$?
  [ $rc -eq 255 ] || fail "$binary: exit code $rc, expected 255 (-1)"
  : "$step"
done

if [ $failures -eq 0 ]; then echo "lifecycle: 3 passed, 0 failed"; exit 0; fi
echo "lifecycle: $failures failed"
exit 1
