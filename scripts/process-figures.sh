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

# Private memory of a running game (Private_Clean + Private_Dirty) and its proportional set size,
# in MiB, from /proc/PID/smaps_rollup.
private_mib() {  # PID
  awk '/^Private_(Clean|Dirty):/ {kb += $2} END {printf "%.1f", kb / 1024}' "/proc/$1/smaps_rollup"
}
pss_mib() {  # PID
  awk '/^Pss:/ {printf "%.1f", $2 / 1024}' "/proc/$1/smaps_rollup"
}

# The private memory of a running game by mapping, largest first, in MiB: private (clean +
# dirty), clean, dirty and the mapping's name ([heap], [anon] for memory of no file, or the file),
# summed over every mapping of that name in /proc/PID/smaps; the COUNT largest names.
private_by_mapping() {  # PID COUNT
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / {
      name = "[anon]"
      if (NF >= 6) { name = $6; for (i = 7; i <= NF; ++i) name = name " " $i }
      next
    }
    /^Private_Clean:/ { clean[name] += $2 }
    /^Private_Dirty:/ { dirty[name] += $2 }
    END {
      for (m in clean)
        printf "%7.1f %7.1f %7.1f  %s\n", (clean[m] + dirty[m]) / 1024, clean[m] / 1024,
          dirty[m] / 1024, m
    }' "/proc/$1/smaps" | sort -rn | head -n "$2"
}
