"""Stiffness degradation factors: the ply discount models, their matrix, and
the accumulated damage of a laminate."""
import numpy as np
import pytest

import _qwelta as q
from error_support import message

ERROR = getattr(q, "__qwelta_error")

dg = q.degradation
E = 1.0e-20          # a removed stiffness
FLAGS = dict(F1=0, F2=1, M1=2, M2=3, DL=4, DU=5, CC=6, BK=7, T1=8, T2=9)
FA = (0.7, 0.2, 0.6, 0.4)   # f_ff, a_ff, a_mm, a_dd, all distinct


def kolvar(degrid, tape, flags="", rdisc=1.0, fa=None):
    dds = np.zeros(10)
    for name in flags.split():
        dds[FLAGS[name]] = 1.0
    extra = {} if fa is None else {"fa": fa}
    return dg.kolvardegradation(dds, rdisc, degrid, tape, **extra)


@pytest.mark.parametrize("degrid", [-3, 0, 1, 2, 3, 4, 5, 6, 99])
@pytest.mark.parametrize("tape", [0, 1])
def test_no_failure_no_degradation(degrid, tape):
    np.testing.assert_array_equal(kolvar(degrid, tape), np.ones(9))


CASES = [
    # degrid, tape, flags, rdisc, fa, expected factors (de11 de12 de22 dg12 dg13 dg23 de13 de23 de33)
    (0, 1, "T2", 1.0, None, [E] * 9),
    (1, 1, "F1 F2", 1.0, FA, [0.7, 1, 1, 1, 1, 1, 1, 1, 1]),          # a tape has no second fibre
    (1, 0, "F1 F2", 1.0, FA, [0.7, 1, 0.7, 1, 1, 1, 1, 1, 1]),
    (1, 0, "F1", 1.0, None, [0.3, 1, 1, 1, 1, 1, 1, 1, 1]),          # default f_ff
    (1, 1, "F1 CC", 1.0, FA, [E] * 9),
    (2, 1, "M1", 1.0, FA, [1] * 9),                                   # matrix counts only with DU
    (2, 1, "M1 DU", 1.0, FA, [1, 0.6, 0.6, 0.6, 0.4, 0.4, 1, 0.6, 1]),
    (2, 0, "F2 M2 DU", 1.0, FA, [1, 0.6, 0.2, 0.6, 0.4, 0.4, 0.6, 0.6, 1]),
    (3, 0, "CC", 1.0, None, [E] * 8 + [0.015]),
    (3, 1, "F1 M1", 1.0, None, [1] * 9),
    (4, 1, "F1", 1.0, None, [0.5, 0.1, 0.1, 0.1, 1, 1, 1, 1, 1]),
    (4, 1, "CC", 1.0, None, [1] * 9),                                 # case 4 ignores core failure
    (4, 0, "F1 F2", 1.0, None, [0.5, 0.1, 0.5, 0.1, 1, 1, 1, 1, 1]),
    (4, 0, "F2", 1.0, None, [1, 0.1, 0.5, 0.1, 1, 1, 1, 1, 1]),
    (4, 0, "M2", 1.0, None, [1, 0.1, 1, 0.1, 1, 1, 1, 1, 1]),
    (5, 1, "M1", 1.0, None, [1, E, E, E, E, 1, 1, E, 1]),
    (5, 1, "F1", 1.0, None, [0.5, 0.5, 1, E, 1, E, 0.5, 1, 1]),
    (5, 1, "DL", 1.0, None, [1, 1, 1, 1, E, E, 1, 1, 1]),
    (5, 0, "F1 F2", 1.0, None, [0.5, 0.5, 0.5, E, E, E, 0.5, 0.5, 1]),
    (5, 0, "F1", 1.0, None, [0.5, 0.5, 1, E, 1, E, 0.5, 1, 1]),
    (5, 0, "F2", 1.0, None, [1, 0.5, 0.5, E, E, 1, 1, 0.5, 1]),
    (5, 0, "M2", 1.0, None, [1, E, 1, E, E, E, E, E, 1]),
    (5, 1, "F1 CC", 1.0, None, [E] * 9),
    (5, 1, "BK", 0.5, None, [0.5] * 9),
    (5, 1, "BK", 1.0, None, [1] * 9),
    (5, 1, "BK", 0.0, None, [0] * 9),
    (5, 1, "M1 BK", 0.5, None, [0.5, E / 2, E / 2, E / 2, E / 2, 0.5, 0.5, E / 2, 0.5]),
    (7, 1, "F1", 1.0, None, [0.5] + [E] * 8),                          # the general model
    (7, 1, "F1", 2.0, None, [E] * 9),
    (7, 0, "F1", 1.0, None, [0.5, E, 1, E, E, E, E, E, E]),
    (7, 0, "F1 F2", 1.0, None, [0.5, E, 0.5, E, E, E, E, E, E]),
    (-1, 0, "M1 M2", 1.0, None, [1] * 9),
    (-1, 0, "DU", 1.0, None, [1, 1, 1, 1, E, E, 1, 1, 1]),
    (-1, 0, "CC", 1.0, None, [E] * 8 + [0.015]),
    (-1, 0, "T1", 1.0, None, [E, E, 1, E, E, E, E, E, E]),
    (-1, 0, "T2", 1.0, None, [1, E, E, E, E, E, E, E, E]),
    (-1, 1, "T1 T2", 1.0, None, [E] * 9),
]


