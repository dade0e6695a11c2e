"""The sequential search of a laminate for the sublaminates that buckle first."""
import numpy as np
import pytest
import scipy.linalg

import _qwelta
from error_support import message, unnamed
from ritz_support import abd, reduced_stiffness, ritz_buckling, ritz_matrices

sub = _qwelta.sublaminate

CFRP = np.array([140e9, 10e9, 10e9, 0.3, 0.3, 0.45, 5e9, 5e9, 3.5e9])
XC = 600e6
DELAM = (0.02, 0.015, 30.0)
NONE = (0.0, 0.0, 0.0)


def laminate(angles, thickness):
    n = len(angles)
    return (np.tile(CFRP.reshape(9, 1), (1, n)), np.asarray(angles, float),
            np.broadcast_to(np.asarray(thickness, float), (n,)).copy())


def delaminations(*columns):
    return np.array(columns, float).T.reshape(3, len(columns))


def search(plies, delam, shapes=None):
    n = plies[1].size
    shapes = np.ones(n - 1, np.int32) if shapes is None else np.asarray(shapes, np.int32)
    return sub.delaminatedbucklinganalysis(XC, *plies, delam, shapes)


def sublaminate(plies, first, last, delam, shape=1):
    """(eps, nx, mode) of plies first..last (counted from 1) on their own."""
    part = tuple(x[..., first - 1:last] for x in plies)
    return sub.getsublambucklingstrain(delam, [-1.0, 0.0, 0.0], *part, shape)


def expected_record(plies, first, last, delam, shape=1):
    eps, nx, mode = sublaminate(plies, first, last, delam, shape)
    return np.concatenate([[eps, nx / XC, nx], delam, mode])


def test_thin_top_plies_buckle_first_and_the_rest_over_the_same_delamination(record):
    plies = laminate([0.0, 90.0, 0.0], [2e-3, 0.1e-3, 0.1e-3])
    epsbuck, reals, ints = search(plies, delaminations(DELAM, NONE))
    # Pass 1: the plies above interface 1; then ply 1 alone over interface 1.
    assert ints.tolist() == [[1, 1], [2, 1], [3, 1], [1, 0]]
    np.testing.assert_allclose(reals[:, 0], expected_record(plies, 2, 3, DELAM), rtol=1e-12)
    np.testing.assert_allclose(reals[:, 1], expected_record(plies, 1, 1, DELAM), rtol=1e-12)
    assert epsbuck == reals[0, 0]
    assert record.errstat == 0


def test_a_laminate_without_delaminations_gets_the_default_record():
    epsbuck, reals, ints = search(laminate([0.0, 45.0, 90.0, 0.0], 0.2e-3), delaminations(NONE, (1e-11, 1.0, 0.0), NONE))
    assert epsbuck == 0.0
    assert ints[:, 0].tolist() == [1, 1, 4, 0]
    assert reals[:, 0].tolist() == [0.0, 1.0, XC] + [0.0] * 9
    assert not np.any(ints[:, 1:]) and not np.any(reals[:, 1:])


def test_equal_sides_keep_the_low_side():
    # Two equal plies: either side of the delamination buckles alike.
    plies = laminate([0.0, 0.0], 0.2e-3)
    epsbuck, reals, ints = search(plies, delaminations(DELAM))
    assert ints[:, 0].tolist() == [1, 1, 1, 0]
    assert epsbuck == reals[0, 0] == sublaminate(plies, 1, 1, DELAM)[0]


def test_equal_interfaces_keep_the_smaller_one():
    # Ply 1 below interface 1 and ply 4 above interface 3 are mirror images.
    plies = laminate([0.0, 0.0, 0.0, 0.0], 0.2e-3)
    _, _, ints = search(plies, delaminations(DELAM, NONE, DELAM))
    assert ints[:, 0].tolist() == [1, 1, 1, 0]


def repeated(pattern, n):
    """n plies of the angles of pattern over and over, each interface with the same delamination: equal
    sequences of plies at both ends of the block are equal candidates."""
    angles = [pattern[k % len(pattern)] for k in range(n)]
    return laminate(angles, 0.125e-3), np.tile(np.reshape(DELAM, (3, 1)), (1, n - 1)), [1] * (n - 1)


def scattered(n, seed):
    """n plies of random angles and thicknesses, random delaminations of every shape, some interfaces intact."""
    rng = np.random.default_rng(seed)
    plies = laminate(rng.uniform(-90.0, 90.0, n).round(), rng.uniform(0.05e-3, 0.4e-3, n))
    delam = np.stack([rng.uniform(0.005, 0.04, n - 1), rng.uniform(0.005, 0.04, n - 1),
                      rng.uniform(-90.0, 90.0, n - 1)])
    delam[:2, rng.random(n - 1) < 0.2] = 0.0
    return plies, delam, rng.choice([1, 2, 3], n - 1).tolist()


