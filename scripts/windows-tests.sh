#!/usr/bin/env bash
# The Windows stage of the test command: cross-builds the game and its Windows tests, then runs
# them under Wine in a private prefix made here (no Mono or Gecko installers, an ALSA null device
# so DirectSound opens, a virtual desktop so the 640 x 480 mode can be set) on an Xvfb of its
# own. The loader tests read the files the Linux loader tests make. Every step has a timeout and
# the Wine server and Xvfb are stopped on every way out.
#   bash scripts/windows-tests.sh HOST_BUILD [PACKAGE_ZIP]
# With PACKAGE_ZIP (the glimmerhaus-windows.zip scripts/package-windows.sh makes), the zip is
# unpacked as a player would, the stripped glimmerhaus.exe in it checked for its resources and
# started from its folder: it must show the main menu and exit 0, and print --help.
set -euo pipefail
cd "$(dirname "$0")/.."
host_build="${1:?the host build folder (its data/ and Linux loader tests are used)}"
package_zip="${2:-}"
[ -z "$package_zip" ] || package_zip="$(realpath "$package_zip")"
bash scripts/windows-build.sh "$host_build" build-windows

scratch="$(mktemp -d)"
export WINEPREFIX="$scratch/prefix" HOME="$scratch/home" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$HOME"
echo 'pcm.!default { type null }' >"$HOME/.asoundrc"

displayfile="$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb_pid=$!
finish() {
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap finish EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$displayfile")"

echo "Windows stage: a Wine prefix of its own in $WINEPREFIX"
timeout 300 wineboot --init >"$scratch/wineboot.log" 2>&1 || { cat "$scratch/wineboot.log"; exit 1; }
cat >"$scratch/desktop.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"
REG
timeout 60 wine regedit "$(timeout 30 winepath -w "$scratch/desktop.reg")" >/dev/null 2>&1
# The desktop is made when Wine starts next, with the setting now in the registry.
timeout 60 wineserver -k >/dev/null 2>&1 || true
timeout 60 wineserver -w || true

fixtures="$scratch/fixtures"
log="$scratch/fixtures.log"
GLIMMER_FIXTURES="$fixtures" "$host_build/tests/render/render_unit_tests" \
  --gtest_filter='BmpLoader*' >"$log" 2>&1 || { cat "$log"; exit 1; }
GLIMMER_FIXTURES="$fixtures" "$host_build/tests/sound/wav_reader_test" \
  --gtest_filter='WaveReader.FilesWrittenBySox' >"$log" 2>&1 || { cat "$log"; exit 1; }
GLIMMER_FIXTURES="$(timeout 30 winepath -w "$fixtures")"
export GLIMMER_FIXTURES

ctest --test-dir build-windows --output-on-failure --timeout 180

if [ -n "$package_zip" ]; then
  echo "Windows stage: $(basename "$package_zip") ($(du -h "$package_zip" | cut -f1)), unpacked"
  unzip -q "$package_zip" -d "$scratch/download"
  package="$scratch/download/glimmerhaus-windows"
  file "$package/README.txt" | grep -q 'CRLF line terminators' ||
    { echo "README.txt in the zip has no Windows line ends"; exit 1; }
  bash scripts/check-windows-resources.sh "$package/glimmerhaus.exe" \
    "$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$host_build/CMakeCache.txt")"
  (cd "$package" && timeout 60 wine ./glimmerhaus.exe --help) >"$scratch/help.txt" 2>&1 || true
  grep -q '^usage: glimmerhaus' "$scratch/help.txt" ||
    { cat "$scratch/help.txt"; echo "the packaged glimmerhaus.exe --help printed no usage"; exit 1; }
  # shellcheck source=scripts/menu-check.sh
  source scripts/menu-check.sh
  shot="$scratch/package-menu.png"
  if ! (cd "$package" && GLIMMERHAUS_MESSAGES=stderr timeout 180 wine ./glimmerhaus.exe --windowed \
    --frames 90 --screenshot "60:$(timeout 30 winepath -w "$shot")") >"$scratch/package.log" 2>&1; then
    cat "$scratch/package.log"
    echo "the packaged glimmerhaus.exe did not end with exit code 0"
    exit 1
  fi
  if grep -E '^(ERROR|SHUTDOWN ERROR|Quorr GL|glimmerhaus): ' "$scratch/package.log"; then
    echo "the packaged glimmerhaus.exe printed a message"
    exit 1
  fi
  check_menu "$shot"
  echo "the packaged glimmerhaus.exe showed the main menu"
fi
