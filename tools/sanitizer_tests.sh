#!/usr/bin/env bash
# Runs the tests that need no display under AddressSanitizer with UndefinedBehaviorSanitizer,
# and the threaded picture tests under ThreadSanitizer, each in its own build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

run_build() {  # folder, cmake option, targets...
  local dir=$1 option=$2
  shift 2
  [ -f "$dir/build.ninja" ] || cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-D$option=ON" >/dev/null
  cmake --build "$dir" -j"$(nproc)" --target "$@"
}

asan=${VARNELO_ASAN_BUILD_DIR:-$root/build-asan}
run_build "$asan" VARNELO_SANITIZE model_tests imaging_tests fetch_url_tests services_unit_tests \
  resource_tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# GLib, GIO and libcurl keep process-lifetime caches that LeakSanitizer would report.
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp
for test in tests/model_tests tests/imaging/imaging_tests tests/fetch_url_tests \
  tests/services_unit_tests tests/resource_tests; do
  echo "== ASan+UBSan: $test"
  "$asan/$test" --gtest_brief=1
done

tsan=${VARNELO_TSAN_BUILD_DIR:-$root/build-tsan}
run_build "$tsan" VARNELO_TSAN imaging_tests
echo "== TSan: imaging_tests (animation worker)"
TSAN_OPTIONS=halt_on_error=1 "$tsan/tests/imaging/imaging_tests" --gtest_brief=1 --gtest_filter='AnimationWorker*:*Gif*'
