#!/usr/bin/env bash
# Builds the native library (as the test command does) and times umat_lamina
# natively against a hand-written update of the same physics.
# Run: bash bench/bench_native.sh
set -euo pipefail
cd "$(dirname "$0")/.."
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
.venv/bin/cmake -S . -B build/native-tests -G Ninja -DQW_PYTHON_MODULE=OFF -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_MAKE_PROGRAM="$PWD/.venv/bin/ninja" >/dev/null
.venv/bin/cmake --build build/native-tests --target qwelta_native >/dev/null
mkdir -p build/bench
c++ -O2 -std=c++20 -Isrc bench/native/umat_native.cpp build/native-tests/libqwelta_native.a \
  -llapack -lblas -o build/bench/umat_native
build/bench/umat_native
