#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# melovir-table's own standard output failing: a full disk and a closed output say why,
# with status 1; a reader that stops early (| head) ends the run quietly, also status 1.
table="$1"
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
fail() { echo "$*" >&2; exit 1; }

expect_failure() {  # name, expected message, then the shell redirection via eval
  name=$1 message=$2
  shift 2
  eval "\"\$table\" --duration 1000 2>\"\$scratch/err\" $*"
  status=$?
  [ "$status" -eq 1 ] || fail "$name: status $status"
  [ "$(cat "$scratch/err")" = "melovir-table: the output failed: $message" ] ||
    fail "$name: stderr '$(cat "$scratch/err")'"
}

expect_failure "full disk" "No space left on device" ">/dev/full"
expect_failure "closed output" "Bad file descriptor" ">&-"

{ "$table" --duration 100000 2>"$scratch/err"; echo $? >"$scratch/status"; } | head -n 1 >/dev/null
[ "$(cat "$scratch/status")" = 1 ] || fail "head: status $(cat "$scratch/status")"
[ ! -s "$scratch/err" ] || fail "head: stderr '$(cat "$scratch/err")'"

# --output beyond a file size limit: the write fails with its reason, the old file stays as it
# was and no temporary file is left beside it.
mkdir "$scratch/out" && printf 'old\n' >"$scratch/out/run.csv" || exit 1
(trap '' XFSZ; ulimit -f 8; "$table" --duration 1000 --output "$scratch/out/run.csv" 2>"$scratch/err")
status=$?
[ "$status" -eq 1 ] || fail "--output beyond the limit: status $status"
[ "$(cat "$scratch/err")" = "melovir-table: $scratch/out/run.csv: the output failed: File too large" ] ||
  fail "--output beyond the limit: stderr '$(cat "$scratch/err")'"
[ "$(cat "$scratch/out/run.csv")" = old ] || fail "--output beyond the limit: the old file changed"
[ "$(ls -A "$scratch/out")" = run.csv ] || fail "--output beyond the limit: left $(ls -A "$scratch/out")"
