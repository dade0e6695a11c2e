"""Contact penalty, its gradient and Hessian, the overlap area and the combined
residual of the elliptical delamination, against the contact grid written out
in the test."""
import numpy as np
import pytest

import _qwelta
from ellipse_support import contact_cells, random_abd, recorded

dg8 = _qwelta.dg8

DOWN = np.array([0, 0, 0, 0, -1.0, -0.2, -0.3, 0.1])   # P < 0 over the whole unit square


def reference(vec, a, b, kmd, nk):
    """(Ec, km, kv, overlap) summed over the grid cells written out."""
    d, cells = contact_cells(a, b, nk)
    ec, km, kv, area = 0.0, np.zeros((4, 4)), np.zeros(4), 0.0
    for x, y in cells:
        xi, eta = x / a, y / b
        phi = 1 - xi**2 - eta**2
        s = np.array([1, xi**2, eta**2, xi * eta])
        p = vec[4:] @ s
        if phi > 0 and p < 0:
            ec += 0.5 * kmd * d * d * phi**4 * p**2
            kv += kmd * d * d * phi**4 * p * s
            km += kmd * d * d * phi**4 * np.outer(s, s)
            area += d * d
    return ec, km, kv, area


@pytest.mark.parametrize("a, b, nk, cells, size", [
    (1.0, 1.0, 1, 4, 1.0),
    (1.0, 1.0, 0, 1, 3.0),
    (1.0, 1.0, -3, 1, 3.0),
    (1.0, 0.3, 0, 0, 3.0),
])
def test_overlap_of_a_plate_pressed_in_everywhere(a, b, nk, cells, size):
    assert dg8.getareaofoverlap8(DOWN, a, b, nk) == pytest.approx(cells * size**2, rel=1e-15)


@pytest.mark.parametrize("a, b, nk", [(1.0, 1.0, 7), (2.0, 0.7, 5), (0.4, 1.3, 12)])
def test_contact_sums_equal_the_grid_written_out(a, b, nk):
    vec = np.array([0.2, 0.1, -0.3, 0.4, 0.1, -1.0, 0.5, 0.3])   # pressed in near xi = +-1 only
    ec, km, kv, area = reference(vec, a, b, 3.5, nk)
    assert area > 0
    assert dg8.getcontactenergy8(vec, a, b, 3.5, nk) == pytest.approx(ec, rel=1e-12)
    assert dg8.getareaofoverlap8(vec, a, b, nk) == pytest.approx(area, rel=1e-12)
    got_km, got_kv = dg8.getkdfkf8(vec, a, b, 3.5, nk)
    np.testing.assert_allclose(got_km, km, rtol=1e-12, atol=1e-14 * abs(km).max())
    np.testing.assert_allclose(got_kv, kv, rtol=1e-12, atol=1e-14 * abs(kv).max())
    assert area < dg8.getareaofoverlap8(DOWN, a, b, nk)


def test_contact_gradient_and_hessian_are_derivatives_of_the_energy():
    a, b, kmd, nk = 1.2, 0.8, 10.0, 9
    _, kv = dg8.getkdfkf8(DOWN, a, b, kmd, nk)
    km, _ = dg8.getkdfkf8(DOWN, a, b, kmd, nk)
    h = 1e-3   # Ec is quadratic in r while the contact set stays: central differences are exact
    for k in range(4):
        step = np.zeros(8)
        step[4 + k] = h
        up, dn = dg8.getcontactenergy8(DOWN + step, a, b, kmd, nk), dg8.getcontactenergy8(DOWN - step, a, b, kmd, nk)
        assert kv[k] == pytest.approx((up - dn) / (2 * h), rel=1e-9)
        kup = dg8.getkdfkf8(DOWN + step, a, b, kmd, nk)[1]
        kdn = dg8.getkdfkf8(DOWN - step, a, b, kmd, nk)[1]
        np.testing.assert_allclose(km[:, k], (kup - kdn) / (2 * h), rtol=1e-9, atol=1e-12 * abs(km).max())


def test_a_plate_lifted_off_the_base_has_no_contact():
    up = np.array([0.3, -0.2, 0.1, 0.4, 0.5, 0, 0, 0])
    assert dg8.getcontactenergy8(up, 1.0, 0.7, 5.0, 20) == 0.0
    assert dg8.getareaofoverlap8(up, 1.0, 0.7, 20) == 0.0
    km, kv = dg8.getkdfkf8(up, 1.0, 0.7, 5.0, 20)
    assert not km.any() and not kv.any()


def test_combined_residual_adds_the_contact_terms_to_the_deflection_block():
    rng = np.random.default_rng(11)
    vec, eps, abd = rng.normal(size=8), rng.normal(size=3) * 0.1, random_abd(rng)
    args = (0.9, 1.1)
    fp, dfp = dg8.getfdf8(vec, eps, 1.5, 0.02, *args, 4.0, abd, 6, 0)
    f = dg8.getf8(vec, eps, 1.5, 0.02, *args, abd, 0)
    df = dg8.getdf8(vec, eps, 1.5, *args, abd, 0).reshape(8, 8, order="F")
    km, kv = dg8.getkdfkf8(vec, *args, 4.0, 6)
    assert kv.any()
    np.testing.assert_allclose(fp, f + np.concatenate([np.zeros(4), kv]), rtol=1e-14)
    expected = df.copy()
    expected[4:, 4:] += km.T
    np.testing.assert_allclose(dfp.reshape(8, 8, order="F"), expected, rtol=1e-14)


