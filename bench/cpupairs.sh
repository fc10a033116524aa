#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process CPU time (user + system) of two commands, in interleaved pairs pinned to
# one core (CORE, default 1), so that other load on a shared machine falls on both alike.
# Prints each pair, both medians and the median of the per-pair ratios B / A. A command is
# one string split at blanks (no quoting).
#   bench/cpupairs.sh PAIRS 'COMMAND A' 'COMMAND B'
#   e.g. bench/cpupairs.sh 9 'build-before/bin/airduel-cli --seed 1 --trials 1000000,1000000,1000000' \
#                            'build/bin/airduel-cli --seed 1 --trials 1000000,1000000,1000000'
set -euo pipefail

(($# == 3)) || { sed -n '3,9p' "$0" >&2; exit 2; }
pairs=$1
read -ra first <<<"$2"
read -ra second <<<"$3"
core=${CORE:-1}

# CPU seconds of one run, from the shell's own accounting of its children.
cpu() {
  local TIMEFORMAT='%3U %3S' t
  t=$( { time taskset -c "$core" "$@" >/dev/null 2>&1; } 2>&1 )
  awk '{printf "%.3f\n", $1 + $2}' <<<"$t"
}

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

as=() bs=() rs=()
for ((i = 0; i < pairs; ++i)); do
  # Alternate which one runs first.
  if ((i % 2)); then tb=$(cpu "${second[@]}"); ta=$(cpu "${first[@]}")
  else ta=$(cpu "${first[@]}"); tb=$(cpu "${second[@]}"); fi
  as+=("$ta") bs+=("$tb")
  rs+=("$(awk -v x="$tb" -v y="$ta" 'BEGIN {print (y > 0) ? x / y : 0}')")
  echo "pair $((i + 1)): A $ta s, B $tb s"
done
printf 'median A %s s, B %s s, median ratio B/A %.3f\n' \
  "$(printf '%s\n' "${as[@]}" | median)" "$(printf '%s\n' "${bs[@]}" | median)" \
  "$(printf '%s\n' "${rs[@]}" | median)"
