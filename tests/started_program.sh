# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that start the packed or installed program as its users do and look at
# it from outside with xdotool and ImageMagick: fail, and wait_started, which waits for the main
# window and checks that no error report opened and that the window's picture changes (it
# ticks). Needs $scratch, a folder of the caller's own.

main_title='^Качение конуса по конусу \(без проскальзывания\)$'
report_title='^Тарвиль$'

fail() { echo "FAIL: $*" >&2; exit 1; }

# Whether an error report (a box with the application title) is open.
report_open() { xdotool search --name "$report_title" >/dev/null 2>&1; }

# wait_started <what was started>
wait_started() {
  local window="" picture changed=false
  for _ in $(seq 120); do
    report_open && fail "$1: an error report opened"
    # Once mapped: a window that is named but not yet shown has no picture to read.
    window=$(xdotool search --onlyvisible --name "$main_title" 2>/dev/null | head -n 1) &&
      [[ -n $window ]] && break
    sleep 0.5
  done
  [[ -n $window ]] || fail "$1: no main window"
  import -window "$window" "$scratch/first.png"
  for _ in $(seq 40); do
    import -window "$window" "$scratch/now.png"
    picture=$(compare -metric AE "$scratch/first.png" "$scratch/now.png" null: 2>&1) || true
    [[ $picture != 0 ]] && changed=true && break
    sleep 0.25
  done
  $changed || fail "$1: the main window does not change"
  report_open && fail "$1: an error report opened"
  return 0
}

# wait_report <what was started>: an error report opens (before the main window shows).
wait_report() {
  for _ in $(seq 120); do
    report_open && return 0
    sleep 0.5
  done
  fail "$1: no error report opened"
}
