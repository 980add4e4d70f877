#!/usr/bin/env bash
# ./vorlix.sh start : installs what is missing, builds and starts the program
# ./vorlix.sh test  : installs what is missing, builds and runs every test
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ pkg-config libgtest-dev libbenchmark-dev qt6-base-dev qt6-charts-dev qt6-serialport-dev
          libqt6opengl6-dev libhidapi-dev xvfb xauth x11-utils fonts-dejavu-core
          qt6-translations-l10n)
# What only the tests use: LinuxCNC's standalone G-code interpreter (rs274),
# which reads the G-code files the program writes.
test_packages=(linuxcnc-uspace)

install_missing() {
  local missing=()
  for p in "${packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)"
}

case "${1:-}" in
  start)
    install_missing
    build
    exec env -u LC_ALL LC_NUMERIC="${LC_NUMERIC:-fr_FR.UTF-8}" ./build/bin/vorlix
    ;;
  test)
    install_missing "${test_packages[@]}"
    build
    cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j"$(nproc)"
    ;;
  *)
    echo "usage: $0 start|test" >&2
    exit 2
    ;;
esac
