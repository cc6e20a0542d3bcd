#!/usr/bin/env bash
# Cross-builds the Windows game (and, unless told otherwise, its tests) with mingw-w64, taking
# the game's data from a host build:
#   bash scripts/windows-build.sh HOST_BUILD OUT_FOLDER [BUILD_TYPE] [more cmake arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
host_build="${1:?the host build folder whose data/ the game takes}"
out="${2:?the folder to build in}"
build_type="${3:-RelWithDebInfo}"
shift $(($# < 3 ? $# : 3))
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE="$build_type" -DGLIMMER_BENCHMARKS=OFF \
  -DGLIMMER_HOST_DATA_DIR="$PWD/$host_build/data" "$@"
cmake --build "$out" -j"$(nproc)"
