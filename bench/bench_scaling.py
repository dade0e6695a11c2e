"""Costs against the size of their input: sweeps with the growth exponent fitted
over each sweep (log time against log size) and the goal for it.

    delamination buckling search    plies of a quasi-isotropic laminate delaminated at every interface
    getnodalpatch                   the patch of an element that spans the whole mesh (a fan of
                                    quadrilaterals around one node: every element is a neighbour)

Run: .venv/bin/python bench/bench_scaling.py
"""
import numpy as np

import _qwelta as q
from timing import interleaved

CFRP = np.array([140e9, 10e9, 10e9, 0.3, 0.3, 0.45, 5e9, 5e9, 3.5e9])


def exponent(sizes, seconds):
    """Slope of log time over log size, least squares over the sweep."""
    return float(np.polyfit(np.log(sizes), np.log(seconds), 1)[0])


def delamination_search(nplies):
    elastic = np.asfortranarray(np.tile(CFRP.reshape(9, 1), (1, nplies)))
    angles = np.array([(0.0, 45.0, -45.0, 90.0)[k % 4] for k in range(nplies)])
    thickness = np.full(nplies, 0.125e-3)
    delaminations = np.asfortranarray(np.tile(np.array([[0.02], [0.015], [30.0]]), (1, nplies - 1)))
    shapes = np.ones(nplies - 1, np.int32)
    return lambda: q.sublaminate.delaminatedbucklinganalysis(600e6, elastic, angles, thickness, delaminations,
                                                             shapes)


def fan_patch(nelem):
    """nelem quadrilaterals around node 1 (2 nelem + 1 nodes); the patch of element 1 holds every other node."""
    a = 2.0 * np.pi * np.arange(nelem) / nelem
    inner = np.stack([np.cos(a), np.sin(a), np.zeros(nelem)])
    outer = 2.0 * inner
    following = np.roll(np.arange(nelem), -1)
    nodes = np.asfortranarray(np.stack([np.ones(nelem), 2 + np.arange(nelem), 2 + nelem + np.arange(nelem),
                                        2 + following]).astype(np.int32))
    coords = np.asfortranarray(np.stack([np.zeros((3, nelem)), inner, outer, inner[:, following]], axis=1))
    patch = np.asfortranarray(np.zeros((3, 2 * nelem + 1)))
    return lambda: q.elementhandling.getnodalpatch(patch, coords, nodes, 1)


def sweep(title, unit, sizes, make, rounds, goal, goal_text):
    print(title)
    seconds = interleaved([make(n) for n in sizes], rounds)
    for n, t in zip(sizes, seconds):
        print(f"  {n:7d} {unit}: {t * 1e3:9.2f} ms")
    k = exponent(sizes, seconds)
    print(f"  grows as {unit}^{k:.2f}; goal {goal_text}: {'met' if k <= goal else 'not met'}")


def main():
    sweep("delamination buckling search (sublaminate.delaminatedbucklinganalysis)", "plies",
          [16, 32, 64, 128, 256], delamination_search, 5, 2.0, "at most plies^2")
    sweep("getnodalpatch of an element whose patch spans the mesh", "nodes",
          [2 * n + 1 for n in (2000, 4000, 8000, 16000, 32000)], lambda nodes: fan_patch((nodes - 1) // 2), 15,
          1.2, "near nodes log nodes (exponent 1.2 at most)")


if __name__ == "__main__":
    main()
