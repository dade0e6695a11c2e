"""Kernels through the Python face against what a user would write instead, in
one interleaved run (best of many rounds each), with the goal for each ratio.

    linearinterpolation   a table of 10^6 points, 1000 sorted queries, against numpy's own
                          strict-increase check plus np.interp
    vumat_lamina          10^6 material points as one block, against a Python loop over
                          umat_lamina (the same stresses)

Run: .venv/bin/python bench/bench_kernels.py
"""
import numpy as np

import _qwelta as q
from timing import interleaved

PLY = np.array([140e3, 10e3, 10e3, 0.3, 0.3, 0.45, 5e3, 5e3, 3.5e3])


def report(name, ours, theirs, against, goal):
    ratio = ours / theirs
    print(f"{name}: ours {ours * 1e3:.3f} ms, {against} {theirs * 1e3:.3f} ms, ratio {ratio:.2f}, "
          f"goal {goal:.1f}: {'met' if ratio <= goal else 'not met'}")


def linear_interpolation():
    rng = np.random.default_rng(1)
    x = np.cumsum(rng.uniform(0.5, 1.5, 10**6))
    y = np.sin(1e-3 * x)
    p = np.sort(rng.uniform(x[0], x[-1], 1000))

    def numpy_form():
        if not np.all(x[1:] > x[:-1]):
            raise ValueError("not strictly increasing")
        return np.interp(p, x, y)

    ours = q.math.linearinterpolation(x, y, p)
    assert np.allclose(ours, numpy_form(), rtol=1e-12, atol=1e-12)
    t_ours, t_numpy = interleaved([lambda: q.math.linearinterpolation(x, y, p), numpy_form], 100)
    report("linearinterpolation, 10^6 table points, 1000 sorted queries", t_ours, t_numpy,
           "numpy check + np.interp", 1.0)


def explicit_block(npoints=10**6):
    """The same strains through the explicit block (tensorial shear, cyclic order, increment from zero stress)
    and through one implicit call per point (engineering shear, Nye order, total strain)."""
    rng = np.random.default_rng(2)
    nye = rng.uniform(-1e-3, 1e-3, (npoints, 6))
    cyclic = np.asfortranarray(nye[:, [0, 1, 2, 3, 5, 4]] * [1, 1, 1, 0.5, 0.5, 0.5])
    # The block's arrays as a solver holds them: Fortran order, made once.
    z = np.zeros(npoints)

    def f(*shape):
        return np.asfortranarray(np.zeros(shape))
    points3, spin, stretch, defgrad, field, stress0, state0 = (
        f(npoints, 3), f(npoints, 3), f(npoints, 6), f(npoints, 9), f(npoints, 1), f(npoints, 6), f(npoints, 1))
    density = np.ones(npoints)

    def block():
        return q.toplevel.vumat_lamina(
            3, 3, 0, 0.0, 0.0, 1e-6, "lamina", points3, z, PLY, density, cyclic, spin, z, stretch, defgrad, field,
            stress0, state0, z, z, z, stretch, defgrad, field)[0]

    statev, zero6, time2, one1 = np.zeros(8), np.zeros(6), np.zeros(2), np.zeros(1)
    coords, eye3, jstep = np.zeros(3), np.eye(3), np.array([1, 0, 0, 0], np.int32)

    def loop():
        out = np.empty((npoints, 6))
        umat = q.toplevel.umat_lamina
        for k in range(npoints):
            out[k] = umat(zero6, statev, 0.0, 0.0, 0.0, 0.0, zero6, zero6, 0.0, zero6, nye[k], time2, 0.0, 293.15,
                          0.0, one1, one1, "lamina", 3, 3, PLY, coords, eye3, 1.0, 1.0, eye3, eye3, 1, 1, 1, 1,
                          jstep, 1)[0]
        return out

    stresses_block, stresses_loop = block(), loop()
    worst = np.abs(stresses_block[:, [0, 1, 2, 3, 5, 4]] - stresses_loop).max() / np.abs(stresses_loop).max()
    # The same stiffness times the same strains (the shear halved and doubled exactly): a few ulp of the
    # largest stress apart at most.
    assert worst <= 1e-13, f"vumat_lamina's block and the umat_lamina loop differ by {worst:.1e}"
    t_block, t_loop = interleaved([block, loop], 3)
    print(f"vumat_lamina with {npoints} points as one block: {t_block:.3f} s; Python loop over umat_lamina: "
          f"{t_loop:.3f} s; {t_loop / t_block:.1f} times faster (stresses agree to {worst:.1e})")


def main():
    linear_interpolation()
    explicit_block()


if __name__ == "__main__":
    main()
