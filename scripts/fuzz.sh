#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (clang 16, in build-fuzz) and runs each for the given seconds, printing its executions.
# The checked-in corpus (fuzz/corpus/<target>) is read, never written: new inputs go to
# build-fuzz/corpus/<target>, crashing ones to build-fuzz/findings/<target>.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="$root/build-fuzz"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(paths volumes relative_links external_url request_routing page_messages
  settings_file text_decoding cdp_framing json_check)

source "$root/scripts/sanitizers/clang.sh"
cmake -S "$root" -B "$build" "${clang_cmake_options[@]}" -DKESTRUNE_TESTS=OFF -DKESTRUNE_LIBFUZZER=ON >/dev/null
cmake --build "$build" --target fuzz_targets

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1"
status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  options=(-max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048
    -artifact_prefix="$findings/")
  [ -f "$root/fuzz/$target.dict" ] && options+=(-dict="$root/fuzz/$target.dict")
  log="$build/$target.log"
  if ! "$build/fuzz/fuzz_$target" "${options[@]}" "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    status=1
  fi
  executions="$(awk '/stat::number_of_executed_units/ {print $2}' "$log")"
  crashes="$(find "$findings" -type f | wc -l)"
  printf '%-16s %12s executions  %s findings\n' "$target" "${executions:-?}" "$crashes"
done
exit $status
