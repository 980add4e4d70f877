#!/usr/bin/env bash
# Installs the program into a temporary DESTDIR and starts the installed copy
# twice on an X server of its own, with an empty HOME:
# - the first start fills the user folder from the installed data, leaves the
#   installed folder alone (writable here, as it is for root) and shows the
#   main window;
# - the second start runs the menu entry's command under a "." locale, and
#   keeps the VORLIX.INI that the user changed in between.
# Each start ends with SIGTERM, which the program turns into an orderly end
# with exit code 4.
set -u
build="$1"
tmp=$(mktemp -d)
pid="" xpid="" display="" found=0
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$tmp/xvfb.log" ] && { echo "--- X server"; cat "$tmp/xvfb.log"; }
  [ -f "$tmp/out.log" ] && { echo "--- program output"; cat "$tmp/out.log"; }
  exit 1
}

root="$tmp/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 \
  || { cat "$tmp/install.log"; fail "cmake --install"; }
exe="$root/usr/bin/vorlix"
for f in usr/bin/vorlix usr/share/vorlix/VORLIX.INI usr/share/vorlix/VORLIX.html \
         usr/share/vorlix/Lang/FRANCAIS.LNG usr/share/vorlix/Lang/ANGLAIS.LNG \
         usr/share/vorlix/Lang/ESPAGNOL.LNG usr/share/vorlix/TUBE.FUS \
         usr/share/applications/vorlix.desktop usr/share/icons/hicolor/scalable/apps/vorlix.svg \
         usr/share/metainfo/org.vorlix.vorlix.metainfo.xml usr/lib/udev/rules.d/70-vorlix.rules \
         etc/security/limits.d/95-vorlix.conf usr/share/doc/vorlix/copyright; do
  [ -e "$root/$f" ] || fail "not installed: $f"
done
for lib in libVX_DLL.so libKivra.so libvxplatform.so; do
  [ -n "$(find "$root/usr/lib" -path '*/vorlix/*' -name "$lib" -print -quit)" ] || fail "not installed: $lib"
done
[ -z "$(find "$root/usr/bin" -name 'lib*')" ] || fail "libraries installed beside the program"

# An X server on a free display.
start_x() {
  [ -n "$xpid" ] && { kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; }
  : >"$tmp/display"
  Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
  xpid=$!
  for _ in $(seq 1 100); do grep -q '^[0-9]' "$tmp/display" 2>/dev/null && break; sleep 0.1; done
  grep -q '^[0-9]' "$tmp/display" || fail "Xvfb did not start"
  display=":$(head -n1 "$tmp/display")"
}
start_x

home="$tmp/home"
mkdir -p "$home"
user="$home/.local/share/vorlix"

# The program's main window: a top-level window of class "VORLIX" titled
# "VORLIX..." and wider than any of its message boxes.
main_window() {
  DISPLAY="$display" xwininfo -root -tree 2>/dev/null \
    | awk '/"VORLIX[^"]*": \("[^"]*" "VORLIX"\)/ { split($0, a, ")  "); split(a[2], s, "x"); if (s[1] + 0 >= 800) print $1 }'
}

# start COMMAND...: runs the installed program with the empty HOME and waits
# for its main window; an error box ("VORLIX - ERREUR") fails at once.
start() {
  launch "$@"
  # The toolkit could not reach the X server (seen once while many tests
  # started servers at the same moment): a new server, and a second try.
  if [ "$found" != 1 ] && grep -q 'could not connect to display' "$tmp/out.log" 2>/dev/null; then
    echo "the X server on $display could not be reached; starting another one"
    cat "$tmp/xvfb.log"
    start_x
    launch "$@"
  fi
  [ "$found" = 1 ] || fail "the main window did not appear"
}

launch() {
  env -u VORLIX_HOME -u XDG_DATA_HOME -u LD_LIBRARY_PATH -u QT_QPA_PLATFORM \
    HOME="$home" DISPLAY="$display" PATH="$root/usr/bin:$PATH" "$@" >"$tmp/out.log" 2>&1 &
  pid=$!
  found=0
  for _ in $(seq 1 150); do
    local windows
    windows=$(DISPLAY="$display" xwininfo -root -tree 2>/dev/null)
    if grep -q '"VORLIX - ERREUR"' <<<"$windows"; then fail "error box at start"; fi
    if [ -n "$(main_window)" ]; then found=1; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  if [ "$found" != 1 ]; then kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""; fi
}

stop() {
  kill -TERM "$pid"
  local rc
  wait "$pid"; rc=$?
  pid=""
  [ "$rc" = 4 ] || fail "exit code $rc, expected 4"
}

# First start: the user folder is filled, the installed folder left alone.
start env -u LC_ALL LC_NUMERIC=fr_FR.UTF-8 "$exe"
for f in VORLIX.INI VORLIX.html TUBE.FUS Lang/FRANCAIS.LNG Lang/ANGLAIS.LNG Lang/ESPAGNOL.LNG; do
  [ -f "$user/$f" ] || fail "first start did not copy $f into $user"
done
stop
[ "$(ls "$root/usr/bin")" = vorlix ] || fail "the program wrote into its installed folder: $(ls "$root/usr/bin")"

# The user changes the settings; the second start, from the menu entry's
# command under a "." locale, keeps them.
printf '[Essai]\r\nMarque=du premier lancement\r\n' >>"$user/VORLIX.INI"
read -ra cmd <<<"$(sed -n 's/^Exec=//p' "$root/usr/share/applications/vorlix.desktop")"
start env LC_ALL=C.UTF-8 LANG=C.UTF-8 "${cmd[@]}"
stop
grep -q 'Marque=du premier lancement' "$user/VORLIX.INI" || fail "the second start replaced VORLIX.INI"
echo "installed program: first start filled $user, second start kept the changed VORLIX.INI"
