#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions, branches and mispredicted branches per trial of the batch program, counted
# by valgrind's cachegrind (its branch predictor model; no timing noise): the counts of a
# short and a long run on the same inputs, their difference divided by the difference in
# trials, so that start-up, parsing and output cancel. The last column is a whole default
# run (series 400, 800, 1000) in millions of instructions.
#   bench/instructions.sh [path/to/airduel-cli]     (default: build/bin/airduel-cli)
set -euo pipefail

cli=${1:-build/bin/airduel-cli}
[[ -x $cli ]] || { echo "no $cli: build the batch program first" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is needed (Debian package valgrind)" >&2; exit 2; }

# name, inputs, short run, long run (trials; the slow inputs get fewer)
cases=(
  "initial|200,2,3,1000,10,3,1400|100000|300000"
  "aircraft range larger|300,4,3,3000,4,3,2700|100000|300000"
  "1000 missiles, initial ranges|200,2,1000,1000,10,1000,1400|100000|300000"
  "1000 missiles, low kill probabilities|1,1,1000,21000,1,1000,21900|10000|30000"
  "1000 sure misses per side|1,1,1000,2147483646,1,1000,2147483647|2000|6000"
)

# Prints "instructions branches mispredicts" of one run.
count() {
  valgrind --tool=cachegrind --cache-sim=no --branch-sim=yes --cachegrind-out-file=/dev/null \
    "$cli" --seed 7 "$@" 2>&1 >/dev/null |
    awk '/I +refs:/ {gsub(",", "", $4); i = $4}
         /Branches:/ {gsub(",", "", $3); b = $3}
         /Mispredicts:/ {gsub(",", "", $3); m = $3}
         END {if (i == "" || b == "" || m == "") exit 1; print i, b, m}'
}

printf '%-40s %12s %10s %12s %14s\n' inputs instructions branches mispredicts "whole run, M"
for c in "${cases[@]}"; do
  IFS='|' read -r name inputs short long <<<"$c"
  read -r i1 b1 m1 < <(count --trials "$short" --inputs "$inputs")
  read -r i2 b2 m2 < <(count --trials "$long" --inputs "$inputs")
  read -r iw _ _ < <(count --inputs "$inputs")
  awk -v n="$name" -v d=$((long - short)) -v i1="$i1" -v i2="$i2" -v b1="$b1" -v b2="$b2" \
      -v m1="$m1" -v m2="$m2" -v iw="$iw" \
      'BEGIN {printf "%-40s %12.1f %10.2f %12.3f %14.2f\n", n, (i2 - i1) / d, (b2 - b1) / d, (m2 - m1) / d, iw / 1e6}'
done
