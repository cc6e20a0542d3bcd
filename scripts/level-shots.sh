#!/usr/bin/env bash
# Writes a picture of each level's start as the player sees it once the uncle's dialog is closed:
# PLAY chosen on the menu, the dialog left up while the camera settles on the bulldozer, then
# SPACE, and the frame after it saved as FOLDER/levelNN.png (640 x 480, the play camera and the
# head-up display). Runs in the X server of DISPLAY, or under xvfb-run when none is set.
# Usage: bash scripts/level-shots.sh [BUILD_FOLDER] [FOLDER]
#   (default: build, BUILD_FOLDER/level-shots)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
out="${2:-$build/level-shots}"
game="$build/glimmerhaus"
[ -x "$game" ] || { echo "no game at $game (build it first)"; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" "$build" "$out"
fi
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
mkdir -p "$out"
keys="$(mktemp)"
trap 'rm -f "$keys"' EXIT
# The camera eases from the board's corner to the bulldozer while the dialog shows: 200 frames
# (six seconds) are enough from any square.
printf '5 ENTER down\n6 ENTER up\n200 SPACE down\n201 SPACE up\n' >"$keys"
for level in $(seq 1 11); do
  shot="$out/level$(printf %02d "$level").png"
  "$game" --windowed --mute --level "$level" --demo "$keys" --screenshot "205:$shot" \
    --frames 206 2>/dev/null
  echo "$shot"
done
