#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The default run's clip as «Записать анимацию…» writes it, read by ImageMagick, a decoder
# apart from the program's giflib: 541 frames of 10 hundredths of a second, each left in place
# for the next (disposal None), played in an endless loop; its first, middle and last frames,
# laid over those before them as a decoder shows them, equal to the pixel the pictures that
# «Сохранить изображение…» saved of those steps, and each shows a drawing.
#
#   test_animation_frames.sh <animation_clip> [<runner>]   (the Windows build's runner: wine-run)
set -euo pipefail
[[ $# -ge 1 && $# -le 2 ]] || { echo "usage: $0 <animation_clip> [<runner>]" >&2; exit 2; }
program=$1
runner=()
[[ $# -eq 2 ]] && runner=("$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

status=0
"${runner[@]}" "$program" "$scratch" || status=$?
[[ $status -eq 0 ]] || fail "animation_clip exited with $status"
clip="$scratch/clip.gif"
# One value per frame, each different value once.
values() { identify -format "$1\n" "$clip" | sort -u | paste -sd ' '; }

frames=$(identify -format '%n\n' "$clip" | head -n 1)
[[ $frames == 541 ]] || fail "$frames frames, not 541"
[[ $(values %T) == 10 ]] || fail "delays $(values %T), not 10 hundredths of a second each"
[[ $(values %D) == None ]] || fail "disposals $(values %D), not None"
loops=$(identify -verbose "$clip[0]" | sed -n 's/^ *Iterations: //p')
[[ $loops == 0 ]] || fail "$loops iterations, not 0 (endless)"

for step in 1 271 541; do
  shown="$scratch/shown-$step.png"
  convert "$clip[0-$((step - 1))]" -flatten "$shown"
  saved="$scratch/step-$step.png"
  differing=$(compare -metric AE "$shown" "$saved" null: 2>&1) || true
  [[ $differing == 0 ]] || fail "frame $step: $differing pixels differ from the saved picture"
  drawn=$(convert "$shown" -fill black +opaque white -format '%[fx:round(w*h*(1-mean))]' info:)
  [[ $drawn -gt 1000 ]] || fail "frame $step shows no drawing ($drawn pixels)"
done
echo "541 frames of 10 cs in an endless loop, $(stat -c %s "$clip") bytes; frames 1, 271 and 541 are the saved pictures"