@pytest.mark.parametrize("a, b, nk", [
    (1.0, -1.0, 1),      # a negative cell size: the written-out grid never ends
    (-1.0, 1.0, 0),
    (0.0, 1.0, 3),
])
def test_grids_without_positive_cells_are_empty_and_end(a, b, nk):
    assert dg8.getareaofoverlap8(DOWN, a, b, nk) == 0.0
    assert dg8.getcontactenergy8(DOWN, a, b, 1.0, nk) == 0.0
    assert recorded()[0] == 0


def too_many_cells(routine):
    return (-2, f"Error: Contact grid has too many cells in {routine}!")


def take_record():
    message = recorded()
    _qwelta.errorhandling.rsxerr(1)
    return message


@pytest.mark.parametrize("a, b, nk", [(1.0, 1.0, 2147483647), (1e300, 1.0, 1)])
def test_a_grid_too_large_to_sum_is_refused_with_zero_results(a, b, nk):
    """Each routine names itself; the message named none."""
    assert dg8.getareaofoverlap8(DOWN, a, b, nk) == 0.0
    assert take_record() == too_many_cells("GetAreaOfOverlap8")
    km, kv = dg8.getkdfkf8(DOWN, a, b, 1.0, nk)
    assert not km.any() and not kv.any()
    assert take_record() == too_many_cells("GetKdfKf8")
    assert dg8.getcontactenergy8(DOWN, a, b, 1.0, nk) == 0.0
    assert take_record() == too_many_cells("GetContactEnergy8")


def test_the_routines_that_sum_a_grid_through_another_refuse_it_in_their_own_name():
    """The Jacobian, the solver, the release rate and the analysis named the inner contact routine (or none)."""
    abd, eps, nk = np.diag([1.0, 1.0, 0.4, 1e-3, 1e-3, 4e-4]), np.array([-1e-3, 0.0, 0.0]), 2147483647
    fp, dfp = dg8.getfdf8(DOWN, eps, 1.0, 1e-3, 1.0, 1.0, 1.0, abd, nk, 1)
    assert not fp.any() and not dfp.any()
    assert take_record() == too_many_cells("GetFdF8")
    sol, nrerr = dg8.newtonraphson8(DOWN, 1.0, 1.0, 1.0, 1.0, 1e-3, 1e-3, eps, abd, 1e-15, 10, nk, 1)
    np.testing.assert_array_equal(sol, DOWN)
    assert nrerr == np.finfo(float).max
    assert take_record() == too_many_cells("NewtonRaphson8")
    assert dg8.getenergyreleaserate8(DOWN, 1.0, 1.0, 1.0, 1.0, 1e-3, 1e-3, eps, abd, nk, 1) == (0.0, 1.0, 1.0)
    assert take_record() == too_many_cells("GetEnergyReleaseRate8")
    success, strains = dg8.delaminationgrowthanalysis(
        np.array([0.0, 0.01]), np.array([-1.0, 0.0, 0.0]),
        np.tile(np.array([148e3, 9.65e3, 9.65e3, 0.3, 0.3, 0.45, 4.55e3, 4.55e3, 3.33e3]).reshape(9, 1), (1, 2)),
        np.array([0.0, 90.0]), np.full(2, 0.125), np.array([10.0, 10.0, 0.0]), np.array([1, 1], np.int32), 1e4,
        1e9, 100.0, 40.0, 40, nk)
    assert success == 0.0 and not strains.any()
    assert take_record() == too_many_cells("DelaminationGrowthAnalysis")


ZERO = {
    "getareaofoverlap8": lambda v, a, b: [dg8.getareaofoverlap8(v, a, b, 2)],
    "getcontactenergy8": lambda v, a, b: [dg8.getcontactenergy8(v, a, b, 1.0, 2)],
    "getkdfkf8": lambda v, a, b: list(dg8.getkdfkf8(v, a, b, 1.0, 2)),
    "getfdf8": lambda v, a, b: list(dg8.getfdf8(v, [-0.01, 0, 0], 1.0, 0.01, a, b, 1.0, random_abd(np.random.default_rng(1)), 2, 1)),
}
ROUTINE = {"getareaofoverlap8": "GetAreaOfOverlap8", "getcontactenergy8": "GetContactEnergy8",
           "getkdfkf8": "GetKdfKf8", "getfdf8": "GetFdF8"}


@pytest.mark.parametrize("bad", [np.nan, np.inf, -np.inf])
@pytest.mark.parametrize("argument, place", [("vec", 5), ("vec", 8), ("a", 1), ("b", 1)])
@pytest.mark.parametrize("name", list(ZERO))
def test_a_state_or_semi_axis_that_is_not_finite_is_refused(name, argument, place, bad):
    """A NaN deflection is never in contact and a NaN or -inf semi-axis starts no cell:
    the sums came back 0 with no error."""
    vec, a, b = DOWN.copy(), 1.0, 1.0
    if argument == "vec":
        vec[place - 1] = bad
    elif argument == "a":
        a = bad
    else:
        b = bad
    for result in ZERO[name](vec, a, b):
        assert not np.any(result)
    assert recorded() == (-2, f"{argument} not finite in {ROUTINE[name]}.")
    assert int(_qwelta.errorhandling.errintv[0]) == place
