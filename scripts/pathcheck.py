#!/usr/bin/env python3
"""Checks the path properties of every material point of `toplevel`.

Every row of the table (scripts/pathcheck_points.py) is driven along the
canonical paths and examined in units, frames, increments, tangent and
energy (the machinery and what each property asks: scripts/pathcheck_core.py).
A property a point fails without a named exception is a finding, and so is a
material point of `toplevel` that the table does not drive. Run it from the
repository root, with the interpreter that imports the module:

    python scripts/pathcheck.py                 every point of the table
    python scripts/pathcheck.py --only resin    the points whose name matches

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
sys.path[:0] = [str(pathlib.Path(__file__).resolve().parent), str(pathlib.Path(__file__).resolve().parents[1])]
import pathcheck_core as core  # noqa: E402


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--only", help="the points whose name holds this text")
    args = ap.parse_args(argv)
    import _qwelta
    import pathcheck_points

    started = time.time()
    points = pathcheck_points.POINTS
    if args.only:
        points = [p for p in points if args.only in p.name]
    results = {}
    with core.native_output_silenced():
        for p in points:
            results[p.name] = core.examine(p)
            _qwelta.errorhandling.rsxerr(1)
    core.report(results)
    failed = [(n, k) for n, out in results.items() for k, (s, _) in out.items() if s == "failed"]
    missing = [] if args.only else core.undriven(pathcheck_points.POINTS, _qwelta.toplevel)
    for m in missing:
        print(f"{m}: a material point of toplevel that the check does not drive")
    print(f"pathcheck: {len(results)} points, {len(failed)} failed properties, {len(missing)} undriven points, "
          f"{time.time() - started:.0f} s")
    return 1 if failed or missing else 0


if __name__ == "__main__":
    sys.exit(main())
