# What the measuring scripts read of a running game from /proc; sourced by scripts/measure.sh and
# scripts/measure-display.sh.

# Processor time of a running game over SECONDS, in percent of one core; CPU ticks from
# /proc/PID/stat (fields 14 and 15).
cpu_percent() {  # PID SECONDS
  local pid=$1 seconds=$2 hz before after
  hz=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  awk -v a="$after" -v b="$before" -v hz="$hz" -v s="$seconds" \
    'BEGIN {printf "%.1f", 100 * (a - b) / (hz * s)}'
}
