#!/usr/bin/env python3
"""Checks the path properties of every material point of `toplevel`.

Every row of the table (points/) is driven along the canonical paths (paths.py)
as a host drives it (drive.py) and examined by each property (properties/).
A property a point fails without a named exception is a finding, and so is a
material point of `toplevel` that the table does not drive. Run it from the
repository root, with the interpreter that imports the module:

    python scripts/pathcheck                    every point of the table
    python scripts/pathcheck --only resin       the points whose name matches

The exit status is 1 on a finding.
"""
import argparse
import os
import pathlib
import sys
import time

# its matrices are 6 x 6: threads of the linear algebra would only wait for each other (a third of the run's time
# on a busy machine)
for _name in ("OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_name, "1")
if not __package__:
    # run as `python scripts/pathcheck`: the package's own folder heads the path; the repository root (support/)
    # and scripts/ (the package) take its place
    ROOT = pathlib.Path(__file__).resolve().parents[2]
    sys.path[0:1] = [str(ROOT), str(ROOT / "scripts")]

import _qwelta  # noqa: E402

from pathcheck.examination import examine, undriven  # noqa: E402
from pathcheck.points import POINTS  # noqa: E402
from pathcheck.report import native_output_silenced, report  # noqa: E402


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--only", help="the points whose name holds this text")
    args = ap.parse_args(argv)

    started = time.time()
    points = POINTS
    if args.only:
        points = [p for p in points if args.only in p.name]
    results = {}
    with native_output_silenced():
        for p in points:
            results[p.name] = examine(p)
            _qwelta.errorhandling.rsxerr(1)
    report(results)
    failed = [(n, k) for n, out in results.items() for k, (s, _) in out.items() if s == "failed"]
    missing = [] if args.only else undriven(POINTS, _qwelta.toplevel)
    for m in missing:
        print(f"{m}: a material point of toplevel that the check does not drive")
    print(f"pathcheck: {len(results)} points, {len(failed)} failed properties, {len(missing)} undriven points, "
          f"{time.time() - started:.0f} s")
    return 1 if failed or missing else 0


if __name__ == "__main__":
    sys.exit(main())
