#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need; only the ones
# that are missing, through sudo when not root. --web adds what the web build needs, --test what
# every test needs (the web build's too).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  libsdl2-dev libepoxy-dev librecast-dev libbullet-dev libopenal-dev libsqlite3-dev libssl-dev
  nlohmann-json3-dev libstb-dev libglm-dev fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth x11-utils libgl1-mesa-dri libglx-mesa0
)
# The web build makes its compiler with debootstrap and generates SQLite's single source file
# with tclsh; the browser test plays the page in Debian's Chromium. The tests also check the
# layout and the lint of the code.
web_packages=(debootstrap dpkg-dev tcl python3 gzip)
case "${1:-}" in
  --test) packages+=(clang libclang-rt-14-dev clang-format clang-tidy chromium "${web_packages[@]}") ;;
  --web) packages+=("${web_packages[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
