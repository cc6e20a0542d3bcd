#!/usr/bin/env bash
# The README's commands as a newcomer types them. The play command runs on a clean clone of this
# checkout (only committed files count, and no earlier build helps): it must build, start, show
# the main menu and end with exit code 0 and no message. The Windows package command runs in the
# same clone; its zip is copied to PACKAGE_OUT for the Windows stage to start under Wine. The
# other commands (gallery, measuring, simulator and solver examples) run on the test build.
#   bash scripts/newcomer-test.sh TEST_BUILD [PACKAGE_OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
checkout="$PWD"
build="$checkout/${1:?the test build folder (for the gallery, measuring and level tools)}"
package_out="${2:-}"

scratch="$(mktemp -d)"
displayfile="$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$scratch"' EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$displayfile")"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" LIBGL_ALWAYS_SOFTWARE=1

fail() {
  echo "newcomer: $*"
  exit 1
}
started=$(date +%s)
# shellcheck source=scripts/menu-check.sh
source scripts/menu-check.sh

# A message box the game printed instead of showing (GLIMMERHAUS_MESSAGES=stderr), or its own
# line about a data file.
check_no_message() {
  if grep -E '^(ERROR|SHUTDOWN ERROR|Quorr GL|glimmerhaus): ' "$1"; then
    fail "the game printed a message (above) in $2"
  fi
}

echo "== newcomer: the play command on a clean clone"
git clone --quiet "$checkout" "$scratch/clone"
if ! (cd "$scratch/clone" &&
  GLIMMERHAUS_MESSAGES=stderr bash scripts/play.sh --windowed --frames 90 \
    --screenshot 60:"$scratch/menu.png") >"$scratch/play.out" 2>"$scratch/play.err"; then
  tail -n 30 "$scratch/play.out" "$scratch/play.err"
  fail "bash scripts/play.sh --windowed --frames 90 failed"
fi
check_no_message "$scratch/play.err" "the play command"
check_menu "$scratch/menu.png" || fail "the play command did not show the main menu"
echo "play command: main menu shown, exit code 0 ($(($(date +%s) - started)) s)"

if [ -n "$package_out" ]; then
  echo "== newcomer: the Windows package command on the same clone"
  (cd "$scratch/clone" && bash scripts/package-windows.sh) >"$scratch/package.log" 2>&1 ||
    { tail -n 30 "$scratch/package.log"; fail "bash scripts/package-windows.sh failed"; }
  cp "$scratch/clone/glimmerhaus-windows.zip" "$package_out"
  echo "Windows package made ($(($(date +%s) - started)) s); the Windows stage starts it"
fi

echo "== newcomer: the other README commands, on the test build"
work="$scratch/commands"
mkdir -p "$work"
ln -s "$build" "$work/build"
(cd "$work" && build/tools/art/glimmer-gallery build gallery.png && [ -s gallery.png ]) \
  >"$scratch/gallery.log" 2>&1 || { cat "$scratch/gallery.log"; fail "the gallery failed"; }
(cd "$work" && build/tools/art/glimmer-gallery build gallery.png shots/ && [ -s shots/far-models.png ]) \
  >"$scratch/gallery.log" 2>&1 || { cat "$scratch/gallery.log"; fail "the gallery with shots/ failed"; }
"$build/glimmerhaus" --help >/dev/null || fail "glimmerhaus --help failed"
bash scripts/measure.sh "$build" >"$scratch/measure.log" 2>&1 ||
  { cat "$scratch/measure.log"; fail "bash scripts/measure.sh failed"; }

# The simulator's example: the key lines of tools/sim/README.md's example, played as it says.
awk '/^Example:/ {on = 1} on && /^    [0-9]+ [A-Z]+ (down|up)$/ {sub(/^    /, ""); print}
     /glimmerhaus-sim --level/ {on = 0}' tools/sim/README.md >"$build/level1.keys"
[ -s "$build/level1.keys" ] || fail "no key lines found in the simulator README's example"
(cd "$build" && ./glimmerhaus-sim --level 1 --frames 120 --keys level1.keys) >"$scratch/sim.out" ||
  fail "the simulator's README example failed"
tail -n 1 "$scratch/sim.out" | grep -q '"completed":1' ||
  fail "the simulator's README example does not complete level 1"
rm -f "$build/level1.keys"

# The solver's example: solve level 3, then replay it for the frames its header names.
(cd "$build" && ./glimmerhaus-solve --level 3 >"$scratch/level3.keys" 2>"$scratch/solve.err") ||
  { cat "$scratch/solve.err"; fail "the solver's README example failed"; }
frames=$(sed -n 's/^# replay: glimmerhaus-sim --level 3 --frames \([0-9]*\) .*/\1/p' "$scratch/level3.keys")
[ -n "$frames" ] || fail "the solver's key script names no replay length"
(cd "$build" && ./glimmerhaus-sim --level 3 --frames "$frames" --keys "$scratch/level3.keys") \
  >"$scratch/replay.out" || fail "the solver's key script does not replay"
tail -n 1 "$scratch/replay.out" | grep -q '"completed":1' ||
  fail "the solver's key script does not complete level 3 in $frames frames"
echo "newcomer stage passed in $(($(date +%s) - started)) s"
