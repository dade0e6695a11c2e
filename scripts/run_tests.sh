#!/usr/bin/env bash
# Sets everything up, then runs the whole test suite: the native tests and the
# Python tests against the installed module.
#
#   bash scripts/run_tests.sh [pytest args]              the normal build, then the
#       check that no routine turns a non-finite input into a plausible number and
#       the check of the path properties of the material points
#   bash scripts/run_tests.sh --sanitize [pytest args]   the same suite, then a
#       fuzz run, with AddressSanitizer and UndefinedBehaviorSanitizer; its builds
#       live in build/sanitize and leave the normal build and .venv alone.
#       QW_FUZZ_SECONDS sets the length of the fuzz run (default 180, 0 skips it).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  shift
fi

# The normal lane builds the library once: the module's build tree (setup.sh's
# install into .venv) also builds the native tests.
[ $sanitize -eq 0 ] && export SKBUILD_CMAKE_DEFINE="QW_CPP_TESTS=ON"
bash scripts/setup.sh
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# The Python tests run in as many processes as there are cores (pytest-xdist),
# at most 4 under the sanitizer, whose processes are large.
cores="$(nproc)"
workers="$cores"
[ $sanitize -eq 1 ] && [ "$workers" -gt 4 ] && workers=4

run_pytest() {
  # Run from the repository root with the tests path, so that the installed
  # module, not the source tree, is imported.
  set +e
  "$@" -n "$workers" tests
  local rc=$?
  set -e
  [ $rc -eq 5 ] && { echo "no tests collected"; return 0; }
  return $rc
}

if [ $sanitize -eq 0 ]; then
  # scikit-build-core's build tree, build/<wheel tag> (pyproject.toml).
  tree="build/$(.venv/bin/python -c 'import sys, sysconfig; v = "%d%d" % sys.version_info[:2]; \
print(f"cp{v}-cp{v}-" + sysconfig.get_platform().replace("-", "_").replace(".", "_"))')"
  [ -f "$tree/CTestTestfile.cmake" ] || { echo "run_tests: no native tests in $tree" >&2; exit 1; }
  (cd "$tree" && "$OLDPWD/.venv/bin/ctest" --output-on-failure)
  rc=0
  run_pytest .venv/bin/python -m pytest -p no:cacheprovider "$@" || rc=$?
  # Every routine, given a non-finite value in one real input of a valid
  # call, refuses it or lets it reach a result (a second run of the suite).
  .venv/bin/python scripts/nonfinite.py || rc=1
  # Every material point, driven along canonical paths, gives the same answer in
  # any unit and frame and however a path is cut, a tangent that matches its
  # update, its stiffness times the strain over its elastic range, failures
  # where their criteria start and damage that does not heal, or its table names
  # why not.
  .venv/bin/python scripts/pathcheck || rc=1
  exit $rc
fi

# ---- the sanitizer lane ---------------------------------------------------------
# One build tree holds the library, the module and the native tests, so the
# library is compiled once with the sanitizers.
san=build/sanitize
.venv/bin/cmake -S . -B "$san" -G Ninja -DQW_SANITIZE=ON -DQW_PYTHON_MODULE=ON -DQW_CPP_TESTS=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPython_EXECUTABLE="$PWD/.venv/bin/python" \
  -DCMAKE_MAKE_PROGRAM="$PWD/.venv/bin/ninja" >/dev/null
.venv/bin/cmake --build "$san"
.venv/bin/cmake --install "$san" --prefix "$PWD/$san/site" >/dev/null

# Any undefined behaviour ends the process with a report; the native tests also
# look for leaks.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1"
(cd "$san" && ../../.venv/bin/ctest --output-on-failure)

cxx="${CXX:-c++}"
preload="$("$cxx" -print-file-name=libasan.so) $("$cxx" -print-file-name=libstdc++.so)"
# The interpreter runs with the sanitizer's runtime preloaded; its own
# allocations are not ours to account for, so leak detection is off. Reports
# go to files: pytest captures the standard error of a test, and a halted
# process would take the report with it. A request for more memory than
# exists fails as it does without the sanitizer (MemoryError).
reports="$PWD/$san/reports"
rm -rf "$reports"
mkdir -p "$reports"
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
export PYTHONPATH="$PWD/$san/site${PYTHONPATH:+:$PYTHONPATH}"
where="$(LD_PRELOAD="$preload" .venv/bin/python -c 'import _qwelta; print(_qwelta.__file__)')"
case "$where" in
  "$PWD/$san/site/"*) ;;
  *) echo "sanitize: imported $where instead of the sanitizer build" >&2; exit 1 ;;
esac

rc=0
LD_PRELOAD="$preload" run_pytest .venv/bin/python -m pytest -p no:cacheprovider "$@" || rc=$?
# Only errors count: a refused request for memory leaves a warning behind.
found="$(grep -l -e "ERROR: " -e "runtime error" "$reports"/* 2>/dev/null || true)"
if [ -n "$found" ]; then
  cat $found >&2
  echo "sanitize: the test suite produced the sanitizer reports above" >&2
  rc=1
fi
if [ "${QW_FUZZ_SECONDS:-180}" != 0 ]; then
  LD_PRELOAD="$preload" .venv/bin/python scripts/fuzz.py --seconds "${QW_FUZZ_SECONDS:-180}" || rc=$?
fi
exit $rc
