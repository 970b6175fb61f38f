#!/usr/bin/env bash
# Builds the fuzz target (clang, sanitizers) and fuzzes whole reads.
# Usage: fuzz/run.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_BUILD_TESTS=OFF \
  -DTESSARO_BUILD_FUZZ=ON -DTESSARO_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
cmake --build build/fuzz --target tessaro-fuzz-read
corpus=build/fuzz/corpus
mkdir -p "$corpus"
cp -n samples/*.wrl fuzz/seeds/*.wrl "$corpus"/ 2>/dev/null || true
cd build/fuzz
bin/tessaro-fuzz-read -max_total_time="${1:-60}" -max_len=4096 -dict=../../fuzz/vrml.dict corpus
