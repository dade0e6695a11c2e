"""The damage field routine against the size of the model: time per call.

A model of N elements (labels in no order, as a solver numbers them) is
registered in the element record, and `toplevel.gen_damage` is called at
integration points of elements drawn at random from it:

    first call     fatigue step, a fresh damage block: the routine finds the
                   point's element and keeps its slot in the block
    later call     fatigue step, a block that holds its element's slot
    counting       first increment of a structural-response step, where every
                   call finds its element to count its section points
    index build    the first call after the element list is set: the label
                   index is built then, once per job (ms, not per call)

Finding the element costs the same at every N when the times per call stay
flat (goal: the first call and the counting call grow as N^0.1 at most over
10^3 to 10^6 elements).

Run: .venv/bin/python bench/bench_damage_field_lookup.py [largest N, default 10^6]
"""
import sys
import time

import numpy as np

import _qwelta as q
from timing import interleaved

tl, sd, md, ed = q.toplevel, q.sectiondata, q.materialdata, q.elementdata
EYE = np.eye(3, order="F")
COORD = np.array([1.0, 2.0, 0.5])
STRENGTHS = np.array([2000.0, 50.0, 45.0, 1200.0, 200.0, 190.0, 70.0, 72.0, 60.0, 80.0])
ELASTIC = np.array([140e3, 10e3, 9.5e3, 0.3, 0.31, 0.45, 5e3, 4.8e3, 3.5e3])
PLIES = 8
POINTS = 2000   # integration points per timed sweep


def job(nelem, rng):
    """Records of a fatigue step over an 8-ply section and nelem registered elements; the labels."""
    q.datahandling.deallocall()
    q.jobdata.stepid = np.array([0, 1], np.int32)
    sd.nplies, sd.nsec = PLIES, 1
    sd.secidlist = np.array([1], np.int32)
    sd.plyorientation = np.array([[0.0, 45.0, -45.0, 90.0, 90.0, -45.0, 45.0, 0.0]]).T.copy(order="F")
    sd.plythickness = np.full((PLIES, 1), 0.125, order="F")
    md.psprops = np.asfortranarray(np.broadcast_to(STRENGTHS[:, None, None], (10, PLIES, 1)))
    md.peprops = np.asfortranarray(np.broadcast_to(ELASTIC[:, None, None], (9, PLIES, 1)))
    md.pfflags = np.ones((5, PLIES, 1), np.int32, order="F")
    md.peflags = np.ones((5, PLIES, 1), np.int32, order="F")
    labels = (1000 + 3 * rng.permutation(nelem)).astype(np.int32)
    ed.nelem = nelem
    ed.elemlist = labels
    sd.nsectionpoints = np.ones(nelem, np.int32)
    return labels


def block(slot=0.0):
    """A damage block past its start (a ply stress below failure, ply 1 of section 1), with the element slot
    when one is known."""
    statev = np.zeros(40)
    statev[:6] = [100.0, 20.0, 5.0, 10.0, 3.0, 2.0]
    statev[[17, 18, 19, 20, 21, 23, 24, 34]] = [1.0, 1.0, 1.0, 1.0, 1.0, -1.0, -1.0, 0.2]
    statev[22] = slot
    return statev


def sweep(noels, states, kinc=3):
    field = np.zeros(5)

    def run():
        for noel, statev in zip(noels, states):
            tl.gen_damage(field, statev, EYE, EYE, 0.2, np.zeros(2), 0.1, "PLY", noel, 1, 1, 1, 2, kinc, COORD)
    return run


def counting(noels, states):
    """The first increment of a structural-response step (the step kinds swapped in for the sweep)."""
    run = sweep(noels, states, kinc=1)

    def in_step():
        q.jobdata.stepid = np.array([0, 2], np.int32)
        run()
        q.jobdata.stepid = np.array([0, 1], np.int32)
    return in_step


def measure(nelem, rng):
    labels = job(nelem, rng)
    picks = rng.integers(0, nelem, POINTS)
    noels = [int(labels[k]) for k in picks]
    fresh = [block() for _ in picks]
    known = [block(float(k + 1)) for k in picks]
    t0 = time.perf_counter()
    sweep(noels[:1], fresh[:1])()          # the first lookup of the job builds the index
    build = time.perf_counter() - t0
    # the routine records no error, and finds each element where the list holds it
    _, statev = tl.gen_damage(np.zeros(5), fresh[1], EYE, EYE, 0.2, np.zeros(2), 0.1, "PLY", noels[1], 1, 1, 1,
                              2, 3, COORD)
    assert statev[22] == picks[1] + 1 and q.errorhandling.errstat == 0
    times = interleaved([sweep(noels, fresh), sweep(noels, known), counting(noels, fresh)], 7)
    return [t / POINTS for t in times], build


def main():
    largest = int(float(sys.argv[1])) if len(sys.argv) > 1 else 10**6
    sizes = [n for n in (10**3, 10**4, 10**5, 10**6) if n <= largest]
    rng = np.random.default_rng(62)
    print("toplevel.gen_damage at points of elements drawn at random from N registered elements (us per call)")
    print(f"  {'N':>8} {'first call us':>14} {'later call us':>14} {'counting us':>12} {'index build ms':>15}")
    rows = []
    for n in sizes:
        per_call, build = measure(n, rng)
        rows.append(per_call)
        first, later, count = (t * 1e6 for t in per_call)
        print(f"  {n:8d} {first:14.1f} {later:14.1f} {count:12.1f} {build * 1e3:15.2f}")
    if len(sizes) > 1:
        for name, column in (("first call", 0), ("counting call", 2)):
            k = float(np.polyfit(np.log(sizes), np.log([r[column] for r in rows]), 1)[0])
            print(f"  {name} grows as N^{k:.2f}; goal N^0.1 at most: {'met' if k <= 0.1 else 'not met'}")
    q.datahandling.deallocall()


if __name__ == "__main__":
    main()
