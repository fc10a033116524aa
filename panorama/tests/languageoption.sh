#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The viewer started as a user starts it, on a virtual display: --language names the window's
# language over the remembered choice, the remembered choice holds without it, and neither the
# system's locale nor a bad name makes it English. The window's title, as the X server has it,
# tells the language.
#   languageoption.sh PANORAMA XWININFO   (run under xvfb-run)
set -u
viewer=$1
xwininfo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
printf '200\n2\n3\n1000\n10\n3\n1400\n' > config.dat
export XDG_CONFIG_HOME="$work/config"
failed=0

# The title of the window started with the arguments given, once it is up.
title_of() {
  "$viewer" "$@" > viewer.out 2>&1 &
  pid=$!
  title=""
  waited=0
  # Up to two minutes: on a loaded machine the software-rendered window can take long to map.
  for _ in $(seq 1 600); do
    title=$(LC_ALL=C.UTF-8 "$xwininfo" -root -tree 2>/dev/null | grep -o '"[^"]*config\.dat"' | head -n 1)
    [ -n "$title" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "the viewer ended before its window showed" >> viewer.out
      break
    fi
    sleep 0.2
    waited=$((waited + 1))
  done
  if [ -z "$title" ]; then
    # What the server had instead: to tell a slow start from a wrong window.
    { echo "after ${waited} waits of 0.2 s the windows were:"
      LC_ALL=C.UTF-8 "$xwininfo" -root -tree 2>&1 | grep '"' | head -n 20; } >> viewer.out
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  printf '%s\n' "$title"
}

expect() {  # what, language, arguments...
  what=$1 language=$2
  shift 2
  title=$(title_of "$@")
  case "$language:$title" in
    en:*"Panorama — air defence battery versus aircraft — config.dat"*) ;;
    ru:*"Панорама — дуэль батареи ПВО и самолета — config.dat"*) ;;
    *) echo "FAIL $what: expected $language, the window is titled [$title]"; cat viewer.out; failed=1; return ;;
  esac
  echo "ok   $what"
}

remember() {
  mkdir -p "$XDG_CONFIG_HOME/airduel"
  printf '[interface]\nlanguage=%s\n' "$1" > "$XDG_CONFIG_HOME/airduel/airduel.conf"
}

LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 expect "nothing chosen, an English locale" ru
expect "--language en" en --language en
expect "--language=en" en --language=en
remember en
expect "English remembered" en
expect "--language ru over English remembered" ru --language ru
remember ru
expect "--language en over Russian remembered" en --language en

"$viewer" --language de > bad.out 2>&1
status=$?
if [ "$status" -ne 2 ] || ! grep -q "unknown language 'de' (ru or en)" bad.out; then
  echo "FAIL --language de: status $status"; cat bad.out; failed=1
else
  echo "ok   --language de refused"
fi
exit $failed
