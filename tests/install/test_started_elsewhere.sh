#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program installed into a scratch prefix and started from a folder that holds neither
# document, as from a terminal in the home folder: it reads both from the installation's
# share/melovir, so no error report opens, and its main window ticks. With the documents
# removed from the installation too, the error report opens.
#
#   test_started_elsewhere.sh <build folder>
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 <build folder>" >&2; exit 2; }
build=$1
scratch=$(mktemp -d)
program=""
stop() {
  if [[ -n $program ]]; then
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
  fi
  program=""
}
trap 'stop; rm -rf "$scratch"' EXIT
source "$(dirname "$0")/../started_program.sh"

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
mkdir "$scratch/home"
start() { (cd "$scratch/home" && exec "$prefix/bin/melovir" >/dev/null 2>&1) & program=$!; }

start
wait_started "melovir started from $scratch/home"
stop
echo "started from another folder: documents found, ticking"

rm "$prefix/share/melovir/View.rtf" "$prefix/share/melovir/help.rtf"
start
wait_report "melovir without its documents"
stop
echo "without the documents anywhere: the error report opens"
