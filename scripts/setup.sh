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

# CPython 3.12 in a virtual environment: the first interpreter that reports
# version 3.12 and has venv, wherever it is installed (PATH, pyenv, the usual
# prefixes); a newer python3 only when no 3.12 exists at all.
usable() { [ -x "$1" ] && "$1" -c 'import sys, venv; sys.exit(sys.version_info[:2] != (3, 12))' 2>/dev/null; }
if [ ! -x .venv/bin/python ]; then
  py=""
  pyenv_root="${PYENV_ROOT:-$HOME/.pyenv}"
  command -v pyenv >/dev/null && pyenv_root="$(pyenv root)"
  for cand in "$(command -v python3.12 || true)" "$pyenv_root"/versions/3.12*/bin/python3.12 \
              /usr/local/bin/python3.12 /usr/bin/python3.12 /opt/*/bin/python3.12 \
              "$HOME"/.local/bin/python3.12 "$(command -v python3 || true)"; do
    if usable "$cand"; then py="$cand"; break; fi
  done
  if [ -z "$py" ] && command -v python3 >/dev/null \
     && python3 -c 'import sys, venv; sys.exit(sys.version_info < (3, 12))' 2>/dev/null; then
    py="$(command -v python3)"
    echo "setup: no CPython 3.12 found; using $py ($("$py" -V 2>&1))" >&2
  fi
  if [ -z "$py" ]; then
    echo "setup: CPython 3.12 with its venv module is needed and was not found" >&2
    echo "setup: looked on PATH, in $pyenv_root/versions, /usr/local/bin, /usr/bin, /opt/*/bin, ~/.local/bin" >&2
    echo "setup: install it (e.g. 'pyenv install 3.12') and run this again" >&2
    exit 1
  fi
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

# Build and install the extension module (incremental build in build/). The
# build's own output is shown, each compiler step as it finishes, so a first
# build from nothing is not minutes of silence.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
echo "setup: building the module (a first build takes a few minutes)"
mkdir -p build
log=build/setup-build.log
if ! .venv/bin/python -m pip install -v --no-build-isolation --no-deps . 2>&1 | tee "$log" |
     sed -un -E 's/^ *(\[[0-9]+\/[0-9]+\] )/\1/p'; then
  tail -n 60 "$log" >&2
  echo "setup: the build failed; its whole output is in $log" >&2
  exit 1
fi
