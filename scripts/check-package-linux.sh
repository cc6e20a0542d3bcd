#!/usr/bin/env bash
# Checks a Debian package of the game with the tools the distributions use, then plays it:
# lintian (pedantic) reports no error and no warning, desktop-file-validate and appstreamcli
# find nothing wrong, the package holds one program (stripped) and no tools or tests, and the
# game unpacked into a temporary root starts from another working directory, finds its data
# and shows the main menu. Runs in the X server of DISPLAY.
#   bash scripts/check-package-linux.sh PACKAGE.deb
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=scripts/menu-check.sh
source "$here/menu-check.sh"
package="$(realpath "${1:?the .deb to check}")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }

echo "== lintian --pedantic"
# Information tags are shown too; only errors and warnings fail the check.
lintian --pedantic --display-info --fail-on error,warning "$package" 2>"$scratch/lintian.err" ||
  { grep -v 'root privileges' "$scratch/lintian.err" >&2 || true; fail "lintian reports errors or warnings"; }

root="$scratch/root"
dpkg-deb -x "$package" "$root"
echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/glimmerhaus.desktop" || fail "the desktop entry is not valid"
echo "== appstreamcli validate --no-net --pedantic"
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "the AppStream data is not valid"

echo "== contents"
mapfile -t programs < <(cd "$root" && find . -type f -perm -u+x | sort)
[ "${programs[*]}" = "./usr/games/glimmerhaus" ] || fail "programs in the package: ${programs[*]}"
file "$root/usr/games/glimmerhaus" | grep -q ', stripped' || fail "the program is not stripped"
for wanted in usr/share/games/glimmerhaus/data/level1.map usr/share/man/man6/glimmerhaus.6.gz \
  usr/share/doc/glimmerhaus/copyright usr/share/doc/glimmerhaus/changelog.gz \
  usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/glimmerhaus.png; do
  [ -f "$root/$wanted" ] || fail "missing $wanted"
done
echo "$(cd "$root" && find . -type f | wc -l) files, $(du -sh "$root" | cut -f1) unpacked"

echo "== the installed game, started from another folder"
mkdir "$scratch/elsewhere"
shot="$scratch/menu.png"
(cd "$scratch/elsewhere" && SDL_AUDIODRIVER=dummy GLIMMERHAUS_MESSAGES=stderr timeout 60 \
  "$root/usr/games/glimmerhaus" --windowed --frames 60 --screenshot "60:$shot" \
  >"$scratch/out.txt" 2>"$scratch/err.txt") || { cat "$scratch/err.txt"; fail "the game did not end well"; }
# A message box printed instead of shown (GLIMMERHAUS_MESSAGES=stderr), or the game's own line.
if grep -E '^(ERROR|SHUTDOWN ERROR|Quorr GL|glimmerhaus): ' "$scratch/err.txt"; then
  fail "the installed game printed a message (above)"
fi
check_menu "$shot" || fail "frame 60 of the installed game is not the main menu"
echo "the installed game showed the main menu with its data"
if [ -n "${GLIMMER_PACKAGE_SHOT:-}" ]; then cp "$shot" "$GLIMMER_PACKAGE_SHOT"; fi
echo "package check passed: $(basename "$package")"
