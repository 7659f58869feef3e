#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# melovir.exe's manifest under Wine, as the system's loader reads it: awareness of each
# monitor's resolution (PerMonitorV2, falling back to PerMonitor; "true/pm" for Windows 8.1)
# and long paths. A process with that manifest is, from its start, as aware as Qt's start-up
# makes a process without one, and Qt's start-up changes nothing of it.
#
#   test_manifest.sh <wine-run> <process_settings.exe> <process_settings_manifested.exe> <melovir.exe>
set -euo pipefail
[[ $# -eq 4 ]] || { echo "usage: $0 <wine-run> <plain> <manifested> <melovir.exe>" >&2; exit 2; }
wine_run=$1 plain=$2 manifested=$3 program=$4
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Output through a file: the processes Wine starts beside a program may hold a pipe open long
# after it has ended.
windows_path() { local path; path=$(realpath "$1"); echo "Z:${path//\//\\}"; }
settings_of() {
  "$wine_run" "$1" "$(windows_path "$program")" >"$scratch/out" 2>"$scratch/errors" ||
    fail "process_settings failed: $(cat "$scratch/errors")"
  cat "$scratch/out"
}
setting() { sed -n "s/^$1=//p" <<<"$2" | tr -d '\r'; }

melovir=$(settings_of "$manifested")
echo "with the manifest:"$'\n'"$melovir"
[[ $(setting dpiAware "$melovir") == "true/pm" ]] || fail "melovir.exe: dpiAware is not true/pm"
[[ $(setting dpiAwareness "$melovir") == "PerMonitorV2, PerMonitor" ]] ||
  fail "melovir.exe: dpiAwareness is not PerMonitorV2, PerMonitor"
[[ $(setting longPathAware "$melovir") == "true" ]] || fail "melovir.exe: longPathAware is not true"

qt=$(settings_of "$plain")
echo "without a manifest:"$'\n'"$qt"
[[ $(setting after "$qt") == per-monitor* ]] || fail "Qt makes the process $(setting after "$qt") aware"
[[ $(setting before "$melovir") == "$(setting after "$qt")" ]] ||
  fail "the manifest makes the process $(setting before "$melovir") aware, Qt $(setting after "$qt")"
[[ $(setting after "$melovir") == "$(setting before "$melovir")" ]] ||
  fail "Qt's start-up changed the manifest's awareness to $(setting after "$melovir")"
echo "the manifest's awareness is Qt's own: $(setting after "$qt")"
