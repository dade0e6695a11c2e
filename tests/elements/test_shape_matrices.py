"""Shape-function matrices of the elementhandling namespace."""
import numpy as np
import pytest

import _qwelta

eh = _qwelta.elementhandling
POINTS_2D = [(0.0, 0.0), (0.3, -0.7), (-1.0, 1.0), (0.25, 0.5)]


def test_quad4_matrix_collects_the_scalar_functions(record):
    q = _qwelta.quad4
    for xi, eta in POINTS_2D:
        m = eh.quad4shapefunmatrix(xi, eta)
        assert m.shape == (4, 3)
        want = [[q.quad4sf(xi, eta, i), q.quad4firstderivsf(xi, eta, i, 1),
                 q.quad4firstderivsf(xi, eta, i, 2)] for i in range(1, 5)]
        np.testing.assert_array_equal(m, want)
    assert record.errstat == 0


@pytest.mark.parametrize("name, nnodes", [("tria6", 6), ("quad8", 8)])
def test_quadratic_matrices_collect_the_scalar_functions(name, nnodes, record):
    ns = getattr(_qwelta, name)
    sf = getattr(ns, f"{name}sf")
    d1 = getattr(ns, f"{name}firstderivsf")
    d2 = getattr(ns, f"{name}secondderivsf")
    for xi, eta in POINTS_2D:
        m = getattr(eh, f"{name}shapefunmatrix")(xi, eta)
        assert m.shape == (nnodes, 6)
        want = [[sf(xi, eta, i), d1(xi, eta, i, 1), d1(xi, eta, i, 2), d2(xi, eta, i, 1, 1),
                 d2(xi, eta, i, 2, 2), d2(xi, eta, i, 1, 2)] for i in range(1, nnodes + 1)]
        np.testing.assert_array_equal(m, want)
        assert m[:, 0].sum() == pytest.approx(1.0)
    assert record.errstat == 0


@pytest.mark.parametrize("point", [(0.0, 0.0, 0.0), (0.2, -0.4, 0.9), (1.0, 1.0, -1.0)])
def test_hex8_matrix_columns(point, record):
    h = _qwelta.hex8
    m = eh.hex8shapefunmatrix(*point)
    assert m.shape == (8, 9)
    for i in range(1, 9):
        assert m[i - 1, 0] == h.hex8sf(*point, i)
        assert list(m[i - 1, 1:4]) == [h.hex8firstderivsf(*point, i, k) for k in (1, 2, 3)]
        assert m[i - 1, 7] == h.hex8secondderivsf(*point, i, 1, 2)
        assert m[i - 1, 8] == h.hex8secondderivsf(*point, i, 1, 3)
    assert not m[:, 4:7].any()
    assert m[:, 0].sum() == pytest.approx(1.0)
    assert record.errstat == 0
