"""The call path against wrappers that numpy's f2py generates for the same
argument lists and against the floor, and two sweeps of kernels whose cost
grows with their input.

The reference module is built by numpy's f2py from bench/reference/reference.f90
(trivial bodies with the argument lists of a few of our routines) into a cache
folder, once per source, numpy and Python version. Building it needs gfortran
(the Debian package) and meson and ninja in this environment; without gfortran
the comparison is skipped with a line saying so and the sweeps still run.

The floor is a minimal extension module, bench/floor/floor.c, doing the same
work as each benchmarked call with a hand-written function of its own
(METH_FASTCALL, no parsing library); it is compiled with Python's C compiler
into the same cache, and its results are checked equal to ours before timing.

Every figure is the best of several rounds, the implementations timed in turn
within each round (for the call path, those of all its cases), so the ratios
come from one run on one machine state. Ratios below 1 mean ours is faster.

Run: .venv/bin/python bench/bench_f2py.py [--quick] [--only calls|plies|tables]
"""
import argparse
import hashlib
import importlib.util
import os
import shlex
import shutil
import subprocess
import sys
import sysconfig
import tempfile
from pathlib import Path

import numpy as np

import _qwelta as q
from timing import rounds_best

HERE = Path(__file__).resolve().parent
SOURCE = HERE / "reference" / "reference.f90"
MODULE = "qwelta_f2py_reference"
FLOOR_SOURCES = [HERE / "floor" / "floor.c", HERE / "floor" / "lamina_update.h"]
FLOOR_MODULE = "qwelta_floor"
SUFFIX = sysconfig.get_config_var("EXT_SUFFIX")


# ---- the reference modules -----------------------------------------------------------

def cache_dir(kind, *sources):
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    text = b"".join(source.read_bytes() for source in sources)
    key = hashlib.sha256(text + np.__version__.encode() + sys.version.encode()).hexdigest()[:16]
    return Path(base) / "qwelta-bench" / f"{kind}-{key}"


def import_built(name, path):
    spec = importlib.util.spec_from_file_location(name, path)
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


def load_floor():
    """The floor module, or (None, reason)."""
    target = cache_dir("floor", *FLOOR_SOURCES)
    built = target / (FLOOR_MODULE + SUFFIX)
    if not built.exists():
        print(f"building the floor module into {target} ...", flush=True)
        cc = shlex.split(sysconfig.get_config_var("CC") or "cc")
        target.mkdir(parents=True, exist_ok=True)
        run = subprocess.run(cc + ["-O2", "-shared", "-fPIC", "-I" + sysconfig.get_paths()["include"],
                                   "-I" + np.get_include(), str(FLOOR_SOURCES[0]), "-o", str(built)],
                             capture_output=True, text=True)
        if run.returncode != 0:
            built.unlink(missing_ok=True)
            return None, f"floor build failed: comparison skipped\n{run.stderr[-2000:]}"
    return import_built(FLOOR_MODULE, built), None


def load_reference():
    """The f2py-built reference module, or (None, reason)."""
    if shutil.which("gfortran") is None:
        return None, "gfortran not found (apt-get install gfortran): f2py comparison skipped"
    target = cache_dir("f2py", SOURCE)
    built = target / (MODULE + SUFFIX)
    if not built.exists():
        bindir = os.path.dirname(sys.executable)
        env = dict(os.environ, PATH=bindir + os.pathsep + os.environ.get("PATH", ""))
        if shutil.which("meson", path=env["PATH"]) is None:
            return None, "meson not found (pip install meson): f2py comparison skipped"
        print(f"building the f2py reference module into {target} ...", flush=True)
        with tempfile.TemporaryDirectory() as tmp:
            shutil.copy(SOURCE, tmp)
            run = subprocess.run([sys.executable, "-m", "numpy.f2py", "-c", "-m", MODULE, SOURCE.name],
                                 cwd=tmp, env=env, capture_output=True, text=True)
            made = list(Path(tmp).glob(MODULE + "*" + SUFFIX))
            if run.returncode != 0 or not made:
                tail = "\n".join((run.stdout + run.stderr).splitlines()[-15:])
                return None, f"f2py build failed: comparison skipped\n{tail}"
            target.mkdir(parents=True, exist_ok=True)
            shutil.copy(made[0], built)
    return import_built(MODULE, built), None