WEAKEST_FIRST = [
    pytest.param(laminate([0.0, 45.0, -45.0, 90.0, 0.0], [0.1e-3, 0.3e-3, 0.3e-3, 0.5e-3, 0.1e-3]),
                 delaminations((0.02, 0.02, 0.0), (0.01, 0.01, 0.0), (0.015, 0.01, 45.0), (0.02, 0.015, 0.0)),
                 [1] * 4, id="five plies"),
    pytest.param(*repeated((0.0, 45.0, -45.0, 90.0), 16), id="quasi-isotropic, 16 plies"),
    pytest.param(*repeated((0.0, 45.0, -45.0, 90.0), 17), id="quasi-isotropic, 17 plies"),
    pytest.param(*repeated((0.0,), 11), id="equal plies, 11"),
    pytest.param(*scattered(13, 1), id="scattered, 13 plies"),
    pytest.param(*scattered(20, 8), id="scattered, 20 plies"),
    # Sublaminates whose two leading modes nearly tie, which the power iteration alone cannot separate: the
    # plies above interface 1 (10 plies, seed 7) and above interface 6 (13 plies, seed 5).
    pytest.param(*scattered(10, 7), id="near-equal modes, scattered, 10 plies"),
    pytest.param(*scattered(13, 5), id="near-equal modes, scattered, 13 plies"),
]


def with_fibres_only(plies, k):
    """The plies with ply k (counted from 1) stiff along its fibres alone: a sublaminate of that ply by itself
    has a singular stiffness, and its analysis records an error."""
    elastic = plies[0].copy()
    elastic[:, k - 1] = CFRP * [1, 0, 0, 1, 1, 1, 0, 0, 0]
    return (elastic,) + plies[1:]


# Laminates where analyses of candidates record errors: singular sublaminates. Each comes with the first
# candidate, in the search's order, whose analysis from its plies records an error: (interface, first ply, last
# ply).
FAILING_ANALYSES = [
    pytest.param(with_fibres_only(laminate([0.0, 45.0, 90.0], 0.2e-3), 3), delaminations(DELAM, DELAM), [1, 1],
                 (2, 3, 3), id="fibres-only top ply"),
    pytest.param(with_fibres_only(laminate([0.0, 45.0, -45.0, 90.0], 0.2e-3), 4), delaminations(DELAM, DELAM, DELAM),
                 [1] * 3, (3, 4, 4), id="fibres-only top ply, 4 plies"),
    # Ply 2 alone is a candidate of the second pass only, once the first has removed ply 1.
    pytest.param(with_fibres_only(laminate([0.0, 90.0, 0.0], 0.2e-3), 2), delaminations(DELAM, DELAM), [1, 1],
                 (2, 2, 2), id="fibres-only middle ply"),
    # Ply 1 alone is singular; the plies above it, whose two leading modes nearly tie, buckle without an error.
    pytest.param(with_fibres_only(scattered(10, 7)[0], 1), *scattered(10, 7)[1:], (1, 1, 1),
                 id="fibres-only bottom ply below near-equal modes"),
]
SEARCHED = WEAKEST_FIRST + [pytest.param(*p.values[:3], id=p.id) for p in FAILING_ANALYSES]


def assert_weakest_first(plies, delam, shapes, epsbuck, reals, ints):
    """Each record of the search is the one that analysing every candidate of its pass from its plies picks."""
    assert epsbuck == reals[0, 0]
    lo, hi = 1, plies[1].size
    for col in range(ints.shape[1]):
        i, first, last, side = ints[:, col]
        if col and first == lo and last == hi:  # the final record of the remaining block
            assert side == 0
            break
        # The record is the weakest of all candidates of the block, the first of equal ones.
        candidates = [(sublaminate(plies, s, e, delam[:, k - 1], shapes[k - 1])[0], k, t)
                      for k in range(lo, hi) if delam[0, k - 1] > 0
                      for t, (s, e) in enumerate(((lo, k), (k + 1, hi)))]
        weakest = min(eps for eps, _, _ in candidates if eps > 0)
        assert reals[0, col] == weakest
        assert (i, side) == next((k, t) for eps, k, t in candidates if eps == weakest)
        expected = expected_record(plies, first, last, delam[:, i - 1], shapes[i - 1])
        np.testing.assert_allclose(reals[:, col], expected, rtol=1e-12)
        lo, hi = (lo, i) if side == 1 else (i + 1, hi)


