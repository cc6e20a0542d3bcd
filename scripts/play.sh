#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DGLIMMER_TESTS=OFF -DGLIMMER_BENCHMARKS=OFF
cmake --build build-release -j"$(nproc)" --target glimmerhaus
exec build-release/glimmerhaus "$@"
