#!/usr/bin/env bash
# Measures the built game in a real window: process start to the first shown frame, processor
# use per second at the idle main menu and in play, private memory in play (with its proportional
# set size and its largest mappings), and the --stats figures of a level played for 20 seconds.
# Runs in the X server of DISPLAY, or under xvfb-run when none is set.
# Usage: bash scripts/measure.sh [BUILD_FOLDER] [LEVEL]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
level="${2:-1}"
game="$build/glimmerhaus"
[ -x "$game" ] || { echo "no game at $game (build it first)"; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$0" "$build" "$level"
fi
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

echo "== process start to first shown frame (5 runs, ms)"
for _ in 1 2 3 4 5; do
  "$game" --windowed --frames 1 --stats 2>/dev/null | sed -n 's/first frame shown: \([0-9]*\) ms.*/\1/p'
done | tr '\n' ' '
echo

# shellcheck source=scripts/process-figures.sh
source scripts/process-figures.sh
rss_mib() {
  awk '/^Rss/ {printf "%.1f", $2 / 1024}' "/proc/$1/smaps_rollup"
}

echo "== idle main menu"
"$game" --windowed 2>/dev/null &
pid=$!
sleep 2
echo "cpu: $(cpu_percent $pid 5)% of one core"
kill $pid; wait $pid 2>/dev/null || true

echo "== play (level $level, nothing pressed after the dialog)"
printf '5 ENTER down\n6 ENTER up\n15 SPACE down\n16 SPACE up\n' >"$scratch/play.txt"
"$game" --windowed --level "$level" --demo "$scratch/play.txt" 2>/dev/null &
pid=$!
sleep 2
echo "cpu: $(cpu_percent $pid 5)% of one core"
echo "private memory: $(private_mib $pid) MiB (rss $(rss_mib $pid) MiB, pss $(pss_mib $pid) MiB)"
echo "private memory by mapping (MiB: private, clean, dirty; the 8 largest):"
private_by_mapping $pid 8
kill $pid; wait $pid 2>/dev/null || true

echo "== --stats, level $level, 600 frames"
"$game" --windowed --level "$level" --demo "$scratch/play.txt" --frames 600 --stats 2>/dev/null
