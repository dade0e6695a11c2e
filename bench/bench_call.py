"""Per-call cost of the Python face: against a plain Python call and numpy,
and the forms people type every day against the same call with every
argument of its declared type, by position.

The everyday forms (ints where reals are declared, dimension arguments given,
numpy scalars, keywords) take a step of their own on the short way through a
call; each is timed with its exact-type call in one interleaved run (every
call in every round, so a burst of load on the machine falls on all alike)
and its ratio is held against the goal.

Run: .venv/bin/python bench/bench_call.py [--quick]
"""
import argparse
import sys
from functools import partial

import numpy as np

import _qwelta as q
from bench_f2py import load_floor, umat_arguments
from timing import rounds_best, statement_ns

FORMS_GOAL = 1.15  # an everyday form against its exact-type call


def overview():
    best = partial(statement_ns, number=200000)
    a_f = np.asfortranarray(np.random.default_rng(1).random((6, 6)))
    a_c = np.ascontiguousarray(a_f)
    b = np.random.default_rng(2).random((6, 6))

    def plain(x, y):
        return x

    rows = [
        ("plain Python function call", best("f(1.0, 2.0)", f=plain)),
        ("scalar routine (utility.real_swap)", best("f(1.0, 2.0)", f=q.utility.real_swap)),
        ("numpy a @ b, 6x6", best("a @ b", a=a_f, b=b)),
        ("6x6 in/out routine, Fortran-ordered", best("f(a)", f=q.utility.symmetrize, a=a_f)),
        ("6x6 in/out routine, C-ordered", best("f(a)", f=q.utility.symmetrize, a=a_c)),
    ]
    numpy_ns = rows[2][1]
    width = max(len(r[0]) for r in rows)
    print(f"{'call':<{width}}  {'ns/call':>9}  {'/ numpy 6x6 @':>14}")
    for name, ns in rows:
        print(f"{name:<{width}}  {ns:9.1f}  {ns / numpy_ns:14.2f}")


def form_cases():
    """(form, the routine, the form's call, the exact-type call) and the names the calls use."""
    rng = np.random.default_rng(1)
    a = np.asfortranarray(rng.random((6, 6)))
    b = np.asfortranarray(rng.random((6, 6)))
    ua = umat_arguments()
    ui = list(ua)
    ui[13] = 20  # temp, an int for a real
    values = rng.random(10)
    names = dict(a=a, b=b, ua=ua, ui=ui, ua_head=ua[:-1], kinc=ua[-1],
                 x64=np.float64(1.0), y64=values.sum(),  # numpy's float64, as a reduction gives it
                 i32=np.int32(6), i64=values.argmax(), j32=np.int32(2), f32=np.float32(0.5))
    swap, iswap, eye = q.utility.real_swap, q.utility.int_swap, q.utility.geteyematrix
    msum, sym, umat = q.math.matrixsum, q.utility.symmetrize, q.toplevel.umat_lamina
    return names, [
        ("ints for reals: real_swap(1, 2)", swap, "f(1, 2)", "f(1.0, 2.0)"),
        ("dimensions given: matrixsum(a, b, 6, 6)", msum, "f(a, b, 6, 6)", "f(a, b)"),
        ("dimension given: symmetrize(a, 6)", sym, "f(a, 6)", "f(a)"),
        ("umat_lamina, one real given as an int", umat, "f(*ui)", "f(*ua)"),
        ("numpy float64: real_swap(x64, a sum)", swap, "f(x64, y64)", "f(1.0, 2.0)"),
        ("numpy float32 for a real", swap, "f(f32, 2.0)", "f(1.0, 2.0)"),
        ("numpy int32: geteyematrix(np.int32(6), 1)", eye, "f(i32, 1)", "f(6, 1)"),
        ("numpy ints: int_swap(np.int32, an argmax)", iswap, "f(j32, i64)", "f(2, 3)"),
        ("keywords: real_swap(a=1.0, b=2.0)", swap, "f(a=1.0, b=2.0)", "f(1.0, 2.0)"),
        ("keywords in another order: real_swap(b=.., a=..)", swap, "f(b=2.0, a=1.0)", "f(1.0, 2.0)"),
        ("keyword: symmetrize(lu=a)", sym, "f(lu=a)", "f(a)"),
        ("keywords: matrixsum(a, b=b, n=6)", msum, "f(a, b=b, n=6)", "f(a, b)"),
        ("keywords: geteyematrix(n=6, k=1)", eye, "f(n=6, k=1)", "f(6, 1)"),
        ("umat_lamina, the last argument by keyword", umat, "f(*ua_head, kinc=kinc)", "f(*ua)"),
    ]


def forms(rounds):
    """Each form against its exact-type call; beside them, the same two argument lists passed to a
    function that does nothing (the floor's pass_arguments): what the interpreter itself spends more on
    passing the form's arguments (a call of more than 30 arguments, umat_lamina's, gets its keywords in
    a dictionary that the interpreter builds and unpacks for any function)."""
    floor, why = load_floor()
    if why:
        print(why)
    names, cases = form_cases()
    for label, routine, form, exact in cases:  # the same results, or the form is not the same call
        if label.startswith(("numpy", "keywords: geteye")):
            continue  # other values than the exact call's: only the time compares
        got, want = eval(form, dict(names, f=routine)), eval(exact, dict(names, f=routine))
        same = all(np.array_equal(x, y) for x, y in zip(got, want)) if isinstance(got, tuple) \
            else np.array_equal(got, want)
        if not same:
            sys.exit(f"{label}: the form gives another result than the exact-type call")
    timers = []
    for _, routine, form, exact in cases:
        timers += [(form, dict(names, f=routine)), (exact, dict(names, f=routine))]
        if floor:
            timers += [(form, dict(names, f=floor.pass_arguments)), (exact, dict(names, f=floor.pass_arguments))]
    best = iter(rounds_best(timers, rounds))
    print(f"\nEveryday forms against the exact-type call by position: ns per call, best of {rounds} rounds;")
    print("passing: what the interpreter spends more on the form's arguments, for a function that does nothing")
    w = max(len(c[0]) for c in cases)
    print(f"{'form':<{w}}  {'form':>6}  {'exact':>6}  {'ratio':>6}  {'passing':>7}  {'less it':>7}  goal")
    met = True
    for label, *_ in cases:
        t_form, t_exact = next(best), next(best)
        passing = next(best) - next(best) if floor else 0.0
        ratio, ours = t_form / t_exact, (t_form - passing) / t_exact
        ok = ours <= FORMS_GOAL
        met &= ok
        print(f"{label:<{w}}  {t_form:6.0f}  {t_exact:6.0f}  {ratio:6.2f}  {passing:+7.0f}  {ours:7.2f}  "
              f"{FORMS_GOAL}: {'met' if ok else 'not met'}")
    print(f"every form within {FORMS_GOAL} of its exact-type call, the interpreter's passing aside: "
          f"{'met' if met else 'not met'}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--quick", action="store_true", help="fewer rounds")
    args = ap.parse_args()
    overview()
    forms(5 if args.quick else 25)


if __name__ == "__main__":
    main()
