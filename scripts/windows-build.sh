#!/usr/bin/env bash
# Cross-builds the Windows game (and its tests) into build-windows/ with mingw-w64, taking the
# game's data from a host build: bash scripts/windows-build.sh HOST_BUILD [BUILD_TYPE] [cmake args]
set -euo pipefail
cd "$(dirname "$0")/.."
host_build="${1:?the host build folder whose data/ the game takes}"
build_type="${2:-RelWithDebInfo}"
shift $(($# < 2 ? $# : 2))
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE="$build_type" -DGLIMMER_BENCHMARKS=OFF \
  -DGLIMMER_HOST_DATA_DIR="$PWD/$host_build/data" "$@"
cmake --build build-windows -j"$(nproc)"
