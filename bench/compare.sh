#!/usr/bin/env bash
# Builds the release configuration with the benchmarks and the token-scan floor
# (../shared/bench/floor_scan.cpp), generates the measured files and prints,
# for each, the whole-process wall time of one read (tessaro-readonce: VRMLRead
# and the host's disposal) against floor_scan on the same file, alternating
# read and floor, the median of 5 each, their ratio, and the read's peak
# resident memory as a multiple of the file's size; then the cost per byte of
# each kind at 1/100, 1/10 and all of its size, against the largest; the
# full size is measured once more with TESSARO_THREADS=1.
# Usage: bench/compare.sh [MEGABYTES]   (default 100; the parts file is a tenth)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
mb=${1:-100}
runs=5
build=build/bench
cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARO_BUILD_TESTS=OFF -DTESSARO_BUILD_BENCH=ON >/dev/null
cmake --build $build -j "${TESSARO_BENCH_JOBS:-6}" >/dev/null
bin=$build/bin
if [ ! -x $bin/floor_scan ]; then
  echo "compare: no floor_scan (../shared/bench/floor_scan.cpp is not beside the clone)" >&2
  exit 1
fi
work=$(mktemp -d /tmp/tessaro-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT

# median of the numbers on stdin
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure FILE: "READ_S FLOOR_S PEAK_KIB", medians of $runs alternating pairs
measure() {
  local file=$1 reads=() floors=() peaks=() r f
  for _ in $(seq $runs); do
    r=$($bin/tessaro-timerun $bin/tessaro-readonce "$file") || { echo "compare: the read of $file failed" >&2; exit 1; }
    f=$($bin/tessaro-timerun $bin/floor_scan "$file")
    reads+=("${r% *}"); peaks+=("${r#* }"); floors+=("${f% *}")
  done
  echo "$(printf '%s\n' "${reads[@]}" | median) $(printf '%s\n' "${floors[@]}" | median) $(printf '%s\n' "${peaks[@]}" | median)"
}

# per_mb SECONDS BYTES: seconds per megabyte
per_mb() { awk -v t=$1 -v b=$2 'BEGIN { printf "%.5f", t / (b / 1e6) }'; }

# row KIND BYTES SHAPES POLYGONS READ_S FLOOR_S PEAK_KIB S_PER_MB
row() {
  awk -v k=$1 -v b=$2 -v n=$3 -v q=$4 -v r=$5 -v f=$6 -v p=$7 -v s=$8 'BEGIN {
    printf "%-18s %9.1f %6d %9d %9.3f %9.3f %7.2f %8.2f %10.5f\n", k, b / 1e6, n, q, r, f, r / f, p * 1024 / b, s }'
}

echo "cores: $(nproc); threads: ${TESSARO_THREADS:-default}; runs: median of $runs, read and floor alternating"
printf '%-18s %9s %6s %9s %9s %9s %7s %8s %10s\n' kind file_MB shapes faces read_s floor_s ratio peak/MB s_per_MB
for kind in v2-faceset v1-faceset v2-parts; do
  full=$mb
  [ $kind = v2-parts ] && full=$(awk -v m=$mb 'BEGIN { print m / 10 }')
  per=()
  for size in $(awk -v m=$full 'BEGIN { print m / 100, m / 10, m }'); do
    file=$work/$kind-$size.wrl
    polygons=$($bin/tessaro-genvrml $kind $size $file | sed 's/.*bytes, \([0-9]*\) polygons/\1/')
    bytes=$(stat -c %s $file)
    shapes=$(awk '{ n += gsub(/Shape \{|USE |Separator \{/, "") } END { print n }' $file)
    read -r rs fs peak <<<"$(measure $file)"
    per+=("$(per_mb $rs $bytes)")
    row $kind $bytes $shapes $polygons $rs $fs $peak "${per[-1]}"
    # The full size once more on one thread: what a single core gives.
    if [ "$size" = "$full" ]; then
      read -r rs fs peak <<<"$(TESSARO_THREADS=1 measure $file)"
      row $kind/1-thread $bytes $shapes $polygons $rs $fs $peak "$(per_mb $rs $bytes)"
    fi
    rm -f $file
  done
  awk -v k=$kind -v a=${per[0]} -v b=${per[1]} -v c=${per[2]} 'BEGIN {
    printf "%-18s linearity: cost per byte at 1/100, 1/10 of the size against the full size: %+.0f %%, %+.0f %%\n",
      k, (a / c - 1) * 100, (b / c - 1) * 100 }'
done