@pytest.mark.parametrize("degrid, tape, flags, rdisc, fa, expected", CASES)
def test_ply_discount_models(degrid, tape, flags, rdisc, fa, expected):
    np.testing.assert_allclose(kolvar(degrid, tape, flags, rdisc, fa), expected, rtol=1e-15, atol=0)


def test_a_flag_is_set_only_at_one():
    dds = np.zeros(10)
    dds[0] = 0.999
    dds[6] = 2.0
    np.testing.assert_array_equal(dg.kolvardegradation(dds, 1.0, 0, 1), np.ones(9))


# --- the degradation matrix -------------------------------------------------

FULL6 = [[1, 2, 7, 1, 1, 1], [2, 3, 8, 1, 1, 1], [7, 8, 9, 1, 1, 1],
         [1, 1, 1, 4, 1, 1], [1, 1, 1, 1, 5, 1], [1, 1, 1, 1, 1, 6]]
PLANE6 = [[1, 2, 1, 1, 1, 1], [2, 3, 1, 1, 1, 1], [1, 1, 1, 1, 1, 1],
          [1, 1, 1, 4, 1, 1], [1, 1, 1, 1, 1, 1], [1, 1, 1, 1, 1, 1]]


@pytest.mark.parametrize("ntens, psflag, expected", [
    (6, None, FULL6),
    (6, 7, FULL6),
    (6, 0, PLANE6),
    (4, None, [row[:4] for row in FULL6[:4]]),
    (4, 0, [row[:4] for row in PLANE6[:4]]),
    (3, None, [[1, 2, 1], [2, 3, 1], [1, 1, 4]]),
    (3, 0, [[1, 2, 1], [2, 3, 1], [1, 1, 4]]),
])
def test_nye_degradation_matrix(ntens, psflag, expected, record):
    extra = {} if psflag is None else {"psflag": psflag}
    d = dg.getnyedegradationmatrix(np.arange(1.0, 10.0), ntens, **extra)
    np.testing.assert_array_equal(d, expected)
    assert record.errstat == 0


@pytest.mark.parametrize("ntens", [1, 2, 5, 7])
def test_unsupported_dimension(ntens, record):
    d = dg.getnyedegradationmatrix(np.arange(1.0, 10.0), ntens)
    np.testing.assert_array_equal(d, np.ones((ntens, ntens)))
    assert record.errstat == -2
    assert message() == "Unsupported dimension in GetNyeDegradationMatrix"


