# Sourced by fuzz.sh and check-sanitizers.sh: makes sure clang 16 with its sanitizer and
# fuzzer runtimes is installed, and sets the compiler flags both builds share. One set of
# flags lets the compiler cache serve the second build from the first.
if ! command -v clang++-16 >/dev/null || [ ! -d /usr/lib/llvm-16/lib/clang/16/lib/linux ]; then
  echo "Installing clang-16 and its sanitizer and fuzzer runtimes"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends clang-16 libclang-rt-16-dev
fi
# fuzzer-no-link only adds the coverage hooks libFuzzer reads; without libFuzzer the
# sanitizer runtime answers them.
sanitizer_flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
sanitizer_link_flags="-fsanitize=address,undefined"
compiler_cache=()
command -v ccache >/dev/null && compiler_cache=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
clang_cmake_options=(-G Ninja "${compiler_cache[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16
  -DCMAKE_C_FLAGS="$sanitizer_flags" -DCMAKE_CXX_FLAGS="$sanitizer_flags"
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizer_link_flags" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizer_link_flags"
  -DCMAKE_MODULE_LINKER_FLAGS="$sanitizer_link_flags")
