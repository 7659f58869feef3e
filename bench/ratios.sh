#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The main window against the floor window (bench/floor_window.cpp), side by side in one
# Xvfb session: alternating runs of each, the median of each figure, and three ratios.
#   start-up  launch to the first top-level window mapped on the screen
#   CPU       whole-process CPU seconds per second while the default run animates
#   memory    resident set at the end of that span
# Usage: bench/ratios.sh [BUILD_DIR [PAIRS [SECONDS]]]   (defaults: build-release 5 10)
set -euo pipefail

build=$(cd "${1:-build-release}" && pwd)
pairs=${2:-5}
span=${3:-10}
settle=2  # seconds after mapping before CPU is counted: start-up work is over by then

for program in "$build/melovir" "$build/bench/floor_window"; do
  [[ -x "$program" ]] || { echo "ratios: $program is missing; build first" >&2; exit 1; }
done

if [[ -z "${RATIOS_DISPLAY_UP:-}" ]]; then
  exec env RATIOS_DISPLAY_UP=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$pairs" "$span"
fi

ticks_per_second=$(getconf CLK_TCK)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# CPU clock ticks of the process and all its threads so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# One run of the program in $2 from directory $1; prints "startup_s cpu_per_s rss_kib".
measure() {
  local dir=$1 program=$2 events=$work/events
  rm -f "$events"
  mkfifo "$events"
  stdbuf -oL xev -root -event substructure >"$events" 2>/dev/null &
  local watcher=$!
  exec 3<"$events"
  sleep 0.3  # the watcher's own window is mapped before the program starts
  while read -r -t 0.01 _ <&3; do :; done
  local launched=$EPOCHREALTIME
  (cd "$dir" && exec "$program" >/dev/null 2>&1) &
  local pid=$!
  local line mapped=""
  while read -r -t 30 line <&3; do
    if [[ $line == MapNotify* ]]; then mapped=$EPOCHREALTIME; break; fi
  done
  exec 3<&-
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  [[ -n $mapped ]] || { echo "ratios: $program never mapped a window" >&2; kill "$pid"; exit 1; }
  sleep "$settle"
  local before after rss
  before=$(cpu_ticks "$pid")
  sleep "$span"
  after=$(cpu_ticks "$pid")
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v l="$launched" -v m="$mapped" -v b="$before" -v a="$after" -v t="$ticks_per_second" \
      -v s="$span" -v r="$rss" 'BEGIN { printf "%.3f %.4f %d\n", m - l, (a - b) / t / s, r }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for ((k = 1; k <= pairs; ++k)); do
  measure "$build" "$build/melovir" >>"$work/melovir"
  measure "$build" "$build/bench/floor_window" >>"$work/floor"
  echo "pair $k: melovir $(tail -1 "$work/melovir"), floor $(tail -1 "$work/floor")" >&2
done

printf '%-10s %12s %12s %8s\n' figure melovir floor ratio
for column in 1 2 3; do
  name=$(echo "start-up_s cpu_s/s rss_KiB" | cut -d' ' -f"$column")
  ours=$(cut -d' ' -f"$column" "$work/melovir" | median)
  floor=$(cut -d' ' -f"$column" "$work/floor" | median)
  awk -v n="$name" -v o="$ours" -v f="$floor" 'BEGIN { printf "%-10s %12s %12s %7.2fx\n", n, o, f, o / f }'
done
