#!/usr/bin/env bash
# Sets everything up, then runs the whole test suite: the native tests and the
# Python tests against the installed module.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
.venv/bin/cmake -S . -B build/native-tests -G Ninja -DQW_PYTHON_MODULE=OFF -DQW_CPP_TESTS=ON \
  -DCMAKE_MAKE_PROGRAM="$PWD/.venv/bin/ninja" >/dev/null
.venv/bin/cmake --build build/native-tests
(cd build/native-tests && ../../.venv/bin/ctest --output-on-failure)

# Run from tests/ so that the installed module, not the source tree, is imported.
set +e
.venv/bin/python -m pytest -p no:cacheprovider "$@" tests
rc=$?
set -e
[ $rc -eq 5 ] && { echo "no tests collected"; exit 0; }
exit $rc
