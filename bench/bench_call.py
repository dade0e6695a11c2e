"""Per-call cost of the Python face, against a plain Python call and numpy.

Run: .venv/bin/python bench/bench_call.py
"""
from functools import partial

import numpy as np

import _qwelta as q
from timing import statement_ns


best = partial(statement_ns, number=200000)


def main():
    a_f = np.asfortranarray(np.random.default_rng(1).random((6, 6)))
    a_c = np.ascontiguousarray(a_f)
    b = np.random.default_rng(2).random((6, 6))

    def plain(x, y):
        return x

    # A routine taking a 6x6 matrix and returning a new one.
    matrix_routine = getattr(q.utility, "symmetrize", None)
    rows = [
        ("plain Python function call", best("f(1.0, 2.0)", f=plain)),
        ("scalar routine (utility.real_swap)", best("f(1.0, 2.0)", f=q.utility.real_swap)),
        ("numpy a @ b, 6x6", best("a @ b", a=a_f, b=b)),
    ]
    if matrix_routine is not None:
        rows.append(("6x6 in/out routine, Fortran-ordered", best("f(a)", f=matrix_routine, a=a_f)))
        rows.append(("6x6 in/out routine, C-ordered", best("f(a)", f=matrix_routine, a=a_c)))
    numpy_ns = rows[2][1]
    width = max(len(r[0]) for r in rows)
    print(f"{'call':<{width}}  {'ns/call':>9}  {'/ numpy 6x6 @':>14}")
    for name, ns in rows:
        print(f"{name:<{width}}  {ns:9.1f}  {ns / numpy_ns:14.2f}")


if __name__ == "__main__":
    main()
