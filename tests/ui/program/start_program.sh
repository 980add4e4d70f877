#!/usr/bin/env bash
# Starts the built program under Xvfb with a temporary program folder and the
# comma locale, waits for its main window, closes it as a window manager does
# (WM_DELETE_WINDOW to the shown window, never the toolkit's 1x1 leader window)
# and checks the exit code.
set -u
exe="$1"
xwm="$2"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cp -r "$(dirname "$exe")/Lang" "$home/" 2>/dev/null
cp "$(dirname "$exe")/VORLIX.INI" "$home/" 2>/dev/null

run() {
  unset LC_ALL
  export VORLIX_HOME="$home" LC_NUMERIC=fr_FR.UTF-8 QT_QPA_PLATFORM=xcb
  "$exe" >"$home/out.log" 2>&1 &
  pid=$!
  # wait for the shown window titled VORLIX
  for _ in $(seq 1 100); do
    if "$xwm" has VORLIX; then found=1; break; fi
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.2
  done
  if [ "${found:-0}" != 1 ]; then
    echo "main window did not appear"; cat "$home/out.log"; kill "$pid" 2>/dev/null; exit 1
  fi
  # close it as the window manager would; its title may still change while
  # the first activation runs, so the window is looked for again a while
  closed=0
  for _ in $(seq 1 25); do
    if "$xwm" close VORLIX; then closed=1; break; fi
    sleep 0.2
  done
  if [ "$closed" != 1 ]; then
    echo "main window could not be asked to close"; "$xwm" list; kill -9 "$pid"; exit 1
  fi
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  if kill -0 "$pid" 2>/dev/null; then echo "program did not end"; kill -9 "$pid"; exit 1; fi
  wait "$pid"; rc=$?
  cat "$home/out.log"
  if [ "$rc" != 4 ]; then echo "exit code $rc, expected 4"; exit 1; fi
  echo "program started, showed its window and ended with code 4"
}

if [ -z "${DISPLAY:-}" ] || [ "${VX_XVFB_INNER:-}" != 1 ]; then
  export VX_XVFB_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
run
