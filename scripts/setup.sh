#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
# Safe to run again: it prints what it installs and does nothing when all is there.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config lld clang-format
  libsdl2-dev libsdl2-ttf-dev libbox2d-dev libglm-dev nlohmann-json3-dev libpugixml-dev
  libssl-dev libsqlite3-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libclang-rt-14-dev
  x11-utils libx11-dev libxdamage-dev
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The data generators (tools/generate/, checked by the suite) need a Python 3, whichever one.
if ! command -v python3 >/dev/null 2>&1; then
  missing+=(python3)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
