#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds airduel with its tests and runs them all, then the build
# without Qt and its tests, then everything again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then fuzzes. Its build folders (build-test, build-nogui,
# build-sanitize, build-fuzz) are its own: scripts/run.sh builds in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
jobs=$(nproc)

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAIRDUEL_WERROR=ON -DAIRDUEL_TESTS=ON -DAIRDUEL_BENCH=ON >/dev/null
cmake --build build-test -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs"

# Without Qt: the batch program and its tests alone, as a machine without a desktop builds it.
cmake -S . -B build-nogui -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAIRDUEL_WERROR=ON -DAIRDUEL_GUI=OFF -DAIRDUEL_TESTS=ON >/dev/null
cmake --build build-nogui -j"$jobs"
ctest --test-dir build-nogui --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DAIRDUEL_SANITIZE=ON -DAIRDUEL_TESTS=ON -DAIRDUEL_BENCH=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

# Hostile inputs: each libFuzzer target for a minute under ASan and UBSan.
bash scripts/fuzz.sh 60
