#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# melovir-table.exe in a Windows console under Wine shows its Russian text rightly whatever
# the console's code page, ru-RU's 866 and en-US's 437, and writes UTF-8 to a file or a pipe.
#   console_output.sh <wine-run> <melovir-table.exe>
wine_run=$1 table=$2
command -v script >/dev/null || { echo "no script(1) for a terminal"; exit 77; }
scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
fail() { echo "$*" >&2; exit 1; }
windows_table=$("$wine_run" winepath -w "$table" | tr -d '\r')

for page in 866 437; do
  # A terminal makes Wine give the program a console; cmd sets its code page first.
  LANG=C.UTF-8 script -qec "'$wine_run' cmd /c 'chcp $page >nul & $windows_table --point центр'" \
    /dev/null >"$scratch/console" 2>&1
  grep -q "'центр' is not one of" "$scratch/console" ||
    fail "code page $page: the console shows $(cat "$scratch/console")"
  LANG=C.UTF-8 script -qec "'$wine_run' cmd /c 'chcp $page >nul & $windows_table --title Вариант --header --at 1 --columns t'" \
    /dev/null >"$scratch/console" 2>&1
  grep -q "# title = Вариант" "$scratch/console" ||
    fail "code page $page, standard output: the console shows $(cat "$scratch/console")"
done

"$wine_run" "$table" --title Вариант --header --at 1 --columns t >"$scratch/file" 2>"$scratch/err" ||
  fail "to a file: $(cat "$scratch/err")"
grep -q "^# title = Вариант" "$scratch/file" || fail "to a file: $(cat "$scratch/file")"
"$wine_run" "$table" --point центр 2>&1 | grep -q "'центр' is not one of" ||
  fail "to a pipe: not UTF-8"
