#!/usr/bin/env bash
# Prepares this checkout on a fresh machine and builds the module into .venv.
# Idempotent: what is already in place is left alone, the build is incremental.
set -euo pipefail
cd "$(dirname "$0")/.."

# System packages: compilers, LAPACK/BLAS, GoogleTest.
pkgs=(g++ liblapack-dev libblas-dev libgtest-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# CPython 3.12 in a virtual environment.
if [ ! -x .venv/bin/python ]; then
  py=""
  for cand in /root/.pyenv/versions/3.12.*/bin/python3.12 /usr/bin/python3.12 /usr/local/bin/python3.12; do
    if [ -x "$cand" ] && "$cand" -c 'import venv' 2>/dev/null; then py="$cand"; fi
  done
  if [ -z "$py" ] && command -v python3.12 >/dev/null && python3.12 -c 'import venv' 2>/dev/null; then
    py="$(command -v python3.12)"
  fi
  [ -n "$py" ] || py="$(command -v python3)"
  echo "setup: creating .venv with $py"
  "$py" -m venv .venv
fi

stamp=.venv/.requirements.sha
want="$(sha256sum requirements-dev.txt | cut -d' ' -f1)"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$want" ]; then
  .venv/bin/python -m pip install -q --upgrade pip
  .venv/bin/python -m pip install -q -r requirements-dev.txt
  echo "$want" > "$stamp"
fi

# Build and install the extension module (incremental build in build/).
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
.venv/bin/python -m pip install -q --no-build-isolation --no-deps .
