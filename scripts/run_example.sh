#!/usr/bin/env bash
# Sets everything up, then runs the two example jobs: the toolbox side
# (laminate analysis) and the solver side (a job from its deck and card files).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
.venv/bin/python examples/example_job.py
echo
.venv/bin/python examples/solver_job.py
