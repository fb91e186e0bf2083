#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libpng-dev libfreetype-dev libogg-dev libvorbis-dev libcairo2-dev
  googletest libgtest-dev libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra xvfb xauth libx11-dev libxtst-dev libgl1-mesa-dri
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y "${missing[@]}"
fi
