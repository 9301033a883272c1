#!/usr/bin/env bash
# Builds everything with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer in its
# own build folder (clang, the flags of the fuzz build), then runs the unit tests and the
# end-to-end suite against that build. Every report lands in a log folder; the run fails
# when any test fails or any report exists.
# Usage: scripts/check-sanitizers.sh [build folder]   (default build-sanitize)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-sanitize}")"
logs="$build/sanitizer-reports"

source "$root/scripts/sanitizers/clang.sh"
cmake -S "$root" -B "$build" "${clang_cmake_options[@]}" >/dev/null || exit 1
cmake --build "$build" || exit 1
(cd "$root/tests/e2e" && [ -d node_modules ] || npm ci --no-audit --no-fund --loglevel=error) || exit 1

rm -rf "$logs" && mkdir -p "$logs"
suppressions="$root/scripts/sanitizers"
export ASAN_OPTIONS="log_path=$logs/asan:detect_leaks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="log_path=$logs/ubsan:print_stacktrace=1:halt_on_error=1:suppressions=$suppressions/ubsan.supp"
# GLib's slice allocator hides its blocks from the leak checker.
export G_SLICE=always-malloc G_DEBUG=gc-friendly

status=0
ctest --test-dir "$build" --output-on-failure -j2 --timeout 600 || status=1
KESTRUNE_APP_DIR="$build/app" node --test --test-reporter=spec "$root/tests/e2e/" || status=1

if compgen -G "$logs/*" >/dev/null; then
  echo "Sanitizer reports:"
  for report in "$logs"/*; do echo "== $report"; cat "$report"; done
  status=1
else
  echo "No sanitizer reports."
fi
exit $status
