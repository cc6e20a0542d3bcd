#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: all tests in the
# normal build (display tests in an Xvfb started here), the Debian package made and checked, the
# Windows stage, then the unit tests again in an AddressSanitizer + UndefinedBehaviorSanitizer
# build and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"

# Every tracked C++ file matches .clang-format (clang-format 14, as the test list installs).
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
# No module includes one above it (scripts/check-includes.sh says which layers).
bash scripts/check-includes.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMER_WERROR=ON
cmake --build build -j"$jobs"

# A private X server for the tests that open a window.
displayfile="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$displayfile")"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export LIBGL_ALWAYS_SOFTWARE=1
# Everything the tests need is installed above: a test that finds a tool or the display missing
# fails here instead of skipping.
export GLIMMER_REQUIRE_TOOLS=1

ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

# Linux package stage: the .deb a player installs (scripts/package-linux.sh), checked with
# lintian, desktop-file-validate and appstreamcli, unpacked into a temporary root and started
# from there on this Xvfb (scripts/check-package-linux.sh). GLIMMER_PACKAGE=0 skips it.
if [ "${GLIMMER_PACKAGE:-1}" != 0 ]; then
  package="$(bash scripts/package-linux.sh | tail -n1)"
  bash scripts/check-package-linux.sh "$package"
fi

# The README's commands as a newcomer types them: the play command and the Windows package command
# on a clean clone of this checkout, the other commands on the test build (scripts/newcomer-test.sh).
newcomer_package=""
if [ "${GLIMMER_WINDOWS:-1}" != 0 ]; then
  newcomer_package="$(mktemp -d)/glimmerhaus-windows.zip"
fi
timeout 1200 bash scripts/newcomer-test.sh build $newcomer_package

# Windows stage: glimmerhaus.exe and its tests cross-built with mingw-w64 and run under Wine in a
# private prefix and Xvfb of their own (scripts/windows-tests.sh), then the newcomer's packaged
# exe. GLIMMER_WINDOWS=0 skips it.
if [ "${GLIMMER_WINDOWS:-1}" != 0 ]; then
  timeout 2400 bash scripts/windows-tests.sh build "$newcomer_package"
  rm -rf "$(dirname "$newcomer_package")"
fi

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DGLIMMER_SANITIZE=ON -DGLIMMER_BENCHMARKS=OFF \
  -DGLIMMER_WERROR=ON
cmake --build build-asan -j"$jobs"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
ctest --test-dir build-asan -L unit --output-on-failure -j"$jobs" --timeout 900

# The fuzz targets (file loaders, level files played for frames), built with clang and run for a
# short while each, starting from the target's committed corpus in tests/fuzz/corpus/<target>/.
# GLIMMER_FUZZ_SECONDS sets how long (0 skips the stage).
fuzz_seconds="${GLIMMER_FUZZ_SECONDS:-30}"
if [ "$fuzz_seconds" -gt 0 ] && command -v clang++ >/dev/null; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMER_FUZZ=ON \
    -DGLIMMER_BENCHMARKS=OFF
  mapfile -t fuzzers < <(cmake --build build-fuzz --target help | awk '/fuzz/ {print $2}' | sort -u)
  cmake --build build-fuzz -j"$jobs" --target "${fuzzers[@]}"
  for fuzzer in "${fuzzers[@]}"; do
    binary="$(find build-fuzz -type f -name "$fuzzer" -perm -u+x | head -n1)"
    corpus="$(mktemp -d)"
    seeds="tests/fuzz/corpus/$fuzzer"
    if [ -d "$seeds" ]; then cp -R "$seeds/." "$corpus/"; fi
    echo "Fuzzing $fuzzer for ${fuzz_seconds}s"
    log="$(mktemp)"
    if ! "$binary" -max_total_time="$fuzz_seconds" -print_final_stats=1 -artifact_prefix="$corpus/" \
      "$corpus" >"$log" 2>&1; then
      cat "$log"
      echo "$fuzzer found a failing input; it is kept in $corpus"
      exit 1
    fi
    tail -n 4 "$log"
    rm -rf "$corpus" "$log"
  done
fi
