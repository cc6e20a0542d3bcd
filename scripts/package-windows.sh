#!/usr/bin/env bash
# Makes glimmerhaus-windows/, the Windows game ready to zip: glimmerhaus.exe (64-bit, statically
# linked), the data/ folder the host tools generate, and a short README.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DGLIMMER_TESTS=OFF -DGLIMMER_BENCHMARKS=OFF
cmake --build build-release -j"$(nproc)"
bash scripts/windows-build.sh build-release build-windows-release Release -DGLIMMER_TESTS=OFF
x86_64-w64-mingw32-strip build-windows-release/glimmerhaus.exe

package=glimmerhaus-windows
rm -rf "$package"
mkdir -p "$package"
cp build-windows-release/glimmerhaus.exe "$package/"
cp -r build-windows-release/data "$package/data"
cat > "$package/README.txt" <<'TEXT'
GLIMMERHAUS for Windows (64-bit)

Start glimmerhaus.exe. It runs full screen at your desktop's resolution, the 4:3 picture centred
between black bars; Alt+Enter or F11 switches to a window you can resize and back. --windowed
starts in the window, --mode-switch switches the display to 640 x 480 instead. Keep the data folder beside glimmerhaus.exe: the
game reads its levels, models, pictures and sounds from there.

Arrow keys drive the bulldozer and turn the menu, ENTER chooses, SPACE continues, ESC goes back
to the menu, DELETE blows up your bulldozer when you are stuck, HOME and END zoom. Drag the
mouse with SHIFT, CONTROL or the backslash key held to turn and zoom the camera.
TEXT
echo "Made $package/ ($(du -sh "$package" | cut -f1))"
