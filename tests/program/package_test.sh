#!/usr/bin/env bash
# Builds the Debian package with CPack and checks its file list and dependency line.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/varnelo_*.deb)
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
failures=0
for path in ./usr/bin/varnelo \
            ./usr/share/applications/org.varnelo.Varnelo.desktop \
            ./usr/share/metainfo/org.varnelo.Varnelo.metainfo.xml \
            ./usr/share/icons/hicolor/16x16/apps/org.varnelo.Varnelo.png \
            ./usr/share/icons/hicolor/128x128/apps/org.varnelo.Varnelo.png; do
  grep -qxF "$path" <<<"$files" || { echo "FAIL: $path missing"; failures=$((failures + 1)); }
done
[ "$(grep -c '/apps/org.varnelo.Varnelo.png$' <<<"$files")" -eq 8 ] || { echo "FAIL: not 8 icon sizes"; failures=$((failures + 1)); }
for dep in libwebkit2gtk-4.0-37 libwxgtk3.2-1 libcurl4 libjpeg62-turbo libgtk-3-0 fonts-arphic-uming glib-networking \
           librsvg2-common shared-mime-info; do
  grep -q "$dep" <<<"$depends" || { echo "FAIL: Depends lacks $dep"; failures=$((failures + 1)); }
done
if grep -qE '(^|/)(tests?|build)/' <<<"$files"; then echo "FAIL: test or build files packaged"; failures=$((failures + 1)); fi
[ $failures -eq 0 ] && echo "package: 1 passed, 0 failed" || exit 1
