#!/usr/bin/env bash
# Builds the Windows program and its tests, and runs the tests under Wine on a virtual
# display, in a Wine prefix of their own (build-windows/wine).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh
cmake --build build-windows

export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all
# Wine would offer to install its Mono and Gecko; the program needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix"
  xvfb-run -a wineboot -i
  wineserver -w
fi
# Two shares for the tests, both leading to C:, as a WSL distribution's share and a network
# share lead to folders on Windows: Wine looks UNC names up under dosdevices/unc.
for share in wsl.localhost/KestruneTest server/share; do
  mkdir -p "$WINEPREFIX/dosdevices/unc/${share%/*}"
  ln -sfn ../../c: "$WINEPREFIX/dosdevices/unc/$share"
done
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir build-windows --output-on-failure --timeout 300
wineserver -w
