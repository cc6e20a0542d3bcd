#!/usr/bin/env bash
# Keeps the game's layers: every module includes only its own headers and those of the modules
# below it (shell -> screens -> {game, render} -> world, shell -> sound -> world for the sound
# ids a step plays, everyone -> platform);
# only platform/ includes SDL or the Windows headers; world/ and game/ include no OpenGL either,
# so the rules, the simulator and the solver build without a window. Prints every include that
# breaks a layer and fails if there is one.
#   bash scripts/check-includes.sh [ROOT]   (ROOT: the source tree, the repository by default)
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

# The modules each module may include, besides itself.
declare -A allowed=(
  [platform]=""
  [world]="platform"
  [game]="world platform"
  [render]="world platform"
  [sound]="world platform"
  [screens]="game render world platform"
  [shell]="screens game render sound world platform"
)
# Headers of the operating system and its libraries that only platform/ may include.
device='^(sdl[^/]*\.h|sdl2/.*|windows\.h|mmsystem\.h|dsound\.h|mmreg\.h|winuser\.h)$'
# OpenGL, which world/ and game/ do not use (render/opengl.h is the game's one way in to it).
opengl='^(GL/.*|render/opengl\.h)$'

faults=0
fault() {
  echo "$1: $2"
  faults=$((faults + 1))
}

for module in "${!allowed[@]}"; do
  [ -d "$module" ] || continue
  while IFS= read -r -d '' file; do
    while IFS= read -r line; do
      [[ "$line" =~ include[[:space:]]*[\<\"]([^\>\"]*) ]] || continue
      header="${BASH_REMATCH[1]}"
      header_lc="${header,,}"
      if [ "$module" != platform ] && [[ "$header_lc" =~ $device ]]; then
        fault "$file" "$module/ includes the device header <$header>: only platform/ does"
        continue
      fi
      if [[ "$module" == world || "$module" == game ]] && [[ "$header" =~ $opengl ]]; then
        fault "$file" "$module/ includes OpenGL ($header): the rules draw nothing"
        continue
      fi
      # A header of the game's own is named after its module's folder.
      [[ "$header" == */* ]] || continue
      target="${header%%/*}"
      [ -n "${allowed[$target]+set}" ] || continue
      [ "$target" == "$module" ] && continue
      if ! [[ " ${allowed[$module]} " == *" $target "* ]]; then
        fault "$file" "$module/ includes $header: $target/ is not below $module/"
      fi
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" || true)
  done < <(find "$module" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
done

if [ "$faults" -gt 0 ]; then
  echo "check-includes: $faults include(s) break the layers"
  exit 1
fi
echo "check-includes: every include keeps the layers"
