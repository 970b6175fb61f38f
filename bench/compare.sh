#!/usr/bin/env bash
# Builds the release configuration with the benchmarks and the token-scan floor
# (../shared/bench/floor_scan.cpp), generates the measured files and prints,
# for each, the whole-process wall time of one read (tessaro-readonce: VRMLRead
# and the host's disposal) against floor_scan on the same file, alternating
# read and floor, the median of 5 each, their ratio, and the read's peak
# resident memory as a multiple of the file's size; then the cost per byte of
# each kind at 1/100, 1/10 and all of its size, against the largest; the
# full size of the kinds with large face sets is measured once more with
# TESSARO_THREADS=1. The terrains are measured at their full size only, the
# default thread count alternating with TESSARO_THREADS=1 and the floor.
# Usage: bench/compare.sh [MEGABYTES [KIND...]]   (default 100, every kind)
#   KIND, at its full size: v2-faceset and v1-faceset (MEGABYTES), v2-parts
#   (a tenth), v1-cad (1.1 %: 100,000 points at 100), v2-shared-coord (1.8 %:
#   200,000 points), v2-terrains (32 %: some 300 terrains); or base (the
#   first three), cad (v1-cad and v2-shared-coord), terrains.
#   bench/compare.sh 100 cad measures the two CAD kinds alone.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
mb=${1:-100}
[ $# -gt 0 ] && shift
kinds=()
for k in ${*:-base cad terrains}; do
  case $k in
    base) kinds+=(v2-faceset v1-faceset v2-parts) ;;
    cad) kinds+=(v1-cad v2-shared-coord) ;;
    terrains) kinds+=(v2-terrains) ;;
    v2-faceset | v1-faceset | v2-parts | v1-cad | v2-shared-coord | v2-terrains) kinds+=("$k") ;;
    *) echo "compare: unknown kind '$k'" >&2; exit 2 ;;
  esac
done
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

# measure_threads FILE: "DEFAULT_S ONE_S FLOOR_S DEFAULT_PEAK_KIB ONE_PEAK_KIB", medians of
# $runs rounds of a read at the default thread count, one with TESSARO_THREADS=1 and the floor
measure_threads() {
  local file=$1 reads=() ones=() floors=() peaks=() onePeaks=() r o f
  for _ in $(seq $runs); do
    r=$(env -u TESSARO_THREADS $bin/tessaro-timerun $bin/tessaro-readonce "$file") || { echo "compare: the read of $file failed" >&2; exit 1; }
    o=$(TESSARO_THREADS=1 $bin/tessaro-timerun $bin/tessaro-readonce "$file") || { echo "compare: the read of $file failed" >&2; exit 1; }
    f=$($bin/tessaro-timerun $bin/floor_scan "$file")
    reads+=("${r% *}"); peaks+=("${r#* }"); ones+=("${o% *}"); onePeaks+=("${o#* }"); floors+=("${f% *}")
  done
  echo "$(printf '%s\n' "${reads[@]}" | median) $(printf '%s\n' "${ones[@]}" | median)" \
       "$(printf '%s\n' "${floors[@]}" | median) $(printf '%s\n' "${peaks[@]}" | median)" \
       "$(printf '%s\n' "${onePeaks[@]}" | median)"
}

# per_mb SECONDS BYTES: seconds per megabyte
per_mb() { awk -v t=$1 -v b=$2 'BEGIN { printf "%.5f", t / (b / 1e6) }'; }

# row KIND BYTES SHAPES POLYGONS READ_S FLOOR_S PEAK_KIB S_PER_MB
row() {
  awk -v k=$1 -v b=$2 -v n=$3 -v q=$4 -v r=$5 -v f=$6 -v p=$7 -v s=$8 'BEGIN {
    printf "%-20s %9.3f %6d %9d %9.3f %9.3f %7.2f %8.2f %10.5f\n", k, b / 1e6, n, q, r, f, r / f, p * 1024 / b, s }'
}

# generate KIND MEGABYTES FILE: writes the file; prints "BYTES SHAPES POLYGONS"
generate() {
  local polygons pattern
  polygons=$($bin/tessaro-genvrml $1 $2 $3 | sed 's/.*bytes, \([0-9]*\) polygons/\1/')
  case $1 in
    v1-cad) pattern='IndexedFaceSet \\{' ;;
    v2-shared-coord | v2-terrains) pattern='Shape \\{' ;;
    *) pattern='Shape \\{|USE |Separator \\{' ;;
  esac
  echo "$(stat -c %s $3) $(awk -v p="$pattern" '{ n += gsub(p, "") } END { print n }' $3) $polygons"
}

echo "cores: $(nproc); threads: ${TESSARO_THREADS:-default}; runs: median of $runs, read and floor alternating"
printf '%-20s %9s %6s %9s %9s %9s %7s %8s %10s\n' kind file_MB shapes faces read_s floor_s ratio peak/MB s_per_MB
for kind in "${kinds[@]}"; do
  case $kind in
    v2-parts) full=$(awk -v m=$mb 'BEGIN { print m / 10 }') ;;
    v1-cad) full=$(awk -v m=$mb 'BEGIN { print m * 0.011 }') ;;
    v2-shared-coord) full=$(awk -v m=$mb 'BEGIN { print m * 0.018 }') ;;
    v2-terrains) full=$(awk -v m=$mb 'BEGIN { print m * 0.32 }') ;;
    *) full=$mb ;;
  esac
  if [ $kind = v2-terrains ]; then
    # Hundreds of face sets each just large enough to be built over threads:
    # what the threads gain on them, the default against one thread.
    file=$work/$kind.wrl
    read -r bytes shapes polygons <<<"$(generate $kind $full $file)"
    read -r rs os fs peak onePeak <<<"$(measure_threads $file)"
    row $kind $bytes $shapes $polygons $rs $fs $peak "$(per_mb $rs $bytes)"
    row $kind/1-thread $bytes $shapes $polygons $os $fs $onePeak "$(per_mb $os $bytes)"
    awk -v k=$kind -v r=$rs -v o=$os 'BEGIN {
      printf "%-20s threads: the default thread count reads %.2f times as fast as one thread\n", k, o / r }'
    rm -f $file
    continue
  fi
  per=()
  for size in $(awk -v m=$full 'BEGIN { print m / 100, m / 10, m }'); do
    file=$work/$kind-$size.wrl
    read -r bytes shapes polygons <<<"$(generate $kind $size $file)"
    read -r rs fs peak <<<"$(measure $file)"
    per+=("$(per_mb $rs $bytes)")
    row $kind $bytes $shapes $polygons $rs $fs $peak "${per[-1]}"
    # The full size once more on one thread: what a single core gives (the
    # CAD kinds' face sets are far too small to be built over threads).
    if [ "$size" = "$full" ] && [ $kind != v1-cad ] && [ $kind != v2-shared-coord ]; then
      read -r rs fs peak <<<"$(TESSARO_THREADS=1 measure $file)"
      row $kind/1-thread $bytes $shapes $polygons $rs $fs $peak "$(per_mb $rs $bytes)"
    fi
    rm -f $file
  done
  awk -v k=$kind -v a=${per[0]} -v b=${per[1]} -v c=${per[2]} 'BEGIN {
    printf "%-20s linearity: cost per byte at 1/100, 1/10 of the size against the full size: %+.0f %%, %+.0f %%\n",
      k, (a / c - 1) * 100, (b / c - 1) * 100 }'
done
