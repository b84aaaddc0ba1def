#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with.
# Only missing packages are installed; when not root, prints the command and stops.
set -euo pipefail
PACKAGES=(
  cmake g++ ccache pkg-config make zip
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev libdeflate-dev
  libbox2d-dev nlohmann-json3-dev libpugixml-dev libssl-dev
  libcurl4-openssl-dev libcpp-httplib-dev libzip-dev libsqlite3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  fonts-wqy-microhei librsvg2-bin xvfb xauth python3
  clang-14 libclang-rt-14-dev clang-format
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# The web build's toolchain, browser and library sources.
web() { "$(dirname "$0")/web/install.sh"; }
[ ${#missing[@]} -eq 0 ] && { web; exit 0; }
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:"
  echo "  apt-get update && apt-get install -y ${missing[*]}"
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
web
