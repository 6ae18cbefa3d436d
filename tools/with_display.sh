#!/usr/bin/env bash
# Runs a command on an Xvfb display of its own with the openbox window manager, both
# started here and stopped when the command ends; exits with the command's status, or
# with 125 and a message when the display or the window manager could not be started.
#   tools/with_display.sh <command> [arguments...]
#
# Xvfb chooses the display number itself (-displayfd) and reports it once it listens.
# A number that merely looks free here (no lock file, no socket in this /tmp) may belong
# to a server of another root on the same machine, whose abstract socket answers for it;
# guessing would put the command among someone else's windows.
# The command sees DISPLAY and VARNELO_TEST_DISPLAY set to the display started here.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 <command> [arguments...]" >&2; exit 2; }

# Generous bounds for a loaded machine; both normally take well under a second.
server_seconds=30
wm_seconds=30

work=$(mktemp -d "${TMPDIR:-/tmp}/varnelo-display.XXXXXX")
xvfb_pid="" wm_pid="" command_pid=""
cleanup() {
  local pid
  [ -z "$command_pid" ] || kill "$command_pid" 2>/dev/null || true
  # The servers end on the signal; the command is not waited for, it may ignore it.
  for pid in $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
# A signal ends the command too, at once rather than after it finishes by itself.
for signal in HUP INT TERM; do
  # shellcheck disable=SC2064
  trap "trap - $signal; cleanup; kill -s $signal \$\$" "$signal"
done

fail() {  # message, log files to show
  local message=$1 log
  shift
  echo "with_display.sh: $message" >&2
  for log in "$@"; do
    [ -s "$log" ] && sed "s/^/  $(basename "$log" .log): /" "$log" | tail -n 20 >&2
  done
  exit 125
}
alive() { kill -0 "$1" 2>/dev/null; }
# wait_until <seconds> <command...>: true once the command succeeds, false after the bound.
wait_until() {
  local deadline=$((${EPOCHREALTIME//[!0-9]/} + $1 * 1000000))
  shift
  until "$@"; do
    ((${EPOCHREALTIME//[!0-9]/} < deadline)) || return 1
    sleep 0.1
  done
}

number=""
: >"$work/number"
number_reported() { IFS= read -r number <"$work/number" && [[ $number =~ ^[0-9]+$ ]]; }
server_gone_or_reported() { ! alive "$xvfb_pid" || number_reported; }
# -noreset: a server resets when its last client leaves (the checks below), and a client
# that connects meanwhile is at times refused.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/number" \
  >"$work/Xvfb.log" 2>&1 &
xvfb_pid=$!
wait_until "$server_seconds" server_gone_or_reported ||
  fail "Xvfb reported no display number within $server_seconds s" "$work/Xvfb.log"
number_reported || fail "Xvfb could not start a display" "$work/Xvfb.log"
display=":$number"
alive "$xvfb_pid" || fail "Xvfb on $display ended at once" "$work/Xvfb.log"
xdpyinfo -display "$display" >/dev/null 2>"$work/xdpyinfo.log" ||
  fail "the display $display that Xvfb reported does not answer" "$work/xdpyinfo.log" \
    "$work/Xvfb.log"

# openbox names its check window on the root window once it manages the screen.
wm_check_window() {
  xprop -display "$display" -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null |
    grep -oE '0x[0-9a-f]+$'
}
wm_gone_or_managing() { ! alive "$wm_pid" || wm_check_window >/dev/null; }
DISPLAY="$display" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wait_until "$wm_seconds" wm_gone_or_managing ||
  fail "openbox did not take $display within $wm_seconds s" "$work/openbox.log"
alive "$wm_pid" || fail "openbox could not start on $display" "$work/openbox.log" "$work/Xvfb.log"
alive "$xvfb_pid" || fail "Xvfb on $display ended" "$work/Xvfb.log"

export DISPLAY="$display" VARNELO_TEST_DISPLAY="$display"
# GTK would prefer a Wayland desktop of the caller's session over DISPLAY.
unset WAYLAND_DISPLAY
export GDK_BACKEND=x11
export WEBKIT_DISABLE_COMPOSITING_MODE=1
export NO_AT_BRIDGE=1
status=0
# In the background so that a signal here is handled at once; with the keyboard
# interrupt that a background job would ignore restored, and the terminal's input.
(
  trap - INT QUIT
  exec "$@"
) <&0 &
command_pid=$!
wait "$command_pid" || status=$?
command_pid=""
exit "$status"
