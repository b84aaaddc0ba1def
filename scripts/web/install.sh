#!/usr/bin/env bash
# Installs what the web build needs: Debian's emscripten toolchain, chromium for the browser test,
# and the source packages of the libraries that are compiled to WebAssembly (fetched with
# apt-get source into the cache, see scripts/web/deps.sh). Only what is missing is installed;
# when not root, prints the command and stops.
set -euo pipefail
PACKAGES=(emscripten chromium dpkg-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
need_src=0
if ! grep -rqs "^Types:.*deb-src" /etc/apt/sources.list.d/ && ! grep -qs "^deb-src" /etc/apt/sources.list; then
  need_src=1
fi
[ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing web build packages or source lines. Run as root: scripts/web/install.sh"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ $need_src -eq 1 ]; then
  # The source packages come from the same archive as the binary ones (its main suites; the
  # security archive's mirror here serves no sources).
  src=/etc/apt/sources.list.d/flushline-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    awk -v RS= -v ORS='\n\n' '/^Types: deb\n/ && !/security/ { sub(/^Types: deb/, "Types: deb-src"); print }' \
      /etc/apt/sources.list.d/debian.sources >"$src"
  else
    grep '^deb ' /etc/apt/sources.list | grep -v security | sed 's/^deb /deb-src /' \
      >/etc/apt/sources.list.d/flushline-deb-src.list
  fi
fi
apt-get update -qq
[ ${#missing[@]} -gt 0 ] && apt-get install -y -qq "${missing[@]}"
exit 0
