#!/usr/bin/env bash
# Runs the picture decoders' libFuzzer programs one after the other, each for a given time
# or number of runs, under ASan and UBSan, and prints one line per target: executions,
# executions a second (of wall time and of processor time), the coverage reached
# (libFuzzer's final cov:) and the findings (crash, leak, timeout and out-of-memory files).
# Exits 1 when anything was found or a fuzzer failed.
#
#   fuzz/run_fuzzers.sh [--seconds N | --runs N] [--build-dir DIR] [--no-build]
#                       [--work-dir DIR] [target...]
#
# Targets are named without their fuzz_ prefix (bmp gif gif_animation icon jpeg pcx
# picture); the default is all of them, 60 s each. The Clang build is configured in
# build-fuzz (or --build-dir, or $VARNELO_FUZZ_BUILD_DIR) when missing and brought up to
# date, unless --no-build says to run the programs found there as they are. Each target
# keeps its corpus in <work>/corpus/<target>, so that a later run with the same --work-dir
# goes on from there. It is seeded with the small pictures that fuzz_seed_corpus writes,
# the reproducers in fuzz/regressions and the shared picture test images, read where they
# are. Findings go to <work>/findings/<target>/, logs to <work>/<target>.log. The default
# work folder is a new one under $TMPDIR.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
all_targets=(bmp gif gif_animation icon jpeg pcx picture)

seconds=60
runs=""
build=${VARNELO_FUZZ_BUILD_DIR:-$root/build-fuzz}
work=""
build_first=1
testdata=${VARNELO_PICTURE_TESTDATA:-$root/../shared/testdata/images}
targets=()
usage() {
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'
  exit "$1"
}
while (($#)); do
  case $1 in
    --seconds) seconds=$2; runs=""; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --build-dir) build=$2; shift 2 ;;
    --no-build) build_first=0; shift ;;
    --work-dir) work=$2; shift 2 ;;
    -h | --help) usage 0 ;;
    -*) echo "unknown option $1" >&2; usage 2 >&2 ;;
    *) targets+=("${1#fuzz_}"); shift ;;
  esac
done
((${#targets[@]})) || targets=("${all_targets[@]}")
for t in "${targets[@]}"; do
  [[ " ${all_targets[*]} " == *" $t "* ]] || { echo "unknown target $t" >&2; exit 2; }
done

# libFuzzer, its sanitizer runtimes and the symbolizer that makes reports readable.
has_clang_fuzzer() {
  command -v clang++ >/dev/null && command -v llvm-symbolizer >/dev/null &&
    compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null
}
if ((build_first)); then
  if ! has_clang_fuzzer; then
    echo "Installing clang, libclang-rt-dev and llvm"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      clang libclang-rt-dev llvm
  fi
  if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ nice -n 10 cmake -S "$root" -B "$build" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  nice -n 10 cmake --build "$build" -j"${VARNELO_FUZZ_JOBS:-1}" \
    --target fuzz_seed_corpus "${targets[@]/#/fuzz_}" >/dev/null
fi

[ -n "$work" ] || work=$(mktemp -d "${TMPDIR:-/tmp}/varnelo-fuzz.XXXXXX")
mkdir -p "$work"
# Small pictures of every kind from the test fixtures, which the fuzzing budget lets
# decode all the way.
if [ -x "$build/fuzz/fuzz_seed_corpus" ]; then
  "$build/fuzz/fuzz_seed_corpus" "$work/seeds" >/dev/null
fi
# The shared test images, less the reference decodes and the documentation, linked from
# where they are.
seeds_shared="$work/shared-images"
if [ -d "$testdata" ] && [ ! -d "$seeds_shared" ]; then
  mkdir -p "$seeds_shared"
  find "$testdata" -type f ! -path '*/reference/*' ! -name '*.md' ! -name '*.tsv' -print0 |
    while IFS= read -r -d '' file; do
      ln -s "$file" "$seeds_shared/$(echo "${file#"$testdata"/}" | tr / _)"
    done
fi

# Every report of a sanitizer is a finding: UBSan stops at its first one rather than
# printing it and going on (libFuzzer then keeps the input as a crash), and a leak ends the
# run like a crash.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

if [ -n "$runs" ]; then
  limit=(-runs="$runs")
  amount="$runs runs"
else
  limit=(-max_total_time="$seconds")
  amount="$seconds s"
fi
final_stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -1; }
found=0
rows=()
for t in "${targets[@]}"; do
  corpus="$work/corpus/$t"
  findings="$work/findings/$t"
  log="$work/$t.log"
  mkdir -p "$corpus" "$findings"
  inputs=("$corpus")
  for dir in "$work/seeds" "$root/fuzz/regressions" "$seeds_shared"; do
    [ -d "$dir" ] && inputs+=("$dir")
  done
  echo "== fuzz_$t, $amount, log in $log"
  # Limits: a run that takes 10 s or allocates 64 MiB at once is a finding, since every
  # picture of a fuzzing build must fit a budget far smaller than that (picture_budget.h).
  # Inputs stay within 64 KiB: larger ones only repeat what smaller ones reach, slowly.
  status=0
  TIMEFORMAT='%3U %3S'
  { time nice -n 10 "$build/fuzz/fuzz_$t" "${limit[@]}" -print_final_stats=1 -timeout=10 \
    -rss_limit_mb=2048 -malloc_limit_mb=64 -max_len=65536 \
    -artifact_prefix="$findings/" "${inputs[@]}" >"$log" 2>&1; } 2>"$work/$t.cpu" || status=$?
  executions=$(final_stat number_of_executed_units)
  speed=$(final_stat average_exec_per_sec)
  # Executions per second of processor time, which other work on the machine does not
  # lower as it lowers executions per second of wall time.
  cpu_speed=$(awk -v n="${executions:-0}" '{ t = $1 + $2; if (t > 0) printf "%d", n / t }' \
    "$work/$t.cpu")
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  count=$(find "$findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | wc -l)
  if ((count > 0 || status != 0)); then found=1; fi
  rows+=("$(printf '%-20s %12s %9s %12s %6s %9s' "fuzz_$t" "${executions:-?}" "${speed:-?}" \
    "${cpu_speed:-?}" "${coverage:-?}" "$count$( ((status)) && echo " (exit $status)")")")
done

printf '%-20s %12s %9s %12s %6s %9s\n' target executions exec/s exec/cpu-s cov findings
printf '%s\n' "${rows[@]}"
echo "work folder: $work"
if ((found)); then
  echo "findings:"
  find "$work/findings" -type f | sort
  exit 1
fi
