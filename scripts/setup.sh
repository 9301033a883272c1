#!/usr/bin/env bash
# Installs what building and testing Kestrune needs on Debian 12, as root. Quiet when
# everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libglib2.0-dev libgtk-3-dev
  chromium
  desktop-file-utils xdg-utils
)
bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"

# The end-to-end tests' own packages; npm ci again whenever the lock file is newer than
# the installed tree.
e2e="$(dirname "$0")/../tests/e2e"
if [ ! -f "$e2e/node_modules/.package-lock.json" ] || [ "$e2e/package-lock.json" -nt "$e2e/node_modules/.package-lock.json" ]; then
  echo "Installing the end-to-end test packages"
  (cd "$e2e" && npm ci --no-audit --no-fund --loglevel=error)
fi
