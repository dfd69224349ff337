#!/usr/bin/env bash
# How long scripts/run takes, with a configured and current build, from the
# command to the program's first question: the median of RUNS runs (10 by
# default). The program's input is empty, so each run ends at once after
# its first question; what is timed is the start, the build's check, the
# bridge and the program.
# usage: bench/run_start.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-10}"
"$root/scripts/run" </dev/null >/dev/null  # build and configure first, if needed
times=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  "$root/scripts/run" </dev/null >/dev/null
  times+=($((($(date +%s%N) - start) / 1000000)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "scripts/run, configured and current: median ${sorted[$((runs / 2))]} ms over $runs runs" \
  "(fastest ${sorted[0]} ms, slowest ${sorted[$((runs - 1))]} ms)"
