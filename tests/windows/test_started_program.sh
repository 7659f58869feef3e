#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The packed Windows program started as its users start it, under Wine, each time in a Wine
# prefix of its own:
#   folder  unpacked into a folder named as on a Russian desktop, with spaces
#           ("…\Рабочий стол\Мои программы\melovir 2.0"), started from there as Explorer does;
#   elsewhere  unpacked there, and started from another folder (as from a console), so that it
#           reads its documents from its own folder;
#   msi     installed silently from the MSI package, started through its Start-menu entry
#           «Тарвиль», then removed silently, which must leave no file of it;
#   variant installed from the MSI package, a variant file in a Cyrillic folder opened as
#           Explorer opens it on a double-click: through the command the package registered
#           for .melovir, in the file's own folder; the main window shows the variant's title.
# Each start must find the documents (the main window opens and no error report does) and tick
# (the main window's picture changes).
#
#   test_started_program.sh <wine-run> <build folder> folder|elsewhere|msi|variant
set -euo pipefail
[[ $# -eq 3 ]] || { echo "usage: $0 <wine-run> <build folder> folder|elsewhere|msi|variant" >&2; exit 2; }
wine_run=$1 build=$2 mode=$3
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
scratch=$(mktemp -d)
export MELOVIR_WINEPREFIX="$scratch/prefix"
export WINEPREFIX=$MELOVIR_WINEPREFIX
trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
source "$(dirname "$0")/../started_program.sh"

# Makes the prefix before the program starts, so that the wait for its window, which starts
# with it, is not spent on Wine setting up a new prefix (long on a loaded machine).
make_prefix() { "$wine_run" cmd /c exit >/dev/null 2>&1 || fail "Wine could not make a prefix"; }

# Waits for the main window and checks it; then ends the prefix's programs.
check_started() {
  wait_started "$1"
  wineserver -k
  wineserver -w
  echo "$1: started, documents found, ticking"
}

case $mode in
  folder | elsewhere)
    folder="$scratch/Рабочий стол/Мои программы/melovir $version"
    mkdir -p "$folder" "$scratch/elsewhere"
    cp -r "$build/melovir-$version-windows-x64/." "$folder/"
    make_prefix
    if [[ $mode == folder ]]; then
      (cd "$folder" && "$wine_run" melovir.exe >/dev/null 2>&1 &)
      check_started "melovir.exe started in $folder"
    else
      (cd "$scratch/elsewhere" && "$wine_run" "$folder/melovir.exe" >/dev/null 2>&1 &)
      check_started "melovir.exe started from $scratch/elsewhere"
    fi
    ;;
  msi)
    msi="$build/melovir-$version-x64.msi"
    installed="$WINEPREFIX/drive_c/Program Files/Melovir"
    "$wine_run" msiexec /i "$msi" /qn || fail "silent install exited with $?"
    [[ -f "$installed/melovir.exe" && -f "$installed/View.rtf" ]] || fail "nothing installed in $installed"
    # The entry lies in the start menu of all users or, as Wine installs it, of the user.
    entry=$(find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/Тарвиль.lnk')
    [[ -n $entry ]] || fail "no Start-menu entry «Тарвиль»"
    "$wine_run" start /wait /b /unix "$entry" >/dev/null 2>&1 &
    check_started "the Start-menu entry «Тарвиль»"
    "$wine_run" msiexec /x "$msi" /qn || fail "silent removal exited with $?"
    left=$(find "$installed" "$entry" 2>/dev/null || true)
    [[ -z $left ]] || fail "left after removal: $left"
    echo "installed and removed silently; nothing left"
    ;;
  variant)
    msi="$build/melovir-$version-x64.msi"
    "$wine_run" msiexec /i "$msi" /qn || fail "silent install exited with $?"
    command=$("$wine_run" reg query 'HKCR\Melovir.Variant\shell\open\command' /ve 2>/dev/null | tr -d '\r')
    [[ $command == *'Melovir\melovir.exe" "%1"'* ]] || fail "no command opens a variant: $command"
    folder="$scratch/Рабочий стол/Уроки механики"
    mkdir -p "$folder"
    printf 'title = Вариант 3\r\nheight = 45\r\n' >"$folder/Вариант 3.melovir"
    (cd "$folder" && "$wine_run" start /unix "$folder/Вариант 3.melovir" >/dev/null 2>&1 &)
    main_title='^Качение конуса по конусу \(без проскальзывания\) — Вариант 3$'
    check_started "Вариант 3.melovir opened from $folder through its type"
    ;;
  *) fail "unknown mode $mode" ;;
esac
