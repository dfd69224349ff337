#!/usr/bin/env bash
# How long scripts/check takes on one file once the console's objects are
# kept (build/check): the program's own file, checked five times in a row,
# the first run not counted. A figure to look at, not a timed test; a few
# seconds a file is what a student waits for and what a class of 40 costs
# on one core.
# usage: bench/check_student.sh [FILE]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
file="${1:-$root/src/seq_list.cpp}"
"$root/scripts/check" "$file" >/dev/null || true
start=$(date +%s%N)
for _ in 1 2 3 4 5; do "$root/scripts/check" "$file" >/dev/null || true; done
elapsed_ms=$((($(date +%s%N) - start) / 5000000))
echo "scripts/check $(basename "$file"): $elapsed_ms ms a file, with the console's objects kept"
