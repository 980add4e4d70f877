#!/usr/bin/env bash
# Runs a test program on a virtual X display with the comma locale.
set -u
export QT_QPA_PLATFORM=xcb LC_NUMERIC=fr_FR.UTF-8
exec xvfb-run -a -s "-screen 0 1366x768x24" "$@"
