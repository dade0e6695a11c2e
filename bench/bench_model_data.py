"""The printed model data reader against the size of the model: time and peak memory.

Writes, in a temporary directory, the printed model data ("<job>.dat") of a
square mesh of N S4R elements as a host prints it (the element definition
table, then the node definition table of the (sqrt(N) + 1)^2 nodes), and
reads it with `iohandling.getabqdatafromfile`, the reader of the explicit
front end's analysis start. Each reading runs in a process of its own, which
reports the seconds of the call and how far the call raised the process's
peak resident memory (MB). Two numberings of the same mesh:

    plain      elements and nodes numbered from 1
    offset     the labels of a part instance placed at 2,000,000,000 (ten
               digits), as hosts number the nodes of instances

The reader is linear when the time per element stays flat from 10^4 to 10^6
elements (goal: time and memory grow as N^1.1 at most), and its memory does
not depend on the size of the labels when the two numberings take the same.

Run: .venv/bin/python bench/bench_model_data.py [largest N, default 10^6] [--rounds R, default 3]

Another build: --module <its module directory> (where its `_qwelta` is
installed, e.g. another checkout's .venv/lib/python3.12/site-packages)
reads with that build; --plain leaves out the offset numbering.
"""
import argparse
import math
import os
import resource
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import numpy as np

ELEMENT_HEADING = "                           E L E M E N T   D E F I N I T I O N S\n"
NODE_HEADING = "                              N O D E   D E F I N I T I O N S\n"
OFFSET = 2_000_000_000


def write_model(path, n_elements, offset):
    """A square mesh of about n_elements S4R elements; returns the element count, the node count and the
    label, local node and coordinates of one node to check."""
    side = max(1, round(math.sqrt(n_elements)))
    rows = side + 1
    with open(path, "w") as f:
        f.write("  PREPRINT HEADER\n" + ELEMENT_HEADING + "\n    NUMBER  TYPE   PROPERTY   NODES\n\n")
        for j in range(side):
            lines = []
            for i in range(side):
                n1 = offset + j * rows + i + 1
                label = offset + j * side + i + 1
                lines.append(f"{label:>11d}  S4R     {1:>6d} {n1:>11d} {n1 + 1:>11d} {n1 + rows + 1:>11d} "
                             f"{n1 + rows:>11d}\n")
            f.write("".join(lines))
        f.write("\n  ELEMENT SETS\n" + NODE_HEADING + "\n    NODE  COORDINATES\n\n")
        for j in range(rows):
            f.write("".join(f"{offset + j * rows + i + 1:>11d}  {2.0 * i:14.6E}  {3.0 * j:14.6E}  {0.0:14.6E}\n"
                            for i in range(rows)))
        f.write("\n  END OF NODES\n")
    # the last element's third node: the mesh's far corner
    return side * side, rows * rows, (offset + side * side, 3, (2.0 * side, 3.0 * side, 0.0))


def worker(path, nelem, check):
    """Reads the file once in this process; prints seconds and the rise of the peak resident memory (MB)."""
    import _qwelta as q
    label, local, xyz = check
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    t0 = time.perf_counter()
    q.iohandling.getabqdatafromfile(path)
    seconds = time.perf_counter() - t0
    after = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    ed, nd = q.elementdata, q.nodaldata
    assert int(q.errorhandling.errstat) == 0 and int(ed.nelem) == nelem
    assert int(ed.elemlist[-1]) == label
    np.testing.assert_array_equal(nd.nodalcoords[:, local - 1, -1], xyz)
    print(seconds, (after - before) / 1024.0)


def measure(path, nelem, check, rounds, module=None):
    """Best seconds and largest peak rise (MB) over `rounds` processes."""
    best, peak = float("inf"), 0.0
    label, local, xyz = check
    env = dict(os.environ, PYTHONPATH=module) if module else None
    for _ in range(rounds):
        out = subprocess.run([sys.executable, __file__, "--worker", str(path), str(nelem), str(label), str(local),
                              *map(str, xyz)], check=True, capture_output=True, text=True, env=env).stdout.split()
        best, peak = min(best, float(out[0])), max(peak, float(out[1]))
    return best, peak


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("largest", nargs="?", type=float, default=1e6)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--module", help="the module directory of the build to measure")
    parser.add_argument("--plain", action="store_true", help="the plain numbering only")
    parser.add_argument("--worker", nargs=7, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.worker:
        path, nelem, label, local, *xyz = args.worker
        worker(path, int(nelem), (int(label), int(local), tuple(float(v) for v in xyz)))
        return
    sizes = [n for n in (10**4, 10**5, 10**6) if n <= args.largest]
    print("iohandling.getabqdatafromfile on the printed model data of N S4R elements "
          f"(best of {args.rounds} processes; peak: rise of the process's peak resident memory)")
    print("| N | numbering | file MB | s | µs per element | peak MB | bytes per element |")
    print("|---|---|---|---|---|---|---|")
    results = {}
    numberings = (("plain", 0),) if args.plain else (("plain", 0), ("offset", OFFSET))
    with tempfile.TemporaryDirectory() as tmp:
        for n in sizes:
            for name, offset in numberings:
                path = Path(tmp) / "job.dat"
                nelem, _, check = write_model(path, n, offset)
                mb = path.stat().st_size / 1e6
                seconds, peak = measure(path, nelem, check, args.rounds, args.module and os.path.abspath(args.module))
                results[(n, name)] = (nelem, seconds, peak)
                print(f"| {nelem} | {name} | {mb:.1f} | {seconds:.3f} | {seconds / nelem * 1e6:.2f} | {peak:.1f} | "
                      f"{peak * 1024 * 1024 / nelem:.0f} |")
                path.unlink()
    if len(sizes) > 1:
        for name, _ in numberings:
            counts = [results[(n, name)][0] for n in sizes]
            for what, column in (("time", 1), ("peak memory", 2)):
                k = float(np.polyfit(np.log(counts), np.log([results[(n, name)][column] for n in sizes]), 1)[0])
                print(f"{name}: {what} grows as N^{k:.2f}; goal N^1.1 at most: {'met' if k <= 1.1 else 'not met'}")


if __name__ == "__main__":
    main()
