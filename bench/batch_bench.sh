#!/bin/bash
# Times trafo-batch on the sample data of the tests: the CPU time of one design at -j 1, the
# wall-time speed-up of a 64-design sweep at -j 4 against -j 1, and the peak memory of CSV sweeps
# of 1,000 and 10,000 designs (it should not grow with the designs).
#
#   bench/batch_bench.sh [PATH/TO/trafo-batch]     (default: build/b/src/batch/trafo-batch)
#
# Wall times are the median of several runs; run it on an otherwise idle machine.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
batch=${1:-$here/build/b/src/batch/trafo-batch}
[ -x "$batch" ] || { echo "batch_bench: no program $batch (build it first)" >&2; exit 1; }
runs=${RUNS:-15}

work=$(mktemp -d "${TMPDIR:-/tmp}/trafo-batch-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
# The sample data of the tests (tests/app/sample_data.h): 100 V*A at 400 Hz.
printf '%s\r\n' ' 3.0000000000E-01' ' 9.5000000000E-01' ' 1.1100000000E+00' ' 1.2000000000E+00' \
  ' 1.0000000000E+02' ' 1.0000000000E+00' ' 2.0000000000E+00' ' 5.0000000000E+01' \
  ' 1.0000000000E+03' ' 1.3000000000E+00' ' 1.7000000000E+00' ' 7.6500000000E+00' \
  ' 5.0000000000E+01' ' 1.5000000000E+00' ' 1.2000000000E-03' ' 8.9000000000E+00' \
  ' 5.0000000000E+01' ' 4.0000000000E+02' ' 2.0000000000E-01 1.5000000000E+00' \
  ' 1.0000000000E+00 6.0000000000E+00' ' 5.0000000000E-01 3.0000000000E+00' \
  ' 5.0000000000E-01 3.0000000000E+00' ' 5.0000000000E-01 4.0000000000E+00' >"$work/data.txt"

# Seconds of wall time of one run, from bash's clock in microseconds.
wall() {
  local start=$EPOCHREALTIME
  "$batch" "$@" "$work/data.txt" >/dev/null
  local end=$EPOCHREALTIME
  echo "${start/./} ${end/./}" | awk '{ printf "%.6f\n", ($2 - $1) / 1e6 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

sweep64=(-t shell,toroid -c mass,volume -f csv --sweep F=50:2000:16)
cpu=(-t shell,toroid -c mass,volume -f csv --sweep F=50:2000:1024)

echo "trafo-batch: $batch on $(nproc) processors"

# CPU time per design: user + system time of 4096 designs on one thread.
read -r user sys < <( { /usr/bin/time -f '%U %S' "$batch" -j 1 "${cpu[@]}" "$work/data.txt" >/dev/null; } 2>&1 )
awk -v u="$user" -v s="$sys" 'BEGIN { printf "CPU per design at -j 1: %.3f ms (4096 designs, %.2f s)\n", (u + s) * 1000 / 4096, u + s }'

for j in 1 4; do
  for _ in $(seq "$runs"); do wall -j "$j" "${sweep64[@]}"; done | median >"$work/wall$j"
done
awk -v a="$(cat "$work/wall1")" -v b="$(cat "$work/wall4")" 'BEGIN {
  printf "64 designs: -j 1 %.1f ms, -j 4 %.1f ms (medians); speed-up %.2f\n", a * 1000, b * 1000, a / b }'

# The same on 1,024 designs, where the start of the threads weighs less.
for j in 1 4; do
  for _ in $(seq 5); do wall -j "$j" "${cpu[@]/F=50:2000:1024/F=50:2000:256}"; done | median >"$work/long$j"
done
awk -v a="$(cat "$work/long1")" -v b="$(cat "$work/long4")" 'BEGIN {
  printf "1024 designs: -j 1 %.0f ms, -j 4 %.0f ms (medians); speed-up %.2f\n", a * 1000, b * 1000, a / b }'

for n in 1000 10000; do
  count=$((n / 4))
  rss=$( { /usr/bin/time -f '%M' "$batch" -t shell,toroid -c mass,volume -f csv \
           --sweep "F=50:2000:$count" "$work/data.txt" >/dev/null; } 2>&1 )
  echo "peak memory, CSV sweep of $n designs: $rss KB"
done
