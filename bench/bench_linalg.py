"""Small dense kernels through the Python face against numpy's equivalents.

Each row times one call on a 6x6 matrix (the size of a 3D stiffness matrix)
with timeit, best of several repeats, and reports numpy's time over ours: a
ratio of 3 means our call is three times faster.

Run: .venv/bin/python bench/bench_linalg.py
"""
import sys
from functools import partial

import numpy as np

import _qwelta as q
from timing import statement_ns


best = partial(statement_ns, number=50000)


def main():
    rng = np.random.default_rng(6)
    a = np.asfortranarray(rng.random((6, 6)) + 6.0 * np.eye(6))
    v = rng.random(6)
    m = q.math
    # Each result against numpy's before timing: a is diagonally dominant (well conditioned), so the
    # two ways differ by some ulp of the result's size; the tolerance leaves a wide margin.
    for name, ours, theirs in [("inverse", m.matrixinverse(a), np.linalg.inv(a)),
                               ("matrix-vector product", m.matrixvectorproduct(a, v), a @ v),
                               ("LU determinant", m.lufactdeterminant(a), np.linalg.det(a))]:
        gap = np.max(np.abs(ours - theirs)) / np.max(np.abs(theirs))
        if not gap <= 1e-12:
            sys.exit(f"{name}: ours differs from numpy's by {gap:.1e}")
        print(f"{name}: agrees with numpy to {gap:.0e}")
    cases = [
        ("inverse", best("f(a)", f=m.matrixinverse, a=a), "np.linalg.inv(a)",
         best("inv(a)", inv=np.linalg.inv, a=a)),
        ("matrix-vector product", best("f(a, v)", f=m.matrixvectorproduct, a=a, v=v), "a @ v",
         best("a @ v", a=a, v=v)),
        ("LU determinant", best("f(a)", f=m.lufactdeterminant, a=a), "np.linalg.det(a)",
         best("det(a)", det=np.linalg.det, a=a)),
    ]
    print(f"{'6x6 kernel':<22} {'ours ns':>9} {'numpy':>18} {'numpy ns':>9} {'ratio':>7}")
    for name, ours, np_name, theirs in cases:
        print(f"{name:<22} {ours:9.1f} {np_name:>18} {theirs:9.1f} {theirs / ours:7.2f}")


if __name__ == "__main__":
    main()