# ---- the calls -----------------------------------------------------------------------

def umat_arguments():
    ntens = 6
    props = np.array([140e3, 10e3, 10e3, 0.3, 0.3, 0.45, 5e3, 5e3, 3.5e3])
    eye3 = np.asfortranarray(np.eye(3))
    return [np.zeros(ntens), np.zeros(8), 0.0, 0.0, 0.0, 0.0, np.zeros(ntens), np.zeros(ntens), 0.0,
            np.full(ntens, 1e-4), np.full(ntens, 1e-5), np.array([0.0, 1.0]), 0.1, 20.0, 0.0, np.zeros(1),
            np.zeros(1), "lamina", 3, 3, props, np.zeros(3), eye3, 1.0, 1.0, eye3, eye3, 1, 1, 0, 0,
            np.array([1, 1, 0, 0], dtype=np.int32), 1]


def call_cases(ref, floor):
    """(name, statement, ours, f2py's, the floor's, numpy's label, numpy's statement, the goal for
    ours / floor or None) with the names they use."""
    rng = np.random.default_rng(1)
    a_f = np.asfortranarray(rng.random((6, 6)))
    ns = dict(a_f=a_f, a_c=np.ascontiguousarray(a_f), b_f=np.asfortranarray(rng.random((6, 6))),
              text="a text of some length   ", ua=umat_arguments(), np=np,
              c6=np.asfortranarray(rng.random((6, 6))))
    ns["ut"] = ns["ua"][9] + ns["ua"][10]
    u, m = q.utility, q.math

    def both(name):
        return (ref and getattr(ref, name)), (floor and getattr(floor, name))

    return ns, [
        ("scalar in/out (real_swap)", "f(1.0, 2.0)", u.real_swap, *both("real_swap"),
         "np.minimum(x, y)", "np.minimum(1.0, 2.0)", 1.3),
        ("6x6 in, 6x6 out (symmetrize)", "f(a_f)", u.symmetrize, *both("symmetrize"),
         "0.5 * (a + a.T)", "0.5 * (a_f + a_f.T)", 1.3),
        ("6x6 in/out returned (matrixsum)", "f(a_f, b_f)", m.matrixsum, *both("matrixsum"),
         "a + b", "a_f + b_f", 1.3),
        ("6x6 C-ordered in (symmetrize)", "f(a_c)", u.symmetrize, *both("symmetrize"),
         "0.5 * (a + a.T)", "0.5 * (a_c + a_c.T)", 1.5),
        ("6x6 C-ordered in/out (matrixsum)", "f(a_c, b_f)", m.matrixsum, *both("matrixsum"),
         "a + b", "a_c + b_f", 1.5),
        ("text in, int out (clen_trim)", "f(text)", q.stringhandling.clen_trim, *both("clen_trim"),
         "len(s.rstrip())", "len(text.rstrip())", None),
        ("37 arguments (umat_lamina)", "f(*ua)", q.toplevel.umat_lamina, *both("umat_lamina"),
         "c @ (stran + dstran)", "c6 @ ut", 1.3),
    ]


def same(x, y):
    """Equal results: the same structure, shapes and values (to rounding)."""
    if isinstance(x, tuple):
        return isinstance(y, tuple) and len(x) == len(y) and all(same(a, b) for a, b in zip(x, y))
    return np.shape(x) == np.shape(y) and np.allclose(x, y, rtol=1e-13, atol=0)


