#!/usr/bin/env bash
# Makes glimmerhaus_VERSION_amd64.deb in the checkout's top folder: a release build with Debian's
# hardening flags, installed as the games policy lays it out (program in /usr/games, data in
# /usr/share/games/glimmerhaus), stripped and packed by CPack with the shared-library
# dependencies computed by dpkg-shlibdeps. Prints the package's name.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
jobs="${GLIMMER_JOBS:-$(nproc)}"
out=build-package
# All of Debian's hardening: stack protector, fortified functions, read-only relocations bound at
# start, a position-independent program.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DGLIMMER_TESTS=OFF -DGLIMMER_BENCHMARKS=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$out" -j"$jobs"
rm -f "$out"/glimmerhaus_*.deb
(cd "$out" && cpack -G DEB >/dev/null)
package="$(cd "$out" && ls glimmerhaus_*_amd64.deb)"
cp "$out/$package" .
echo "$package"
