"""Knock-down factors of the compressive strength: damage influence from the
buckling records and a central open hole."""
import numpy as np
import pytest

import _qwelta
from delamination_support import CFRP, abd, isotropic, recorded

dic = _qwelta.dic


def records(nplies, entries):
    """Buckling lists with (interface, first ply, last ply, ratio) entries."""
    real = np.zeros((12, nplies - 1), order="F")
    ints = np.zeros((4, nplies - 1), dtype=np.int32, order="F")
    for i, first, last, ratio in entries:
        ints[1:3, i - 1] = first, last
        real[1, i - 1] = ratio
    return real, ints


@pytest.mark.parametrize("entries, factor", [
    ([], 1.0),                                                    # one run of all plies
    ([(1, 1, 1, 0.5), (2, 3, 3, 0.7), (3, 4, 4, 0.9)], 1.5**0.75),  # runs of a quarter
    ([(1, 1, 2, 0.5)], 1.0),                                      # half: (2 * 1/2)^(1/2)
    ([(1, 1, 3, 0.5), (2, 2, 2, 0.8)], 1.5**0.75),                # later records overwrite
    ([(1, 2, 3, 0.5)], 1.0),                                      # runs of a half
    ([(1, 1, 1, 1.0)], 1.0),                                      # ratio 1 joins the unbuckled plies
])
def test_damage_influence_from_runs_of_equal_ratios(entries, factor):
    real, ints = records(4, entries)
    assert dic.getdmginfluencefactor(np.full(4, 0.25), real, ints) == pytest.approx(factor, rel=1e-14)


def test_damage_influence_weighs_runs_by_thickness():
    thickness = np.array([0.1, 0.3, 0.2, 0.4])
    real, ints = records(4, [(1, 1, 2, 0.6), (2, 3, 3, 0.7)])   # runs 0.4, 0.2, 0.4
    c = 1 - 0.4 / 1.0
    assert dic.getdmginfluencefactor(thickness, real, ints) == pytest.approx((2 * c) ** c, rel=1e-14)


@pytest.mark.parametrize("first, last", [(-1, -1), (0, 3), (3, 2), (2, 5), (-1, 2)])
def test_records_outside_the_laminate_are_passed_over(first, last):
    real, ints = records(4, [(1, first, last, 0.5)])
    assert dic.getdmginfluencefactor(np.full(4, 0.25), real, ints) == 1.0


def test_single_ply_has_no_interfaces():
    assert dic.getdmginfluencefactor([0.2], np.zeros((12, 0)), np.zeros((4, 0), dtype=np.int32)) == 1.0


def stack(ply, angles, t=0.25):
    n = len(angles)
    return np.tile(ply[:9].reshape(9, 1), (1, n)), np.asarray(angles, float), np.full(n, t)


def test_open_hole_factor_of_an_isotropic_plate():
    nu = 0.3
    plies = stack(isotropic(70e3, nu), [0.0, 0.0])
    # No hole, kt = 3: (A11 + A12)/(2 A22) - nu = (1 - nu)/2.
    assert dic.getcentralopenholefactor(*plies, 3.0, 0.0, 20.0) == pytest.approx((1 - nu) / 2, rel=1e-12)
    # x = 1/2, kt = 4.
    expected = (0.5**1.5 - 0.25) * 4 + abs((1 + nu) / 4 - nu)
    assert dic.getcentralopenholefactor(*plies, 4.0, 5.0, 20.0) == pytest.approx(expected, rel=1e-12)


def test_open_hole_factor_of_an_orthotropic_laminate():
    plies = stack(CFRP, [0, 90, 90, 0])
    k = abd(CFRP, [0, 90, 90, 0], 0.25)
    a = k[:3, :3]
    compliance = np.linalg.inv(k)
    nuxy = -compliance[0, 1] / compliance[0, 0]
    expected = abs((a[0, 0] + a[0, 1]) / (2 * a[1, 1]) - nuxy)
    assert dic.getcentralopenholefactor(*plies, 3.0, 0.0, 20.0) == pytest.approx(expected, rel=1e-12)


@pytest.mark.parametrize("ply, bad", [(2, -0.25), (4, np.nan), (1, np.inf)])
def test_a_negative_or_non_finite_ply_thickness_is_refused(record, ply, bad):
    """Formerly a factor from a thickness sum with a ply taken away (or NaN) with errstat 0."""
    thickness = np.full(4, 0.25)
    thickness[ply - 1] = bad
    real, ints = records(4, [(1, 1, 1, 0.5)])
    assert dic.getdmginfluencefactor(thickness, real, ints) == 0.0
    assert recorded() == (-2, f"Thickness of ply {ply} < 0 or not finite, called by getdmginfluencefactor.")
    elastic, angles, _ = stack(CFRP, [0.0, 45.0, -45.0, 90.0])
    plies = (elastic, angles, thickness)
    _qwelta.errorhandling.rsxerr(1)
    assert dic.getcentralopenholefactor(*plies, 3.0, 5.0, 20.0) == 0.0
    assert recorded() == (-2, f"Thickness of ply {ply} < 0 or not finite, called by getcentralopenholefactor.")


def test_a_non_finite_ply_angle_is_refused_by_the_open_hole_factor():
    elastic, angles, thickness = stack(CFRP, [0.0, 45.0, -45.0, 90.0])
    angles[2] = np.nan
    assert dic.getcentralopenholefactor(elastic, angles, thickness, 3.0, 5.0, 20.0) == 0.0
    assert recorded() == (-2, "Angle of ply 3 not finite, called by getcentralopenholefactor.")
