#!/usr/bin/env bash
# Sets up the machine, builds, and reads a bundled sample with the tessaro tool.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARO_BUILD_TESTS=OFF >/dev/null
cmake --build build/release
sample=${1:-samples/hello.wrl}
build/release/bin/tessaro read "$sample"
