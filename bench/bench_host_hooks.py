"""The hooks a host calls per block, driven past the job start: time per increment against the model's size.

For N S4R elements (a square grid), the printed model data ("<job>.dat", as bench_model_data.py writes it),
the example's card files (examples/solver_job) and a deck whose steps are Setup-QWL_INITIALIZATION (set-up,
kind 0) and Load (kind 1) are written to a temporary directory; each size runs in a process of its own:

    job start   vexternaldb_iocontrol(0): the cards and the printed model data (not part of the figures)
    (c) coords  the set-up step's first increment of vdisp_nullify: every node's coordinates, blocks of 100;
                its first pass, in which the node index is built, and "again" the best of two more
    (a) set-up  the set-up increment of vusdfld_dmg: every element's 8 plies x 3 section points, blocks of
                100 elements (one call per block, ply and section point)
    step end    vexternaldb_iocontrol(5) of the set-up step (the element reference data, elemindices) and
                getnodereferencedata (the element frames); not part of the figures
    (b) motion  one increment of the Load step of vdisp_nullify (motions stored every increment, as the
                example's step card asks): every node's translations and rotations, blocks of 100; the
                best of the increments 2, 3 and 4

A hook whose cost per block does not depend on the model grows linearly: the growth exponent of each time
from the smallest to the largest N (goal: at most 1.15).

Run: .venv/bin/python bench/bench_host_hooks.py [--sizes 1e4,1e5,1e6] [--setup-sizes 1e4,1e5,1e6]

--setup-sizes: the sizes at which (a) runs (default: --sizes); (a) takes some 25 calls of 100 points per
100 elements, about a minute per 1e6 elements when each point costs what it should.
"""
import argparse
import json
import math
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import numpy as np

EXAMPLE = Path(__file__).resolve().parents[1] / "examples" / "solver_job"
ELEMENT_HEADING = "                           E L E M E N T   D E F I N I T I O N S\n"
NODE_HEADING = "                              N O D E   D E F I N I T I O N S\n"
STEPS = "*Step, name=Setup-QWL_INITIALIZATION\n*Static\n*End Step\n*Step, name=Load\n*Static\n*End Step\n"
BLOCK = 100
PLIES, SECTION_POINTS, NSTATEV, NFIELDV = 8, 3, 40, 7


def write_job(where, n_elements):
    """Deck, cards and printed model data of a square grid of about n_elements S4R elements; the element and
    node labels."""
    for card in EXAMPLE.glob("*.qwl"):
        shutil.copy(card, where / card.name)
    deck = (EXAMPLE / "plate.inp").read_text()
    (where / "job.inp").write_text(deck[:deck.index("*Step")] + STEPS)
    side = max(1, round(math.sqrt(n_elements)))
    rows = side + 1
    with open(where / "job.dat", "w") as f:
        f.write("  PREPRINT HEADER\n" + ELEMENT_HEADING + "\n    NUMBER  TYPE   PROPERTY   NODES\n\n")
        for j in range(side):
            f.write("".join(f"{j * side + i + 1:>11d}  S4R     {1:>6d} {j * rows + i + 1:>11d} "
                            f"{j * rows + i + 2:>11d} {(j + 1) * rows + i + 2:>11d} {(j + 1) * rows + i + 1:>11d}\n"
                            for i in range(side)))
        f.write("\n  ELEMENT SETS\n" + NODE_HEADING + "\n    NODE  COORDINATES\n\n")
        for j in range(rows):
            f.write("".join(f"{j * rows + i + 1:>11d}  {2.0 * i:14.6E}  {3.0 * j:14.6E}  {0.0:14.6E}\n"
                            for i in range(rows)))
        f.write("\n  END OF NODES\n")
    return np.arange(1, side * side + 1, dtype=np.int32), np.arange(1, rows * rows + 1, dtype=np.int32)


def vdisp_pass(q, nodes, kstep, kinc, coords, u):
    """vdisp_nullify over every node in blocks of BLOCK; seconds."""
    top = q.toplevel
    jdof = np.ones(BLOCK, np.int32)
    rmass, rval, rotary = np.ones(BLOCK), np.zeros(BLOCK), np.zeros((3, 3, BLOCK), order="F")
    zeros = np.zeros((u.shape[0], BLOCK), order="F")
    t0 = time.perf_counter()
    for s in range(0, len(nodes), BLOCK):
        nb = min(BLOCK, len(nodes) - s)
        top.vdisp_nullify(kstep, kinc, 0.1, 0.1, 0.01, 0.01, "BC", 0, jdof[:nb], nodes[s:s + nb], 1.0,
                          coords[:, s:s + nb], u[:, s:s + nb], zeros[:, :nb], zeros[:, :nb], zeros[:, :nb],
                          rmass[:nb], rotary[:, :, :nb], rval[:nb])
    return time.perf_counter() - t0


