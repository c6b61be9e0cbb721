#!/usr/bin/env bash
# Installs the Debian packages the build needs when run as root; otherwise prints the exact
# install line and fails, so a fresh machine gets one clear instruction instead of a CMake error.
# Usage: scripts/ensure_packages.sh [extra-package ...]
# libbenchmark-dev and libboost-dev are for the benchmarks only (boost::signals2 is the message
# bus's yardstick); a build with -DORBDANCE_BENCH=OFF needs neither.
set -euo pipefail
packages=(cmake ninja-build ccache clang-format g++ pkg-config libglm-dev libbullet-dev libsdl2-dev nlohmann-json3-dev
          libspdlog-dev libfmt-dev libstb-dev libcli11-dev libgtest-dev libgmock-dev
          libbenchmark-dev libtweeny-dev libboost-dev libfluidsynth-dev timgm6mb-soundfont fonts-dejavu-core libgl-dev libegl1 libegl-mesa0 libgles2 libgl1-mesa-dri "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null || true
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "missing packages; install them with:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