def bench_calls(ref, floor, rounds):
    print("Call path: ns per call, best of", rounds, "rounds; ratios are ours / theirs")
    rows, timers = [], []
    ns, cases = call_cases(ref, floor)
    for name, stmt, ours, theirs, low, np_label, np_stmt, goal in cases:
        if low and not same(eval(stmt, dict(ns, f=ours)), eval(stmt, dict(ns, f=low))):
            sys.exit(f"{name}: the floor's results differ from ours")
        if low and ours is q.toplevel.umat_lamina:  # a refused point answers alike too
            refused = [umat_arguments(), umat_arguments()]
            for args in refused:
                args[2], args[9][5] = 1.5, np.inf  # an energy in, a strain that is not finite
            if not same(ours(*refused[0]), low(*refused[1])):
                sys.exit(f"{name}: the floor refuses non-finite input differently from ours")
            q.errorhandling.rsxerr(1)
        fns = [(stmt, dict(ns, f=ours)), (np_stmt, ns)]
        fns += [(stmt, dict(ns, f=other)) for other in (theirs, low) if other]
        rows.append((name, len(timers), np_label, theirs, low, goal))
        timers += fns
    # The lookup: a name bound beforehand against the routine looked up on its namespace.
    lookup_at = len(timers)
    timers += [("f(1.0, 2.0)", dict(f=q.utility.real_swap)), ("u.real_swap(1.0, 2.0)", dict(u=q.utility))]
    # Every implementation of every case in each round: a burst of load on the
    # machine falls on all of them alike, and each best comes from the whole span.
    best = rounds_best(timers, rounds)
    for k, (name, at, np_label, theirs, low, goal) in enumerate(rows):
        t = iter(best[at:])
        rows[k] = (name, next(t), next(t), np_label, theirs and next(t), low and next(t), goal)
    w = max(len(r[0]) for r in rows)

    def versus(ours, other):
        return f"{other:7.0f}  {ours / other:6.2f}" if other else f"{'-':>7}  {'-':>6}"

    def verdict(ours, low, goal):
        if not (low and goal):
            return f"{'-':>18}"
        return f"goal {goal:.1f}: {'met' if ours / low <= goal else 'not met':>7}"

    print(f"{'case':<{w}}  {'ours':>7}  {'floor':>7}  {'/floor':>6}  {'floor goal':>18}  {'f2py':>7}  {'/f2py':>6}  "
          f"{'numpy':>7}  {'/numpy':>6}  numpy form")
    for name, ours, npy, label, f2py, low, goal in rows:
        print(f"{name:<{w}}  {ours:7.0f}  {versus(ours, low)}  {verdict(ours, low, goal)}  {versus(ours, f2py)}  "
              f"{versus(ours, npy)}  {label}")
    bound, looked_up = best[lookup_at:lookup_at + 2]
    extra = looked_up - bound
    print(f"looking the routine up on its namespace (u.real_swap(...) against a bound name): "
          f"{extra:+.1f} ns per call; goal at most 5 ns: {'met' if extra <= 5.0 else 'not met'}")


# ---- sweeps ----------------------------------------------------------------------------

def abd_numpy(elastic, angles, thickness):
    """A, B, D of a ply stack, written with numpy (plane-stress reduced stiffness, rotated)."""
    e1, e2, nu12, g12 = elastic[0], elastic[1], elastic[3], elastic[6]
    nu21 = nu12 * e2 / e1
    d = 1.0 - nu12 * nu21
    q11, q22, q12, q66 = e1 / d, e2 / d, nu12 * e2 / d, g12
    t = np.radians(angles)
    c, s = np.cos(t), np.sin(t)
    c2, s2, cs = c * c, s * s, c * s
    qb = np.empty((len(t), 3, 3))
    qb[:, 0, 0] = q11 * c2 * c2 + 2 * (q12 + 2 * q66) * s2 * c2 + q22 * s2 * s2
    qb[:, 1, 1] = q11 * s2 * s2 + 2 * (q12 + 2 * q66) * s2 * c2 + q22 * c2 * c2
    qb[:, 0, 1] = qb[:, 1, 0] = (q11 + q22 - 4 * q66) * s2 * c2 + q12 * (s2 * s2 + c2 * c2)
    qb[:, 2, 2] = (q11 + q22 - 2 * q12 - 2 * q66) * s2 * c2 + q66 * (s2 * s2 + c2 * c2)
    qb[:, 0, 2] = qb[:, 2, 0] = (q11 - q12 - 2 * q66) * c2 * cs - (q22 - q12 - 2 * q66) * s2 * cs
    qb[:, 1, 2] = qb[:, 2, 1] = (q11 - q12 - 2 * q66) * s2 * cs - (q22 - q12 - 2 * q66) * c2 * cs
    z = np.concatenate([[0.0], np.cumsum(thickness)]) - thickness.sum() / 2
    return [np.einsum("k,kij->ij", (z[1:] ** p - z[:-1] ** p) / p, qb) for p in (1, 2, 3)]


