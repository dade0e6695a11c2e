#!/usr/bin/env bash
# Builds the native library (as the test command does) and times native
# kernels against hand-written loops of the same physics, each printing its
# ratio with the goal: umat_lamina, A, B and D of a laminate, Puck's stepwise
# plane scan; and the work lists' flagged appends at 1e3 to 1e6 entries. Not
# part of the test suite.
# Run: bash bench/bench_native.sh [name ...]   (names of bench/native/*.cpp, default all)
set -euo pipefail
cd "$(dirname "$0")/.."
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
.venv/bin/cmake -S . -B build/native-tests -G Ninja -DQW_PYTHON_MODULE=OFF -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_MAKE_PROGRAM="$PWD/.venv/bin/ninja" >/dev/null
.venv/bin/cmake --build build/native-tests --target qwelta_native >/dev/null
mkdir -p build/bench
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(umat_native laminate_native puck_native work_lists_native)
for name in "${names[@]}"; do
  c++ -O2 -std=c++20 -Isrc "bench/native/$name.cpp" build/native-tests/libqwelta_native.a \
    -llapack -lblas -o "build/bench/$name"
  "build/bench/$name"
done
