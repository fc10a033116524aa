#!/usr/bin/env bash
# Installs what is missing, builds airduel and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAIRDUEL_TESTS=OFF -DAIRDUEL_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/bin/airduel-cli "$@"