def setup_increment(q, elements):
    """vusdfld_dmg of the set-up step's first increment: every element's plies and section points; seconds."""
    top = q.toplevel
    eye = np.zeros((BLOCK, 3, 3))
    eye[:] = np.eye(3)
    coord = np.zeros((BLOCK, 3))
    length = np.full((BLOCK, 3), 0.3)
    temp, props = np.full(BLOCK, 293.0), np.zeros(1)
    state = np.zeros((BLOCK, NSTATEV))
    stress = np.zeros((BLOCK, 6))
    field = np.zeros((BLOCK, NFIELDV))
    t0 = time.perf_counter()
    for s in range(0, len(elements), BLOCK):
        nb = min(BLOCK, len(elements) - s)
        jelem = elements[s:s + nb]
        for ply in range(1, PLIES + 1):
            for kspt in range(1, SECTION_POINTS + 1):
                top.vusdfld_dmg(3, 3, jelem, 1, ply, kspt, 1, temp[:nb], 0.1, 0.1, 0.1, "QI_CFRP", coord[:nb],
                                eye[:nb], eye[:nb], length[:nb], props, state[:nb], stress[:nb], stress[:nb],
                                field[:nb])
    return time.perf_counter() - t0


def worker(n, setup):
    import _qwelta as q
    with tempfile.TemporaryDirectory() as tmp:
        where = Path(tmp)
        elements, nodes = write_job(where, n)
        q.errorhandling.rsxerr(1)
        q.jobdata.jobfilepath, q.jobdata.joboutdir = str(where / "job"), str(where)
        t0 = time.perf_counter()
        q.toplevel.vexternaldb_iocontrol(0, np.array([0, 0, 1, 0], np.int32), np.zeros(3))
        start = time.perf_counter() - t0
    assert int(q.errorhandling.errstat) == 0 and int(q.elementdata.nelem) == len(elements)
    assert list(q.jobdata.stepid) == [0, 1] and int(q.debugdata.nupdate) == 1
    rng = np.random.default_rng(91)
    coords = np.asfortranarray(rng.normal(size=(3, len(nodes))))
    q.toplevel.vexternaldb_iocontrol(1, np.array([0, 0, 1, 0], np.int32), np.zeros(3))
    still = np.zeros((6, len(nodes)), order="F")
    t_coords = vdisp_pass(q, nodes, 1, 1, coords, still)   # the node index is built in its first call
    t_again = min(vdisp_pass(q, nodes, 1, 1, coords, still) for _ in range(2))
    # the last element's third node has its row's coordinates
    np.testing.assert_array_equal(q.nodaldata.nodalcoords[:, 2, -1], coords[:, -1])
    t_setup = setup_increment(q, elements) if setup else float("nan")
    q.toplevel.vexternaldb_iocontrol(5, np.array([0, 0, 1, 1], np.int32), np.array([0.1, 0.1, 0.1]))
    q.elementhandling.getnodereferencedata()
    q.toplevel.vexternaldb_iocontrol(1, np.array([0, 0, 2, 0], np.int32), np.zeros(3))
    u = np.asfortranarray(rng.normal(size=(6, len(nodes))))
    t_motion = min(vdisp_pass(q, nodes, 2, kinc, coords, u) for kinc in (2, 3, 4))
    assert int(q.errorhandling.errstat) == 0
    assert np.any(q.nodaldata.nodesmotion[:, :, -1])
    q.toplevel.vexternaldb_iocontrol(6, np.array([0, 0, 2, 1], np.int32), np.zeros(3))
    print(json.dumps({"start": start, "coords": t_coords, "again": t_again, "setup": t_setup, "motion": t_motion}))


def measure(n, setup):
    out = subprocess.run([sys.executable, __file__, "--worker", str(n), str(int(setup))], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def sizes_of(text):
    return [int(float(s)) for s in text.split(",") if s]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--sizes", default="1e4,1e5,1e6")
    parser.add_argument("--setup-sizes", default=None)
    parser.add_argument("--worker", nargs=2, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.worker:
        worker(int(args.worker[0]), args.worker[1] == "1")
        return
    sizes = sizes_of(args.sizes)
    setup_sizes = set(sizes_of(args.setup_sizes)) if args.setup_sizes is not None else set(sizes)
    print(f"Host hooks on N S4R elements read from printed model files, blocks of {BLOCK} (seconds)")
    print(f"  {'N':>9} {'job start':>10} {'(c) coords':>11} {'(c) again':>10} {'(a) set-up':>11} {'(b) motion':>11}")
    rows = {}
    for n in sizes:
        r = measure(n, n in setup_sizes)
        rows[n] = r
        print(f"  {n:9d} {r['start']:10.3f} {r['coords']:11.3f} {r['again']:10.3f} {r['setup']:11.3f} "
              f"{r['motion']:11.3f}", flush=True)
    for key, name in (("coords", "(c) coordinate pass"), ("setup", "(a) set-up increment"),
                      ("motion", "(b) loading increment")):
        measured = [n for n in sizes if not math.isnan(rows[n][key])]
        if len(measured) < 2:
            continue
        lo, hi = measured[0], measured[-1]
        k = math.log(rows[hi][key] / rows[lo][key]) / math.log(hi / lo)
        print(f"  {name} grows as N^{k:.2f} from {lo:.0e} to {hi:.0e}; goal N^1.15 at most: "
              f"{'met' if k <= 1.15 else 'not met'}")


if __name__ == "__main__":
    sys.path.insert(0, str(Path(__file__).parent))
    main()
