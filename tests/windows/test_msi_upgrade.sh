#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The MSI package's upgrades under Wine, in a Wine prefix of its own. The build's folder is also
# packed as 2.1, as 1.9 and as 2.0 once more (make-msi, as a later, an earlier and a rebuilt
# version of the same tree); then, installed silently one after the other:
#   2.0, the rebuilt 2.0, 2.1  each replaces the one before: the programs list holds one entry,
#                              of the version last installed, with the program's icon;
#   1.9 over 2.1               refused (the installer fails, with the message in Russian that a
#                              later version is installed), and 2.1 stays as it was;
# and removing 2.1 leaves no entry and no file.
#
#   test_msi_upgrade.sh <wine-run> <build folder> <make-msi>
set -euo pipefail
[[ $# -eq 3 ]] || { echo "usage: $0 <wine-run> <build folder> <make-msi>" >&2; exit 2; }
wine_run=$1 build=$2 make_msi=$3
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
icon="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")/resources/melovir.ico"
scratch=$(mktemp -d)
export MELOVIR_WINEPREFIX="$scratch/prefix"
export WINEPREFIX=$MELOVIR_WINEPREFIX
trap 'wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
installed="$WINEPREFIX/drive_c/Program Files/Melovir"

for packed in 2.1 1.9 "$version"; do
  "$make_msi" "$build" "$packed" "$scratch/melovir-$packed.msi" >/dev/null 2>&1 ||
    fail "make-msi could not pack $packed"
done
msiinfo export "$scratch/melovir-1.9.msi" LaunchCondition | grep -q 'более новая версия программы «\[ProductName\]»' ||
  fail "the refusal to install over a later version has no Russian message"

# The programs list: one line per entry. Its names come in the prefix's code page, so the
# entry's own values are read from the registry, whose export is UTF-16.
# Output through a file: the processes Wine starts beside a program may hold a pipe open long
# after it has ended.
entries() {
  "$wine_run" uninstaller --list >"$scratch/entries" 2>/dev/null
  tr -d '\r' <"$scratch/entries"
}
entry_value() {
  "$wine_run" reg export 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
    "$(winepath -w "$scratch/uninstall.reg" 2>/dev/null)" /y >/dev/null 2>&1
  iconv -f UTF-16 -t UTF-8 "$scratch/uninstall.reg" | tr -d '\r' |
    awk -v key="\"$1\"" -F= '/^\[/ { ours = 0 } /^"DisplayName"="Тарвиль"$/ { ours = 1 }
      ours && $1 == key { print $2 }' | tr -d '"'
}
# Installs one package silently; then exactly one entry of the version expected, with the
# program's own icon, and the program in place.
install_over() {
  "$wine_run" msiexec /i "$1" /qn || fail "installing $1 exited with $?"
  local count shown icon_file
  count=$(entries | grep -c . || true)
  [[ $count -eq 1 ]] || fail "after $1 the programs list holds $count entries:"$'\n'"$(entries)"
  shown=$(entry_value DisplayVersion)
  [[ $shown == "$2" ]] || fail "after $1 the entry is of version '$shown', not $2"
  "$wine_run" reg export 'HKLM\Software\Classes\Installer\Products' \
    "$(winepath -w "$scratch/products.reg" 2>/dev/null)" /y >/dev/null 2>&1
  icon_file=$(iconv -f UTF-16 -t UTF-8 "$scratch/products.reg" | tr -d '\r' |
    sed -n 's/^"ProductIcon"="\(.*\)"$/\1/p' | sed 's/\\\\/\\/g')
  [[ -n $icon_file ]] || fail "after $1 the entry has no icon"
  cmp -s "$(winepath -u "$icon_file" 2>/dev/null)" "$icon" || fail "the entry's icon $icon_file is not melovir.ico"
  [[ -f "$installed/melovir.exe" ]] || fail "after $1 no melovir.exe in $installed"
  count=$(find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/Тарвиль.lnk' | grep -c . || true)
  [[ $count -eq 1 ]] || fail "after $1 there are $count Start-menu entries «Тарвиль»"
  echo "$1: one entry, version $2, with the program's icon"
}

install_over "$build/melovir-$version-x64.msi" "$version"
install_over "$scratch/melovir-$version.msi" "$version"
install_over "$scratch/melovir-2.1.msi" 2.1

status=0
"$wine_run" msiexec /i "$scratch/melovir-1.9.msi" /qn || status=$?
[[ $status -ne 0 ]] || fail "1.9 installed over 2.1"
[[ $(entries | grep -c .) -eq 1 && $(entry_value DisplayVersion) == 2.1 ]] ||
  fail "refusing 1.9 changed the installed 2.1:"$'\n'"$(entries)"
[[ -f "$installed/melovir.exe" ]] || fail "refusing 1.9 removed the program"
echo "1.9 over 2.1: refused (exit status $status), 2.1 kept"

"$wine_run" msiexec /x "$scratch/melovir-2.1.msi" /qn || fail "removing 2.1 exited with $?"
[[ -z $(entries) ]] || fail "left in the programs list after removal: $(entries)"
left=$(find "$installed" 2>/dev/null || true)
[[ -z $left ]] || fail "left after removal: $left"
echo "2.1 removed: no entry, no file left"
