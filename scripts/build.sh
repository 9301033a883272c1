#!/usr/bin/env bash
# Builds everything into build/, the runnable app folder build/app/ included.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja
cmake --build build
