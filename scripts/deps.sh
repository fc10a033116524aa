#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that airduel needs and that are not installed yet.
#   deps.sh        what building and running needs
#   deps.sh test   that, and what the tests and benchmarks need
set -euo pipefail

# Build tools and libraries (g++ brings OpenMP for the parameter study); Qt 6 Widgets and
# Data Visualization for the windows (Debian's Data Visualization CMake package is only found
# with qt6-declarative-dev installed), Charts for the study window and the large results
# chart, SVG for the study window, Qt's own Russian texts; Mesa's software OpenGL for the 3D
# chart; fonts with Cyrillic (Tahoma-like, Arial-compatible); pandoc for the manual pages;
# gettext's tools for the English catalogue; Qt's LinguistTools (CMake package and lupdate,
# lrelease) for the window programs' catalogue; Boost's headers for the Sobol sequence of the
# sensitivity indices (a header only: nothing is linked, the batch program starts as fast);
# pybind11 and Python's headers for the Python module, NumPy for its tables.
pkgs=(g++ cmake make libpcg-cpp-dev libcli11-dev nlohmann-json3-dev libboost-dev pybind11-dev python3-dev python3-numpy
      qt6-base-dev libqt6opengl6-dev qt6-datavisualization-dev qt6-declarative-dev libgl1-mesa-dri
      qt6-charts-dev qt6-svg-dev qt6-translations-l10n qt6-tools-dev qt6-l10n-tools
      fonts-wine fonts-liberation fonts-dejavu-core pandoc gettext)
if [[ "${1:-}" == test ]]; then
  # Tests: GoogleTest and Benchmark, a comma locale, a virtual display and xwininfo to read a
  # running window's title, Qt's GTK platform theme (the dark desktop theme test), the desktop
  # entry and AppStream validators, clang with its sanitizer and fuzzer runtimes, lintian for
  # the package check, valgrind for the benchmarks' instruction counts (bench/instructions.sh),
  # poppler's pdftotext and pdftoppm to read the PDF reports back; pytest, pandas and for the
  # example notebook matplotlib, nbconvert and the Python kernel it runs the cells in.
  pkgs+=(libgtest-dev libbenchmark-dev locales xvfb xauth x11-utils qt6-gtk-platformtheme desktop-file-utils clang
         libclang-rt-14-dev lintian appstream valgrind poppler-utils python3-pytest python3-pandas python3-matplotlib
         python3-nbconvert python3-ipykernel)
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
  "${sudo_[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

# The report tests also check a locale whose decimal symbol is a comma.
if [[ "${1:-}" == test ]] && ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf8$'; then
  "${sudo_[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
fi
