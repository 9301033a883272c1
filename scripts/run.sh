#!/usr/bin/env bash
# Builds if needed and opens a document in Kestrune: scripts/run.sh README.md
set -euo pipefail
here=$(pwd)
bash "$(dirname "$0")/build.sh" >&2
cd "$here"
exec "$(dirname "$0")/../build/app/kestrune" "$@"
