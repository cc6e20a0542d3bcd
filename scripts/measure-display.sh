#!/usr/bin/env bash
# Measures what the picture's size costs, in one run: the --stats work per frame (median) and the
# processor use at the idle main menu and in play, for a 640 x 480 window and for full screen on
# screens of 1280 x 960 and 1920 x 1080, each an Xvfb of its own with Mesa's software renderer
# (llvmpipe), drawn the way the game picks (auto) and at the picture's own pixels (native). The
# figures depend on the machine and on what else runs on it: the load is printed with them.
# Usage: bash scripts/measure-display.sh [BUILD_FOLDER] [LEVEL]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
level="${2:-1}"
game="$build/glimmerhaus"
[ -x "$game" ] || { echo "no game at $game (build it first)"; exit 1; }
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
scratch="$(mktemp -d)"
xvfb_pid=""
stop_server() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi; xvfb_pid=""; }
trap 'stop_server; rm -rf "$scratch"' EXIT
printf '5 ENTER down\n6 ENTER up\n15 SPACE down\n16 SPACE up\n' >"$scratch/play.txt"

start_server() {  # WIDTHxHEIGHT
  : >"$scratch/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$scratch/display")"
}

# shellcheck source=scripts/process-figures.sh
source scripts/process-figures.sh

median_work() {  # PREFIX: the game's --stats line "PREFIX: median X ms, ..."
  sed -n "s/^$1: median \([0-9.]*\) ms.*/\1/p"
}

# One row: the menu and play, each its --stats median over a fixed run and its CPU over 5 s.
row() {  # LABEL RENDER ARGS...
  local label=$1 render=$2
  shift 2
  local args=("$@" --mute)
  [ "$render" = auto ] || args+=(--render-size "$render")
  local menu_work play_work menu_cpu play_cpu pid picture
  # The least of three runs' medians: other programs on the machine only ever add to it.
  menu_work=$(for _ in 1 2 3; do
    "$game" "${args[@]}" --frames 300 --stats 2>/dev/null | median_work "work per frame"
  done | sort -g | head -n1)
  play_work=$(for _ in 1 2 3; do
    "$game" "${args[@]}" --level "$level" --demo "$scratch/play.txt" --frames 400 --stats \
      2>/dev/null >"$scratch/play-stats"
    median_work "work per play frame" <"$scratch/play-stats"
  done | sort -g | head -n1)
  picture=$(sed -n 's/^picture: //p' "$scratch/play-stats")
  "$game" "${args[@]}" 2>/dev/null &
  pid=$!
  sleep 2
  menu_cpu=$(cpu_percent $pid 5)
  kill $pid; wait $pid 2>/dev/null || true
  "$game" "${args[@]}" --level "$level" --demo "$scratch/play.txt" 2>/dev/null &
  pid=$!
  sleep 2
  play_cpu=$(cpu_percent $pid 5)
  kill $pid; wait $pid 2>/dev/null || true
  printf '| %-24s | %-7s | %8s | %8s | %7s%% | %7s%% |\n' "$label" "$render" "$menu_work" \
    "$play_work" "$menu_cpu" "$play_cpu"
  pictures+=("$label, $render: $picture")
}

pictures=()
echo "level $level, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); work per frame in ms (the least"
echo "median of --stats over three runs), CPU in % of one core over 5 s"
echo "| window                   | drawn   | menu ms  | play ms  | menu CPU | play CPU |"
echo "|--------------------------|---------|----------|----------|----------|----------|"
start_server 1024x768
row "640 x 480 window" auto --windowed
stop_server
for size in 1280x960 1920x1080; do
  start_server "$size"
  for render in auto native; do
    row "full screen ${size/x/ x }" "$render"
  done
  stop_server
done
printf '%s\n' "${pictures[@]}"
