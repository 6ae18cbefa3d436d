#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need, to build and to run on a
# bare system (a minbase root has no recommended packages); quick when all are there.
set -euo pipefail
packages=(
  # Run time beyond the libraries: the SVG pixbuf loader and the MIME database that
  # picks it, without which GTK's theme cannot load the pictures of radio bullets and
  # check marks.
  librsvg2-common shared-mime-info
  build-essential cmake ninja-build pkg-config
  libwxgtk3.2-dev libwxgtk-webview3.2-dev libwebkit2gtk-4.0-dev libgtk-3-dev
  libcurl4-openssl-dev libjpeg62-turbo-dev nlohmann-json3-dev zlib1g-dev
  libgtest-dev libbenchmark-dev libgif-dev libstb-dev libx11-dev libxdamage-dev curl
  fonts-arphic-uming fonts-wqy-microhei xdg-utils ca-certificates openssl glib-networking
  libproxy1v5 clang-format xvfb openbox xdotool x11-utils imagemagick desktop-file-utils
  appstream dpkg-dev file at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0
  # The screen reader whose words the tests check.
  orca
  # The Windows cross-build of the portable core and Wine to run its tests
  # (tools/cross_tests.sh); the -posix compilers have std::thread and std::mutex.
  g++-mingw-w64-x86-64-posix wine64 wine
)
# The cross-build compiles the target's libjpeg and zlib from Debian's sources.
sources=/etc/apt/sources.list.d/varnelo-cross-src.sources
need_update=
if ! grep -rqs "^Types:.*deb-src" /etc/apt/sources.list.d/ && ! grep -qs "^deb-src" /etc/apt/sources.list; then
  cat >"$sources" <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  need_update=1
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif [ -n "$need_update" ]; then
  apt-get update -qq
fi