@pytest.mark.parametrize("plies, delam, shapes", SEARCHED)
def test_each_pass_removes_the_weakest_sublaminate(plies, delam, shapes):
    assert_weakest_first(plies, delam, shapes, *search(plies, delam, shapes))


@pytest.mark.parametrize("plies, delam, shapes, first_failure",
                         [pytest.param(*p.values, None, id=p.id) for p in WEAKEST_FIRST] + FAILING_ANALYSES)
def test_an_error_recorded_before_the_search_changes_no_record(record, plies, delam, shapes, first_failure):
    # A failed analysis is told apart by itself, not by a record that was clear before it.
    record.xerr(-1, "Earlier note", [], [], np.zeros((0, 0), np.int32), pyerr=1)
    found = search(plies, delam, shapes)
    assert (record.errstat, message()) == (-1, "Earlier note")   # the first error is kept
    assert_weakest_first(plies, delam, shapes, *found)
    record.rsxerr(1)
    for noted, clear in zip(found, search(plies, delam, shapes)):
        np.testing.assert_array_equal(noted, clear)
    if first_failure is None:
        assert record.errstat == 0
        return
    # From a clear record the search leaves the error of the first candidate that fails, as that candidate
    # analysed alone records it (each naming the routine its caller called).
    searched = (record.errstat, unnamed(message(), "delaminatedbucklinganalysis"))
    i, first, last = first_failure
    record.rsxerr(1)
    sublaminate(plies, first, last, delam[:, i - 1], shapes[i - 1])
    alone = (record.errstat, unnamed(message(), "getsublambucklingstrain"))
    assert alone[0] < 0 and searched == alone


@pytest.mark.parametrize("n, seed, interface", [(10, 7, 1), (13, 5, 6)])
def test_a_candidate_with_near_equal_leading_modes_takes_part_in_the_search(n, seed, interface, record):
    # The plies above the interface, whose two leading modes nearly tie, buckle at the largest eigenvalue of the
    # generalised eigenproblem written in the test, and the search runs through without an error.
    plies, delam, shapes = scattered(n, seed)
    part = [CFRP] * (n - interface), plies[1][interface:], plies[2][interface:]
    k, g = ritz_matrices(*part, *delam[:, interface - 1], (-1.0, 0.0, 0.0), shapes[interface - 1])
    lam = scipy.linalg.eigh(g, k, eigvals_only=True)
    assert lam[-2] > 0.99 * lam[-1]                  # too close for 2000 steps of the iteration
    eps, nx, _ = sublaminate(plies, interface + 1, n, delam[:, interface - 1], shapes[interface - 1])
    assert eps == pytest.approx(np.linalg.inv(abd(*part))[0, 0] / lam[-1], rel=1e-9)
    assert nx == pytest.approx(1 / lam[-1] / part[2].sum(), rel=1e-9)
    assert_weakest_first(plies, delam, shapes, *search(plies, delam, shapes))
    assert record.errstat == 0


def test_a_square_delamination_described_turned_buckles_alike(record):
    # A [0/90]2s skin over a thick 0 ply, delaminated over a simply supported square of side 0.1 (the rectangle
    # with tangential terms): the skin buckles first, at no less than Whitney's exact load of the plate,
    # pi^2/L^2 (D11 + 2 (D12 + 2 D66) + D22), and alike whether the square is described along x or along y.
    skin, t = [0.0, 90.0, 0.0, 90.0, 90.0, 0.0, 90.0, 0.0], 0.125e-3
    plies = laminate([0.0] + skin, [3e-3] + [t] * 8)
    found = [search(plies, delaminations((0.05, 0.05, turn), *[NONE] * 7), [3] * 8) for turn in (0.0, 90.0)]
    (eps, reals, ints), (eps_t, reals_t, ints_t) = found
    assert ints[:, 0].tolist() == [1, 2, 9, 1] and np.array_equal(ints, ints_t)
    assert eps_t == pytest.approx(eps, rel=1e-10)
    np.testing.assert_allclose(reals_t[:5], reals[:5], rtol=1e-10)
    d = np.zeros((3, 3))
    z = np.linspace(-4 * t, 4 * t, 9)
    for k, angle in enumerate(skin):
        q11, q22, q12, q66 = reduced_stiffness(CFRP)
        q = np.array([[q11, q12, 0], [q12, q22, 0], [0, 0, q66]]) if angle == 0.0 else \
            np.array([[q22, q12, 0], [q12, q11, 0], [0, 0, q66]])
        d += q * (z[k + 1] ** 3 - z[k] ** 3) / 3
    exact = np.pi**2 / 0.1**2 * (d[0, 0] + 2 * (d[0, 1] + 2 * d[2, 2]) + d[1, 1])
    assert exact <= reals[2, 0] * 8 * t < 1.002 * exact
    assert record.errstat == 0


