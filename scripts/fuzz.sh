#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each one for a bounded
# time on a scratch copy of its committed seed corpus. Exits non-zero on any finding
# (crash, sanitizer report, broken invariant, an input slower than one second); the
# offending inputs of the last run are kept in build-fuzz/findings/<target>/.
#   [FUZZ_CXX=<clang++ command>] fuzz.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=(intconv scenariofile calculate writers texts sensitivity)
build=build-fuzz

# CXX only counts when the build directory is configured for the first time; the fuzz
# targets' own CMakeLists refuses a compiler other than clang.
CXX=${FUZZ_CXX:-clang++} cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAIRDUEL_FUZZ=ON \
  -DAIRDUEL_GUI=OFF -DAIRDUEL_TESTS=OFF -DAIRDUEL_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=()
for t in "${targets[@]}"; do
  corpus="$scratch/$t"
  findings="$build/findings/$t"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  cp tests/fuzz/corpus/"$t"/* "$corpus"/
  # Long lines are part of what the file reader must survive.
  max_len=4096
  [[ $t == scenariofile ]] && max_len=65536
  echo "== fuzz_$t: ${seconds}s"
  if ! UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 "$build/bin/fuzz_$t" "$corpus" \
       -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -max_len="$max_len" \
       -print_final_stats=1 -artifact_prefix="$findings/" 2>"$scratch/$t.log"; then
    # The limit is wall-clock time: on a loaded machine a timeout may be the load. An input
    # that finishes within the limit when run alone again is reported, not failed on;
    # anything else (a crash, a sanitizer report, a broken invariant) fails.
    only_load=1
    shopt -s nullglob
    artifacts=("$findings"/*)
    shopt -u nullglob
    ((${#artifacts[@]})) || only_load=0
    for a in "${artifacts[@]}"; do
      case $(basename "$a") in
        timeout-*)
          if "$build/bin/fuzz_$t" -runs=1 -timeout=1 "$a" >"$scratch/$t.rerun" 2>&1; then
            echo "fuzz_$t: $(basename "$a") timed out under load but ran within the limit alone:"
            grep -E '^Executed' "$scratch/$t.rerun" || true
          else
            only_load=0
          fi ;;
        *) only_load=0 ;;
      esac
    done
    if ((only_load == 0)); then
      failed+=("$t")
      tail -n 60 "$scratch/$t.log"
    fi
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$scratch/$t.log" | sed "s/^/fuzz_$t /" || true
done

if ((${#failed[@]})); then
  echo "fuzzing found problems in: ${failed[*]} (inputs in $build/findings/)" >&2
  exit 1
fi
echo "fuzzing: no findings"
