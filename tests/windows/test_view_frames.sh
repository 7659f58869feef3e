#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's 3D view under Wine at one moment of the default run (view_frame), against
#   linux <Linux view_frame>  the Linux build's frame: equal to the pixel, of the same size;
#   dpi <resolution>          the Windows frame at that resolution: its size and the box around
#                             the drawing are those at 96 dpi scaled by resolution / 96, to 2 %
#                             (points and lines keep their width in pixels), so the picture
#                             fills the view and stays centred.
# Every frame must show a drawing: over 1000 pixels that are neither background nor black.
#
#   test_view_frames.sh <wine-run> <view_frame.exe> linux <view_frame>
#   test_view_frames.sh <wine-run> <view_frame.exe> dpi <resolution>
set -euo pipefail
[[ $# -eq 4 ]] || { echo "usage: $0 <wine-run> <view_frame.exe> linux|dpi <other>" >&2; exit 2; }
wine_run=$1 windows=$2 mode=$3 other=$4
steps=120
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs a view_frame writing to the file last named; a skipped one skips the test.
frame() {
  local status=0
  "$@" || status=$?
  [[ $status -ne 77 ]] || exit 77
  [[ $status -eq 0 ]] || fail "$* exited with $status"
  local drawn
  drawn=$(convert "${!#}" -fill white -opaque black -fill black +opaque white \
    -format '%[fx:round(w*h*(1-mean))]' info:)
  [[ $drawn -gt 1000 ]] || fail "${!#}: no drawing in the view ($drawn pixels)"
}
size() { identify -format '%w %h' "$1"; }
# The box around what differs from the background: width, height, left, top.
box() { convert "$1" -trim -format '%w %h %X %Y' info: | tr -d +; }

frame "$wine_run" "$windows" "$steps" "$scratch/windows.png"
case $mode in
  linux)
    QT_QPA_PLATFORM=xcb frame "$other" "$steps" "$scratch/linux.png"
    [[ $(size "$scratch/windows.png") == $(size "$scratch/linux.png") ]] ||
      fail "sizes differ: Windows $(size "$scratch/windows.png"), Linux $(size "$scratch/linux.png")"
    differing=$(compare -metric AE "$scratch/windows.png" "$scratch/linux.png" null: 2>&1) || true
    [[ $differing == 0 ]] || fail "$differing pixels differ between the Windows and the Linux frame"
    echo "the Windows and the Linux frame after $steps steps: $(size "$scratch/linux.png"), equal"
    ;;
  dpi)
    MELOVIR_WINE_DPI=$other frame "$wine_run" "$windows" "$steps" "$scratch/scaled.png"
    read -ra at96 <<<"$(size "$scratch/windows.png") $(box "$scratch/windows.png")"
    read -ra scaled <<<"$(size "$scratch/scaled.png") $(box "$scratch/scaled.png")"
    for k in "${!at96[@]}"; do
      expected=$((at96[k] * other / 96))
      tolerance=$((expected / 50 > 4 ? expected / 50 : 4))
      ((scaled[k] - expected <= tolerance && expected - scaled[k] <= tolerance)) ||
        fail "at $other dpi: size and box ${scaled[*]}, at 96 dpi ${at96[*]}, expected $expected ± $tolerance for value $k"
    done
    echo "at $other dpi: size and box ${scaled[*]}; at 96 dpi: ${at96[*]}"
    ;;
  *) fail "unknown mode $mode" ;;
esac
