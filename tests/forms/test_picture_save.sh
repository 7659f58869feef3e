#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# «Сохранить изображение…» where the GL has no framebuffer objects, as Windows' own OpenGL 1.1
# on a virtual machine or a remote desktop: Mesa made to offer OpenGL 1.1 and only the
# extensions of 1998 and before. The pictures saved at 1, 2 and 4 times the window's pixels
# (picture_save, with every analysis arrow shown) are those saved with framebuffer objects:
# of the same size, showing a drawing, and identical to the pixel.
#
# Under Wine, whose OpenGL passes the calls on to Mesa, the Windows build's program takes the
# same variables, and calls the functions Windows' OpenGL 1.1 has, no others.
#
#   test_picture_save.sh <picture_save> [<wine-run>]
set -euo pipefail
[[ $# -eq 1 || $# -eq 2 ]] || { echo "usage: $0 <picture_save> [<wine-run>]" >&2; exit 2; }
program=$1 wine_run=${2:-}
steps=60
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Saves into the folder named, printing what the program prints; under Wine through a file,
# since the processes Wine starts beside a program may hold a pipe open after it has ended.
save_into() {
  mkdir "$scratch/$1"
  if [[ -n $wine_run ]]; then
    "$wine_run" "$program" "$steps" "Z:${scratch//\//\\}\\$1" >"$scratch/$1.out"
  else
    "$program" "$steps" "$scratch/$1" >"$scratch/$1.out"
  fi
  cat "$scratch/$1.out"
}
offscreen=$(save_into offscreen) || fail "saving with framebuffer objects failed"
[[ $offscreen == *framebuffer-objects=yes* ]] || fail "the GL here has no framebuffer objects"
gl11=$(MESA_GL_VERSION_OVERRIDE=1.1 MESA_EXTENSION_MAX_YEAR=1998 save_into gl11) ||
  fail "saving without framebuffer objects failed"
[[ $gl11 == *framebuffer-objects=no* ]] || fail "Mesa still offers framebuffer objects"

size() { identify -format '%w %h' "$1"; }
read -r width height <<<"$(size "$scratch/offscreen/view-1.png")"
for factor in 1 2 4; do
  with="$scratch/offscreen/view-$factor.png" without="$scratch/gl11/view-$factor.png"
  [[ $(size "$with") == "$((width * factor)) $((height * factor))" ]] ||
    fail "the picture at $factor x is $(size "$with")"
  [[ $(size "$without") == $(size "$with") ]] ||
    fail "at $factor x without framebuffer objects the picture is $(size "$without"), not $(size "$with")"
  drawn=$(convert "$without" -precision 16 -fill black +opaque white -format '%[fx:round(w*h*(1-mean))]' info:)
  [[ $drawn -gt $((1000 * factor * factor)) ]] || fail "at $factor x no drawing ($drawn pixels)"
  differing=$(compare -metric AE "$with" "$without" null: 2>&1) || true
  echo "${factor} x: $(size "$with"), $drawn pixels drawn, $differing differing"
  [[ $differing == 0 ]] || fail "at $factor x the pictures differ in $differing pixels"
done
