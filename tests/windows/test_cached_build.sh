#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/windows/cached-build without building anything: every tool a recipe runs is replaced
# by one that writes a log to standard output, as the real configure and build steps do.
# Checked for each recipe: the first (uncached) run and the second (cached) run print the same
# one line, the cache's prefix, and nothing else; a source package whose version differs from
# the installed package's stops the build with a message naming both versions.
#
#   test_cached_build.sh <repository> <recipe>...
set -euo pipefail
repository=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tools="$scratch/tools"
mkdir -p "$tools"

# A tool that logs like a build step; `cmake --install` also makes the folders that an install
# leaves for the recipe to edit, and `apt-get source` unpacks a folder with a configure script
# and a Makefile.
stub() { printf '#!/usr/bin/env bash\n%s\n' "$2" >"$tools/$1" && chmod +x "$tools/$1"; }
log='for i in $(seq 200); do echo "[$i/200] building step $i of $0 $*"; done'
for tool in cmake make ninja x86_64-w64-mingw32-g++-posix; do
  stub "$tool" "$log"'
for a; do [[ $a == -DCMAKE_INSTALL_PREFIX=* ]] && echo "${a#*=}" >"'"$scratch"'/install-prefix"; done
if [[ ${1:-} == --install ]]; then mkdir -p "$(cat "'"$scratch"'/install-prefix")/lib/cmake/QCustomPlotQt6"; fi
exit 0'
done
stub apt-get "$log"'
[[ $1 == source ]] || exit 1
package=${3%%=*}
mkdir -p "$package-1.0"
printf "#!/usr/bin/env bash\n%s\n" '"'$log'"' >"$package-1.0/configure"
chmod +x "$package-1.0/configure"
printf "SOURCES = a.c \\\\\n\tb.c\n" >"$package-1.0/Makefile"'
stub apt-cache 'printf "Package: %s\nVersion: %s\n" "$2" "${SOURCE_VERSION:-1.0-1}"'
stub dpkg-query 'format=$2; shift 2
for p; do [[ $format == *Package* ]] && echo "$p 1.0-1" || echo "1.0-1"; done'

run() { PATH="$tools:$PATH" XDG_CACHE_HOME="$scratch/cache" "$repository/scripts/windows/cached-build" "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

for recipe; do
  expected=$(run "$recipe" --print-prefix)
  [[ $expected == "$scratch/cache/melovir/$recipe-"*/prefix ]] || fail "$recipe: prefix $expected"
  SOURCE_VERSION=2.0-1 run "$recipe" >"$scratch/out" 2>"$scratch/err" && fail "$recipe: built a mismatched source"
  grep -q '1\.0-1.*2\.0-1' "$scratch/err" || fail "$recipe: message without both versions: $(cat "$scratch/err")"
  for pass in uncached cached; do
    run "$recipe" >"$scratch/out" 2>"$scratch/err" || fail "$recipe, $pass: $(tail -n 5 "$scratch/err")"
    [[ $(cat "$scratch/out") == "$expected" ]] || fail "$recipe, $pass: standard output was $(head -c 300 "$scratch/out")"
  done
  [[ -d $expected && -f $(dirname "$expected")/complete ]] || fail "$recipe: no complete cache"
  echo "$recipe: uncached and cached runs print only $expected"
done
