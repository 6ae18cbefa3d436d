#!/usr/bin/env bash
# Cross-builds the toolkit-free layers and their unit tests for 64-bit Windows with
# mingw-w64 (no wxWidgets: VARNELO_PORTABLE_CORE_ONLY) and runs each test program under
# Wine, in a Wine prefix of its own inside the build folder.
#
#   tools/cross_tests.sh [ctest options...]
#
# The target's libjpeg and zlib (Debian has no mingw-w64 build of them) are built once
# from Debian's sources, fetched with apt-get source, into build-win/deps/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VARNELO_CROSS_BUILD_DIR:-$root/build-win}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
deps=$build/deps
prefix=$deps/prefix
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Cache hits from any checkout of the repository (CI builds in a fresh clone each time).
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
jobs=$(nproc)

# Runs a command with its output kept in deps/last.log, shown only when it fails.
quietly() {
  "$@" >"$deps/last.log" 2>&1 || { cat "$deps/last.log"; return 1; }
}

# Unpacks Debian's source of a package: the upstream tarball is enough here.
unpack_source() {  # package, folder name
  local package=$1 folder=$deps/$2
  [ -d "$folder" ] && return
  mkdir -p "$deps/src"
  if ! ls "$deps/src/${package}_"*.orig.tar.* >/dev/null 2>&1; then
    (cd "$deps/src" && quietly apt-get source --download-only "$package")
  fi
  mkdir -p "$folder.tmp"
  tar -xf "$(ls "$deps/src/${package}_"*.orig.tar.* | head -n1)" -C "$folder.tmp" --strip-components=1
  mv "$folder.tmp" "$folder"
}

build_dependencies() {
  [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/lib/libz.a" ] && return
  echo "== Building the target's zlib and libjpeg"
  mkdir -p "$prefix/include" "$prefix/lib"
  unpack_source zlib zlib
  quietly cmake -S "$deps/zlib" -B "$deps/zlib-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "${launcher[@]}"
  quietly cmake --build "$deps/zlib-build" -j"$jobs" --target zlibstatic
  cp "$deps/zlib/zlib.h" "$deps/zlib-build/zconf.h" "$prefix/include/"
  cp "$deps/zlib-build/libzlibstatic.a" "$prefix/lib/libz.a"

  unpack_source libjpeg-turbo libjpeg-turbo
  quietly cmake -S "$deps/libjpeg-turbo" -B "$deps/jpeg-build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF \
    -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DCMAKE_INSTALL_PREFIX="$prefix" "${launcher[@]}"
  quietly cmake --build "$deps/jpeg-build" -j"$jobs" --target jpeg-static
  cp "$deps/libjpeg-turbo/jpeglib.h" "$deps/libjpeg-turbo/jmorecfg.h" \
    "$deps/libjpeg-turbo/jerror.h" "$deps/jpeg-build/jconfig.h" "$prefix/include/"
  cp "$deps/jpeg-build/libjpeg.a" "$prefix/lib/libjpeg.a"
}

mkdir -p "$deps"
build_dependencies
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DVARNELO_PORTABLE_CORE_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DJPEG_INCLUDE_DIR="$prefix/include" -DJPEG_LIBRARY="$prefix/lib/libjpeg.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j"$jobs"

# A Wine prefix of this build's own, made once; no debug chatter, no display needed.
export WINEPREFIX=$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== Making the Wine prefix"
  wineboot --init >/dev/null 2>&1
  wineserver --wait
fi
# One Wine server for the whole run rather than one started for each program.
wineserver --persistent
trap 'wineserver --kill >/dev/null 2>&1 || true' EXIT
cd "$build"
status=0
ctest --output-on-failure "$@" || status=$?
# What each program ran under Wine, from its own summary.
awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
     /^\[==========\] .* ran\./ { ran[name] = $2 }
     /^\[  PASSED  \]/ { passed[name] = $4 }
     /^\[  SKIPPED \]/ && $4 ~ /^[0-9]+$/ { skipped[name] = $4 }
     /^\[  FAILED  \]/ && $4 ~ /^[0-9]+$/ { failed[name] = $4 }
     END { for (n in ran) printf "  under Wine: %-20s %4d ran, %4d passed, %d skipped, %d failed\n",
                                 n, ran[n], passed[n], skipped[n], failed[n] }' \
  Testing/Temporary/LastTest.log | sort
exit "$status"