def test_empty_and_negative_dimensions(record):
    assert dg.getnyedegradationmatrix(np.ones(9), 0).shape == (0, 0)
    assert record.errstat == -2
    assert message() == "Unsupported dimension in GetNyeDegradationMatrix"
    with pytest.raises((ValueError, ERROR)):
        dg.getnyedegradationmatrix(np.ones(9), -2)


def test_degraded_stiffness_stays_symmetric():
    c = np.array([[150.0, 4.0, 4.0, 0, 0, 0], [4.0, 10.0, 5.0, 0, 0, 0], [4.0, 5.0, 10.0, 0, 0, 0],
                  [0, 0, 0, 5.0, 0, 0], [0, 0, 0, 0, 5.0, 0], [0, 0, 0, 0, 0, 3.5]])
    for degrid, flags in [(5, "F1"), (5, "M1 DU"), (2, "M1 DU"), (4, "F1")]:
        d = dg.getnyedegradationmatrix(kolvar(degrid, 1, flags, fa=FA), 6)
        cd = d * c
        np.testing.assert_array_equal(cd, cd.T)


def test_too_short_factor_vector_is_refused():
    with pytest.raises((ValueError, ERROR)):
        dg.getnyedegradationmatrix(np.ones(8), 6)
    with pytest.raises((ValueError, ERROR)):
        dg.kolvardegradation(np.zeros(9), 1.0, 5, 1)


# --- accumulated damage -----------------------------------------------------

@pytest.mark.parametrize("degr, nodmg, expected", [
    (np.zeros((4, 3)), 0.0, 0.0),
    (np.ones((4, 3)), 0.0, 1.0),
    (np.full((4, 3), 2.0), 2.0, 0.0),
    (np.array([[0.9], [0.99]]), 0.0, 3 / 40),              # (log 0.1 + log 0.01) / (-20 * 2)
    (np.array([[0.9, 0.0], [0.99, 0.0]]), 0.0, 3 / 80),    # the mean over plies
    (np.array([[2e-10, 5.0]]), 2.0, (10 - np.log10(2.5)) / 20 / 2),   # residual ratios 1e-10 and 2.5
    (np.array([[1.5, 1.0]]), 0.0, (20 + 20) / 20 / 2),                  # damage at or above 1 counts fully
])
def test_accumulated_damage(degr, nodmg, expected):
    assert dg.getaccumulateddamage(np.asfortranarray(degr), nodmg) == pytest.approx(expected, rel=1e-14, abs=1e-15)


def test_accumulated_damage_dimensions_are_checked():
    with pytest.raises((ValueError, ERROR)):
        dg.getaccumulateddamage(np.ones((3, 2)), 0.0, 4, 2)
    assert np.isnan(dg.getaccumulateddamage(np.ones((3, 0)), 0.0))


@pytest.mark.parametrize("ntens", [3, 4, 6])
def test_ply_stiffness_from_intact_to_removed(ntens):
    """No failure keeps the ply stiffness; core crushing leaves only the residual."""
    c = q.lamina.getnyestiffnessmatrix([140e3, 10e3, 10e3, 0.3, 0.3, 0.45, 5e3, 5e3, 3.5e3], ntens)
    intact = dg.getnyedegradationmatrix(kolvar(5, 1), ntens)
    np.testing.assert_array_equal(intact * c, c)
    removed = dg.getnyedegradationmatrix(kolvar(5, 1, "CC"), ntens)
    np.testing.assert_array_equal(removed * c, E * c)
    fibre = dg.getnyedegradationmatrix(kolvar(5, 1, "F1"), ntens) * c
    np.testing.assert_array_equal(fibre, fibre.T)
    assert fibre[0, 0] == 0.5 * c[0, 0] and fibre[1, 1] == c[1, 1]
