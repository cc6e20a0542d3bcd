#!/usr/bin/env bash
# Makes the Windows game a player downloads: the folder glimmerhaus-windows/ (glimmerhaus.exe,
# 64-bit, statically linked and stripped, carrying its icon, version and manifest; the data/
# folder the host tools generate; README.txt with Windows line ends) and the same folder zipped,
# glimmerhaus-windows.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DGLIMMER_TESTS=OFF -DGLIMMER_BENCHMARKS=OFF
cmake --build build-release -j"$(nproc)"
bash scripts/windows-build.sh build-release build-windows-release Release -DGLIMMER_TESTS=OFF
x86_64-w64-mingw32-strip build-windows-release/glimmerhaus.exe

package=glimmerhaus-windows
rm -rf "$package" "$package.zip"
mkdir -p "$package"
cp build-windows-release/glimmerhaus.exe build-windows-release/README.txt "$package/"
cp -r build-windows-release/data "$package/data"
# Without extra file attributes (-X), so the zip holds only what Windows reads.
zip -qr -X "$package.zip" "$package"
echo "Made $package/ ($(du -sh "$package" | cut -f1)) and $package.zip ($(du -h "$package.zip" | cut -f1))"
