"""Transverse-shear tables of laminates: the improved-shear stiffness against
the number of plies, and the section tables a job start builds for every
section (small-f table and shear stiffness) per section.

Each figure is the best of a few repeats (the machine's load varies). The ply
sweep shows how the cost grows with the plies: a ratio near 4 from one row to
the next (plies x4) is linear, near 16 quadratic.

Run: .venv/bin/python bench/bench_shear_tables.py [--plies 64,256,1024,4096] [--sections 5000]
"""
import argparse

import numpy as np

import _qwelta
from timing import interleaved

lam = _qwelta.laminate
PLY = np.array([135e9, 9e9, 9e9, 0.3, 0.3, 0.45, 5e9, 5e9, 3.2e9])
PATTERN = [0.0, 45.0, -45.0, 90.0, 30.0, -60.0]


def stack(n, thickness=0.125e-3):
    angles = np.array([PATTERN[k % len(PATTERN)] for k in range(n)])
    return np.tile(PLY.reshape(9, 1), (1, n)), angles, np.full(n, thickness)


def ply_sweep(counts):
    print(f"{'plies':>6} {'improved shear s':>17} {'growth':>7}")
    previous = None
    for n in counts:
        plies = stack(n)
        [seconds] = interleaved([lambda: lam.gethmatriximprovedshear(*plies)], 3 if n <= 1024 else 1)
        growth = f"{seconds / previous:7.1f}" if previous else f"{'':>7}"
        print(f"{n:6d} {seconds:17.4f} {growth}")
        previous = seconds


def section_tables(nsec, nplies=8):
    elastic, angles, thick = stack(nplies)
    lst = np.tile(np.arange(1, nplies + 1, dtype=np.int32).reshape(nplies, 1), (1, nsec))
    ang = np.asfortranarray(np.tile(angles.reshape(nplies, 1), (1, nsec)))
    th = np.asfortranarray(np.tile(thick.reshape(nplies, 1), (1, nsec)))
    el = np.asfortranarray(np.tile(elastic.reshape(9, nplies, 1), (1, 1, nsec)))
    z = lam.getsectionzcoord(lst, th)
    [f] = interleaved([lambda: lam.getsectionfmatrix(lst, ang, th, z, el)], 3)
    [h] = interleaved([lambda: lam.getsectionhmatrix(lst, ang, th, el)], 3)
    print(f"\n{nsec} sections of {nplies} plies, per section:")
    print(f"  small-f table (getsectionfmatrix)   {f / nsec * 1e6:8.2f} us")
    print(f"  shear stiffness (getsectionhmatrix) {h / nsec * 1e6:8.2f} us")
    print(f"  both                                {(f + h) / nsec * 1e6:8.2f} us")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plies", default="64,256,1024,4096")
    parser.add_argument("--sections", type=int, default=5000)
    args = parser.parse_args()
    ply_sweep([int(n) for n in args.plies.split(",")])
    section_tables(args.sections)


if __name__ == "__main__":
    main()
