#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows package's licences: every library, plugin and translation that make-zip packs
# beside the programs falls under a stanza of licenses/copyright.txt of its own (the last whose
# Files patterns match, as in Debian's format), not under Melovir's "Files: *"; every file of
# "licenses" that the copyright file names is in the package, and the zip holds them too.
#
#   test_package_licences.sh <build folder>
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 <build folder>" >&2; exit 2; }
build=$1
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="melovir-$version-windows-x64"
stage="$build/$name"
copyright="$stage/licenses/copyright.txt"
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -f $copyright ]] || fail "no licenses/copyright.txt in $stage"
[[ -f $stage/licenses/GPL-3.txt ]] || fail "no licenses/GPL-3.txt in $stage"

# The Files patterns of each stanza, one stanza per line, in the file's order.
stanzas=$(awk '/^Files:/ { files = substr($0, 7); more = 1; next }
  more && /^[ \t]/ { files = files " " $0; next }
  more { print files; more = 0 }' "$copyright")
stanza_of() {
  local file=$1 line pattern found=""
  while read -r line; do
    for pattern in $line; do
      # shellcheck disable=SC2053
      [[ $file == $pattern ]] && found=$line
    done
  done <<<"$stanzas"
  echo "$found"
}

checked=0
while read -r file; do
  case $file in
    *.dll | translations/*) ;;
    *) continue ;;
  esac
  stanza=$(set -f; stanza_of "$file")
  [[ -n $stanza && $stanza != "*" ]] || fail "$file falls under Melovir's own licence"
  checked=$((checked + 1))
done < <(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[[ $checked -gt 0 ]] || fail "no library in $stage"

for named in $(grep -o 'licenses/[A-Za-z0-9.+-]*\.txt' "$copyright" | sort -u); do
  [[ -f "$stage/$named" ]] || fail "the copyright file names $named, which the package lacks"
  unzip -l "$build/$name.zip" "$name/$named" >/dev/null || fail "the zip lacks $named"
done
echo "$checked libraries, plugins and translations each under a licence of its own"
