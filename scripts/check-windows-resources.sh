#!/usr/bin/env bash
# Checks the resources a Windows player's glimmerhaus.exe carries, as the mingw-w64 binutils list
# them: the icon in six sizes, the version resource with the build's version, and the manifest
# (no elevation, the supported Windows versions, per-monitor DPI awareness); and that the exe is
# stripped. Prints the listing's summary.
#   bash scripts/check-windows-resources.sh GLIMMERHAUS.EXE VERSION
set -euo pipefail
exe="${1:?the exe to check}"
version="${2:?the version it must carry}"
listing="$(mktemp)"
trap 'rm -f "$listing"' EXIT
fail() { echo "windows resources: $*" >&2; exit 1; }

x86_64-w64-mingw32-windres -i "$exe" -O rc >"$listing"
echo "== resources of $(basename "$exe") ($(du -h "$exe" | cut -f1))"
grep -E '/\* RT_|Has [0-9]+ elements|^ *VALUE "|level=|supportedOS|dpiAware' "$listing" | sed 's/^ */  /'
grep -q '/\* RT_GROUP_ICON \*/' "$listing" || fail "no icon"
grep -q 'Has 6 elements' "$listing" || fail "the icon does not hold its six sizes"
for value in '"ProductName", "GLIMMERHAUS"' "\"ProductVersion\", \"$version\"" \
  "\"FileVersion\", \"$version\"" '"FileDescription", "'; do
  grep -qF "VALUE $value" "$listing" || fail "the version resource lacks $value"
done
grep -qF "FILEVERSION ${version//./, }, 0" "$listing" || fail "the file version is not $version"
grep -q 'requestedExecutionLevel level=""asInvoker""' "$listing" || fail "the manifest asks for elevation"
# Windows 10 and 11 share one id; 7, 8 and 8.1 have theirs.
for os in 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
  4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 35138b9a-5d96-4fbd-8e2d-a2440225f93a; do
  grep -q "supportedOS Id=\"\"{$os}\"\"" "$listing" || fail "the manifest does not name Windows $os"
done
grep -q 'PerMonitorV2' "$listing" || fail "the manifest does not ask for per-monitor DPI awareness"
if x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.debug_'; then fail "the exe is not stripped"; fi
echo "windows resources: icon, version $version and manifest present; stripped"
