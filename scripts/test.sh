#!/usr/bin/env bash
# Builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# The folders of src/ include only their own layer and those below it.
bash scripts/check-layers.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j2 --timeout 300
# A test that hangs fails after ten minutes instead of holding the whole run.
node --test --test-reporter=spec --test-timeout=600000 tests/e2e/
# The page's own checks: its renderer in Node, its interface in Chromium on the built bundle.
KESTRUNE_PAGE_ASSETS="$PWD/build/app/assets" npm --prefix page test --silent
