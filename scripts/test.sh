#!/usr/bin/env bash
# Sets up the machine and runs every test twice: in the normal build (g++) and
# in the sanitizer build (clang with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer); then the read tests in a ThreadSanitizer build
# (clang) with four threads per read; then runs each fuzz target for a bounded time
# (TESSARO_FUZZ_SECONDS, 60 by default, 0 skips it), failing on any finding;
# then the Windows builds of both architectures under Wine
# (scripts/test-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
run() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DTESSARO_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 600
}

echo "== normal build (g++)"
run build/normal -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
echo "== sanitizer build (clang)"
run build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTESSARO_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
echo "== thread sanitizer build (clang), reads over 4 threads"
cmake -S . -B build/tsan -G Ninja -DTESSARO_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_TSAN=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build build/tsan -j "$jobs" --target tessaro_read_tests
for area in platform/qd3d model qd3d api host; do
  TESSARO_THREADS=4 TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir "build/tsan/tests/$area" -j "$jobs" --output-on-failure --timeout 600
done
seconds=${TESSARO_FUZZ_SECONDS:-60}
if [ "$seconds" != 0 ]; then
  echo "== fuzzing (clang, ${seconds}s per target)"
  TESSARO_JOBS=$jobs fuzz/run.sh "$seconds"
fi

echo "== Windows builds (MinGW-w64, under Wine)"
scripts/test-windows.sh
