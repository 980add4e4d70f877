#!/usr/bin/env bash
# validate.sh desktop|metainfo FILE: the freedesktop validators on a file of
# the installation; skipped (77) where the validator is not installed.
set -u
case "$1" in
  desktop)
    command -v desktop-file-validate >/dev/null || { echo "desktop-file-validate not installed"; exit 77; }
    # Errors, warnings and hints alike: the entry must come out clean.
    out=$(desktop-file-validate "$2" 2>&1); rc=$?
    [ -n "$out" ] && echo "$out"
    [ "$rc" = 0 ] && [ -z "$out" ]
    ;;
  metainfo)
    command -v appstreamcli >/dev/null || { echo "appstreamcli not installed"; exit 77; }
    appstreamcli validate --no-net --pedantic "$2"
    ;;
  *) echo "usage: $0 desktop|metainfo FILE" >&2; exit 2 ;;
esac
