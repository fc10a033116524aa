#!/usr/bin/env bash
# Installs the Debian packages that airduel needs and that are not installed yet.
#   deps.sh        what building and running needs
#   deps.sh test   that, and what the tests and benchmarks need
set -euo pipefail

pkgs=(g++ cmake make libpcg-cpp-dev libcli11-dev nlohmann-json3-dev)
if [[ "${1:-}" == test ]]; then
  pkgs+=(libgtest-dev libbenchmark-dev locales)
fi

sudo_=()
if [[ $(id -u) -ne 0 ]]; then sudo_=(sudo); fi

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${sudo_[@]}" apt-get update -qq
  "${sudo_[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The report tests also check a locale whose decimal symbol is a comma.
if [[ "${1:-}" == test ]] && ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf8$'; then
  "${sudo_[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
