"""The constant Ritz matrices of sublaminate buckling against the exact
integrals of the series, their term codes and their errors."""
import numpy as np
import pytest

import _qwelta
from error_support import message
from ritz_support import NORMALISATION, gram, k3, k11, k16, k22, k26, xx, xy, yy

sub = _qwelta.sublaminate

KG = {1: sub.getkgellipse, 2: sub.getkgrectangle, 3: sub.getkgrecttang}
KK = {1: sub.getkkellipse, 2: sub.getkkrectangle, 3: sub.getkkrecttang}
KG_FORMS = {1: xx, 2: yy, 3: xy}
KK_FORMS = {1: k11, 2: k22, 3: k3, 4: k16, 5: k26}
PAIRS_KG = [(1, 11), (2, 22), (3, 33)]
PAIRS_KK = PAIRS_KG + [(4, 16), (5, 26)]


@pytest.mark.parametrize("shape", [1, 2, 3])
@pytest.mark.parametrize("term", [1, 2, 3])
def test_geometric_terms_are_the_integrals_of_the_series(shape, term):
    expected = NORMALISATION[shape] * gram(shape, KG_FORMS[term])
    np.testing.assert_allclose(KG[shape](term), expected, rtol=1e-13, atol=1e-12)


@pytest.mark.parametrize("shape", [1, 2, 3])
@pytest.mark.parametrize("term", [1, 2, 3, 4, 5])
def test_stiffness_terms_are_the_integrals_of_the_series(shape, term):
    expected = NORMALISATION[shape] * gram(shape, KK_FORMS[term])
    np.testing.assert_allclose(KK[shape](term), expected, rtol=1e-13, atol=1e-12)


@pytest.mark.parametrize("shape", [1, 2, 3])
def test_the_y_terms_are_the_x_terms_with_the_axes_exchanged(shape):
    # xi and eta exchanged: the series terms (1, xi, eta, xi eta, xi^2, eta^2) in the order 1, 3, 2, 4, 6, 5.
    swap = [0, 2, 1, 3, 5, 4]
    for x_term, y_term, routine in [(1, 2, KG[shape]), (1, 2, KK[shape]), (4, 5, KK[shape])]:
        np.testing.assert_allclose(routine(x_term)[np.ix_(swap, swap)], routine(y_term), rtol=1e-15, atol=0)


def test_ellipse_entries_quoted_by_their_integrals():
    assert sub.getkgellipse(1)[0, 0] == pytest.approx(1 / 3, rel=1e-15)
    assert sub.getkkellipse(1)[0, 0] == 4.0


@pytest.mark.parametrize("routine, pairs", [(r, PAIRS_KG) for r in KG.values()] + [(r, PAIRS_KK) for r in KK.values()])
def test_long_and_short_codes_give_the_same_matrix(routine, pairs, record):
    for short, long in pairs:
        m = routine(short)
        assert np.array_equal(m, routine(long))
        assert np.array_equal(m, m.T) and np.any(m)
    assert record.errstat == 0


@pytest.mark.parametrize(
    "routine, code, name",
    [(sub.getkgellipse, 0, "GetKGEllipse"), (sub.getkgrectangle, 4, "GetKGRectangle"),
     (sub.getkgrecttang, 16, "GetKGRectTang"), (sub.getkkellipse, 0, "GetKKEllipse"),
     (sub.getkkrectangle, 6, "GetKKRectangle"), (sub.getkkrecttang, -1, "GetKKRectTang")],
)
def test_unknown_code_records_an_error_and_returns_zeros(routine, code, name, record):
    m = routine(code)
    assert not np.any(m)
    assert record.errstat == -2
    # The documented text and its advice do not fit the record together: the description whole, the advice
    # left out (a native caller keeps the first 80 characters).
    assert message() == f"Error: Default case in subroutine {name}."
