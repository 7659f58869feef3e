#!/usr/bin/env bash
# «Сохранить изображение…» where the GL has no framebuffer objects, as Windows' own OpenGL 1.1
# on a virtual machine or a remote desktop: Mesa made to offer OpenGL 1.1 and only the
# extensions of 1998 and before. The pictures saved at 1, 2 and 4 times the window's pixels
# (picture_save, with every analysis arrow shown) are those saved with framebuffer objects:
# of the same size, showing a drawing, and identical to the pixel.
#
#   test_picture_save.sh <picture_save>
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 <picture_save>" >&2; exit 2; }
program=$1
steps=60
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$scratch/offscreen" "$scratch/gl11"
offscreen=$("$program" "$steps" "$scratch/offscreen") || fail "saving with framebuffer objects failed"
[[ $offscreen == *framebuffer-objects=yes* ]] || fail "the GL here has no framebuffer objects"
gl11=$(MESA_GL_VERSION_OVERRIDE=1.1 MESA_EXTENSION_MAX_YEAR=1998 "$program" "$steps" "$scratch/gl11") ||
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