def test_a_sublaminate_whose_dominant_mode_is_tensile_does_not_buckle(record):
    # Over a slender delamination plies 1..3 carry tension across it: their dominant eigenvalue is negative.
    angles, t, delam = [45.0, 30.0, 90.0, 0.0], 0.2e-3, (0.02, 0.005, 0.0)
    low = ritz_buckling([CFRP] * 3, angles[:3], [t] * 3, *delam, [-1.0, 0.0, 0.0], 1)[0]
    high = ritz_buckling([CFRP], angles[3:], [t], *delam, [-1.0, 0.0, 0.0], 1)[0]
    assert low < 0.0 < high
    epsbuck, reals, ints = search(laminate(angles, t), delaminations(NONE, NONE, delam))
    assert ints[:, 0].tolist() == [3, 4, 4, 1]                 # ply 4 above the delamination buckles
    assert epsbuck == reals[0, 0] == pytest.approx(high, rel=1e-8)
    # What remains, plies 1..3 over the same delamination, does not buckle: no knock-down, the first pass stands.
    assert ints[:, 1].tolist() == [1, 1, 3, 0]
    assert reals[:, 1].tolist() == [0.0, 1.0, XC] + [0.0] * 9
    assert record.errstat == 0


def test_the_record_past_the_last_column_is_not_written(record):
    # Two plies: the pass fills the only column; the final record has none.
    epsbuck, reals, ints = search(laminate([0.0, 90.0], 0.2e-3), delaminations(DELAM))
    assert reals.shape == (12, 1) and ints.shape == (4, 1)
    assert ints[:, 0].tolist() == [1, 1, 1, 0]
    assert epsbuck == reals[0, 0] > 0


def test_a_single_ply_has_no_record():
    epsbuck, reals, ints = search(laminate([0.0], 0.2e-3), np.zeros((3, 0)), np.zeros(0))
    assert epsbuck == 0.0 and reals.shape == (12, 0) and ints.shape == (4, 0)


def test_an_unknown_shape_is_reported_by_the_sublaminate_analysis(record):
    epsbuck, reals, ints = search(laminate([0.0, 90.0, 0.0], 0.2e-3), delaminations(DELAM, DELAM), [7, 7])
    assert record.errstat == -2
    assert ints.shape == (4, 2)


def test_array_extents_must_agree_with_the_ply_count():
    plies = laminate([0.0, 90.0, 0.0], 0.2e-3)
    with pytest.raises(_qwelta.__qwelta_error):
        sub.delaminatedbucklinganalysis(XC, *plies, delaminations(DELAM), np.ones(1, np.int32))


@pytest.mark.parametrize("routine", ["GetSubLamBucklingStrain", "DelaminatedBucklingAnalysis"])
@pytest.mark.parametrize("what, ply, bad", [
    ("Thickness", 1, -0.125e-3), ("Thickness", 2, np.nan), ("Thickness", 3, np.inf), ("Thickness", 3, -1e-300),
    ("Angle", 1, np.nan), ("Angle", 3, -np.inf),
])
def test_a_negative_or_non_finite_ply_thickness_or_angle_is_refused(record, routine, what, ply, bad):
    """A negative thickness turned a ply's stiffness around, and a NaN thickness or angle spread through every
    sum (a NaN angle reached the inner A matrix under its name): refused naming the ply and the routine called,
    with the outputs of a laminate that does not buckle. A zero thickness stays accepted."""
    plies = laminate([0.0, 90.0, 45.0], 0.125e-3)
    plies[2 if what == "Thickness" else 1][ply - 1] = bad
    if routine == "GetSubLamBucklingStrain":
        out = sub.getsublambucklingstrain(DELAM, [-1.0, 0.0, 0.0], *plies, 1)
    else:
        out = search(plies, delaminations(DELAM, DELAM))
    assert record.errstat == -2
    fault = "< 0 or not finite" if what == "Thickness" else "not finite"
    assert message() == f"{what} of ply {ply} {fault}, called by {routine.lower()}."
    assert all(not np.any(x) for x in out)


def test_a_zero_ply_thickness_stays_accepted(record):
    plies = laminate([0.0, 90.0, 45.0], [0.125e-3, 0.0, 0.125e-3])
    eps, nx, _ = sub.getsublambucklingstrain(DELAM, [-1.0, 0.0, 0.0], *plies, 1)
    assert record.errstat == 0 and eps > 0.0
    # A one-ply candidate of zero thickness has a singular stiffness (the search's own error), not a refusal.
    search(plies, delaminations(DELAM, DELAM))
    assert not message().startswith("Thickness")
