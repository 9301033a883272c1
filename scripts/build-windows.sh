#!/usr/bin/env bash
# Cross-builds the Windows program into build-windows/app/ (kestrune.exe, WebView2Loader.dll,
# assets/, samples/) and packs that folder as build-windows/Kestrune-<version>-win-x64.zip.
# Installs what is missing on Debian 12, as root.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build git zip
  g++-mingw-w64-x86-64-posix googletest nlohmann-json3-dev
  wine wine64 xvfb xauth
)
# Node.js comes with them: it builds the page bundle, as in the Linux build.
bash scripts/install-packages.sh "${packages[@]}"

if [ ! -f build-windows/build.ninja ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Optimised as the Linux build (-O2), without its debug information.
  cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" "${launcher[@]}"
fi
cmake --build build-windows --target kestrune

version=$(sed -n 's/^project(Kestrune VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="Kestrune-$version-win-x64"
rm -rf "build-windows/$name" "build-windows/$name.zip"
cp -r build-windows/app "build-windows/$name"
(cd build-windows && zip -qr "$name.zip" "$name")
rm -rf "build-windows/$name"
echo "build-windows/app/ and build-windows/$name.zip"
