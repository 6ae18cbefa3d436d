#!/usr/bin/env bash
# Takes screenshots of MainWindow and the five auxiliary windows into docs/screenshots/,
# on a private Xvfb display with every page served by tools/fake_pages.py.
#   tools/screenshots.sh [program]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The display and its window manager come from tools/with_display.sh, which runs this
# script again on them.
if [ -z "${DISPLAY:-}" ] || [ "${VARNELO_TEST_DISPLAY:-}" != "$DISPLAY" ]; then
  exec "$root/tools/with_display.sh" "$root/tools/screenshots.sh" "$@"
fi
program=${1:-$root/build/main/varnelo}
out=$root/docs/screenshots
mkdir -p "$out"
pages="" app=""
cleanup() { for pid in $app $pages; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT
coproc PAGES { exec /usr/bin/python3 "$root/tools/fake_pages.py"; }
pages=$PAGES_PID
read -r port <&"${PAGES[0]}"
export http_proxy=http://127.0.0.1:$port GIO_USE_PROXY_RESOLVER=libproxy
"$program" & app=$!

window() {  # title part -> window id, waiting for it
  for _ in $(seq 100); do
    id=$(xwininfo -root -tree | grep -E "0x[0-9a-f]+ \"$1" | head -1 | awk '{print $1}')
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  return 1
}
shot() {  # window id, file: the window with its frame
  local frame
  frame=$(xwininfo -id "$1" -frame | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x" "y}')
  sleep 2
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  sleep 0.5
  import -window "$1" -frame "$out/$2" 2>/dev/null || import -window "$1" "$out/$2"
}
main=$(window "Varnelo1.0")
sleep 2
shot "$main" main-window.png
# Buttons of MainWindow, client coordinates of their middles.
for spec in "299 136 wap点亮器 wap-light-window.png" \
            "396 136 点亮手机腾讯网 mobile-light-window.png" \
            "298 170 QQ刷屏器 flood-window.png" \
            "396 170 娱乐刷钻精灵 diamond-window.png" \
            "262 359 无背景QQ秀 bare-show-window.png"; do
  read -r x y title file <<<"$spec"
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  xdotool mousemove --window "$main" "$x" "$y" click 1
  id=$(window "$title")
  shot "$id" "$file"
done
echo "screenshots in $out"
