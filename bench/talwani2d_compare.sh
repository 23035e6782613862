#!/usr/bin/env bash
# The first forward problem (gravity, kernel built from nothing) per
# cell-station pair, beside GMT's talwani2d on the same polygons and
# stations: the 200 x 40 draped mesh and the 1000 stations of
# forward_bench's BM_FirstForward (mesh:2, stations:1000, mode:1).
#
# Needs GMT (Debian package gmt); it is not a test and nothing depends on it.
# Usage: bench/talwani2d_compare.sh [BUILD_DIR]    (default: build)
set -euo pipefail
build=${1:-build}
if ! command -v gmt >/dev/null; then
  echo "talwani2d_compare: gmt is not installed (apt-get install gmt); nothing to compare" >&2
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

columns=200 rows=40 stations=1000
# The mesh of forward_bench: x nodes over 2000 m, relief shift
# 20 + 20 sin(x / 300), z nodes 5 j + 0.5 j^2, relief stretch 1; each cell
# a polygon of its four draped corners (depth positive down).
awk -v C=$columns -v R=$rows 'BEGIN {
  smax = -1e300
  for (i = 0; i <= C; i++) { x[i] = 2000.0 * i / C; s[i] = 20 + 20 * sin(x[i] / 300); if (s[i] > smax) smax = s[i] }
  for (j = 0; j <= R; j++) z[j] = 5 * j + 0.5 * j * j
  zl = z[R]
  for (i = 0; i <= C; i++) for (j = 0; j <= R; j++) {
    a = s[i] + z[j] * (1 + (smax - s[i]) / zl); b = smax + z[j]; d[i, j] = a < b ? a : b
  }
  for (c = 0; c < C; c++) for (r = 0; r < R; r++) {
    printf "> 1000\n%.10g %.10g\n%.10g %.10g\n%.10g %.10g\n%.10g %.10g\n", \
      x[c], d[c, r], x[c + 1], d[c + 1, r], x[c + 1], d[c + 1, r + 1], x[c], d[c, r + 1]
  }
}' > "$work/cells.txt"
awk -v S=$stations 'BEGIN { for (s = 0; s < S; s++) printf "%.10g -2\n", -200.0 + 2400.0 * s / S }' > "$work/stations.txt"

pairs=$((columns * rows * stations))
start=$(date +%s.%N)
gmt talwani2d "$work/cells.txt" -N"$work/stations.txt" > "$work/gmt.txt"
end=$(date +%s.%N)
gmt_ns=$(awk -v a="$start" -v b="$end" -v p=$pairs 'BEGIN { printf "%.1f", (b - a) * 1e9 / p }')
echo "talwani2d (one thread): ${gmt_ns} ns per pair"

"$build/bench/forward_bench" --benchmark_filter='BM_FirstForward/mesh:2/stations:1000/mode:1' \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
  awk -v g="$gmt_ns" '/_median/ {
    for (i = 1; i <= NF; i++) if ($i ~ /^time_per_pair=/) { v = substr($i, 15); sub(/ns$/, "", v);
      printf "%s: %s ns per pair, %.1f times faster than talwani2d\n", $1, v, g / v } }'
