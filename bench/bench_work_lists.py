"""Appends to the work lists of listhandling: time per appended value.

An array of N values appended to an absent list (growth step 500, so the
value-by-value rule grows the list N/500 times), and N single values appended
one call each. The cost per value should not grow with N.

Then the appends "unless already there" (uniflag 1) to a list that holds N
distinct values already, for each type: a value the list lacks (appended)
and one it holds (refused), microseconds per call including the call from
Python. Their cost should not grow with N either.

Run: .venv/bin/python bench/bench_work_lists.py [largest exponent, default 7]
"""
import sys

import numpy as np

import _qwelta as q
from timing import interleaved

lh = q.listhandling


def timed(f, repeat=3):
    """Best seconds of f, each time appending to an absent list."""
    [best] = interleaved([f], repeat, before=lambda: lh.deallocatelist(1, 0))
    lh.deallocatelist(1, 0)
    return best


def main():
    top = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    print(f"{'values':>10} {'array append s':>15} {'ns/value':>9} {'single appends s':>17} {'ns/value':>9}")
    for e in range(3, top + 1):
        n = 10**e
        values = np.arange(1, n + 1, dtype=np.int32)
        whole = timed(lambda: lh.int_appendarray2list(1, values, 0))
        assert lh.int_appendarray2list(1, values, 0) == 1 and lh.getsizeoflist(1, 0) == n
        lh.deallocatelist(1, 0)
        line = f"{n:>10} {whole:15.4f} {whole / n * 1e9:9.1f}"
        if e <= 6:
            append = lh.int_appendscalar2list
            single = timed(lambda: [append(1, v, 0) for v in range(1, n + 1)], repeat=1)
            line += f" {single:17.4f} {single / n * 1e9:9.1f}"
        print(line)
    flagged(min(top, 6))


# (type flag, Python prefix, numpy type)
TYPES = [(0, "int", np.int32), (1, "real", np.float64), (2, "cmplx", np.complex128)]


def flagged(top, calls=2000):
    """Microseconds per flagged append to a list of N distinct values."""
    print(f"\nflagged appends, us per call, to a list of N distinct values")
    print(f"{'N':>10} " + " ".join(f"{p + ' ' + w:>12}" for _, p, _ in TYPES for w in ("new", "held")))
    for e in range(3, top + 1):
        n = 10**e
        line = f"{n:>10}"
        for flag, prefix, dtype in TYPES:
            held = np.arange(1, n + 1).astype(dtype)
            fresh = (np.arange(1, calls + 1) + n).astype(dtype).tolist()
            present = held[:: max(1, n // calls)][:calls].tolist()
            append = getattr(lh, f"{prefix}_appendscalar2list")

            def fill():
                # room for the timed appends: the list's growth, linear in the
                # list, is not what this times
                lh.deallocatelist(1, flag)
                lh.allocatelist(1, flag, n + calls)
                getattr(lh, f"{prefix}_appendarray2list")(1, held, 0)
                append(1, held[0], 1)  # the first flagged question of the list, untimed

            new_s, held_s = interleaved([lambda: [append(1, v, 1) for v in fresh],
                                         lambda: [append(1, v, 1) for v in present]], 3, before=fill)
            assert lh.getsizeoflist(1, flag) == n
            line += f" {new_s / calls * 1e6:12.2f} {held_s / calls * 1e6:12.2f}"
            lh.deallocatelist(1, flag)
        print(line)


if __name__ == "__main__":
    main()