def bench_plies(rounds):
    print("\nA, B and D of n plies: ns per ply for the three matrices, best of", rounds, "rounds")
    print(f"{'plies':>6}  {'ours':>8}  {'numpy':>8}  {'ours/numpy':>10}  {'agree to':>8}")
    fa, fb, fd = q.laminate.getamatrix, q.laminate.getbmatrix, q.laminate.getdmatrix
    rng = np.random.default_rng(2)
    ply = np.array([140e3, 10e3, 10e3, 0.3, 0.3, 0.45, 5e3, 5e3, 3.5e3])
    for n in (8, 32, 128, 512, 2048):
        elastic = np.asfortranarray(np.tile(ply[:, None], (1, n)))
        angles = rng.choice([0.0, 45.0, -45.0, 90.0], n)
        thick = np.full(n, 0.125)

        def ours():
            return fa(elastic, angles, thick), fb(elastic, angles, thick), fd(elastic, angles, thick)

        # A and D against their largest entry, B (the plies' first moments, which may cancel) against
        # that of A times half the thickness: sums of n plies of a few ulp each.
        a, b, d = abd_numpy(ply, angles, thick)
        scales = [np.abs(a).max(), np.abs(a).max() * thick.sum() / 2, np.abs(d).max()]
        gaps = [np.abs(m - ref).max() / scale for m, ref, scale in zip(ours(), (a, b, d), scales)]
        if not all(gap <= 1e-12 for gap in gaps):
            sys.exit(f"{n} plies: A, B and D differ from numpy's by {', '.join(f'{g:.1e}' for g in gaps)}")
        t = rounds_best([ours, lambda: abd_numpy(ply, angles, thick)], rounds)
        print(f"{n:6d}  {t[0] / n:8.1f}  {t[1] / n:8.1f}  {t[0] / t[1]:10.2f}  {np.max(gaps):8.0e}")


def bench_tables(rounds):
    try:
        from scipy.interpolate import interp1d
    except ImportError:
        interp1d = None
    print(f"\nlinearinterpolation of 10^4 random points on a table of n points: us per call, best of {rounds} rounds")
    head = f"{'n':>8}  {'ours':>9}  {'np.interp':>9}  {'/np.interp':>10}"
    print(head + (f"  {'scipy':>9}  {'/scipy':>7}" if interp1d else "") + f"  {'agree to':>8}"
          + ("" if interp1d else "  (scipy not installed)"))
    rng = np.random.default_rng(3)
    li = q.math.linearinterpolation
    for n in (100, 1000, 10000, 100000, 1000000):
        x = np.cumsum(rng.random(n) + 0.01)
        y = rng.standard_normal(n)
        p = rng.uniform(x[0], x[-1], 10000)
        fns = [lambda: li(x, y, p), lambda: np.interp(p, x, y)]
        if interp1d:
            f = interp1d(x, y, assume_sorted=True)
            fns.append(lambda: f(p))
        # One interpolation between two table values each: a few ulp of the largest value apart.
        ours = fns[0]()
        gap = np.max([np.abs(ours - other()).max() for other in fns[1:]]) / np.abs(y).max()  # NaN stays
        if not gap <= 1e-13:
            sys.exit(f"a table of {n} points: linearinterpolation differs from the others by {gap:.1e}")
        t = rounds_best(fns, rounds)
        line = f"{n:8d}  {t[0] / 1e3:9.1f}  {t[1] / 1e3:9.1f}  {t[0] / t[1]:10.2f}"
        if interp1d:
            line += f"  {t[2] / 1e3:9.1f}  {t[0] / t[2]:7.2f}"
        print(line + f"  {gap:8.0e}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--quick", action="store_true", help="fewer rounds")
    ap.add_argument("--only", choices=["calls", "plies", "tables"])
    args = ap.parse_args()
    rounds = 5 if args.quick else 25  # short samples, many rounds: the best is robust on a busy machine
    if args.only in (None, "calls"):
        ref, why = load_reference()
        if why:
            print(why)
        floor, why = load_floor()
        if why:
            print(why)
        bench_calls(ref, floor, rounds)
    if args.only in (None, "plies"):
        bench_plies(rounds)
    if args.only in (None, "tables"):
        bench_tables(rounds)


if __name__ == "__main__":
    main()
