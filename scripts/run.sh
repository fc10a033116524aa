#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds airduel and opens its window (or, with no display,
# prints the batch program's report of the default inputs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAIRDUEL_TESTS=OFF -DAIRDUEL_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display to open the window on: here is the batch program's report of the default inputs instead."
  exec build/bin/airduel-cli "$@"
fi
exec build/bin/airduel "$@"
