"""Shape functions of the line, triangle, quadrilaterals and hexahedron."""
import itertools

import numpy as np
import pytest

import _qwelta
from error_support import message


class Element:
    """Uniform access to one element type's scalar routines."""

    def __init__(self, name, nodes, second):
        self.ns = getattr(_qwelta, name)
        self.name = name
        self.nodes = np.array(nodes, dtype=float)
        self.ndim = self.nodes.shape[1]
        self.second = second

    @property
    def nnodes(self):
        return len(self.nodes)

    def sf(self, x, inode):
        return getattr(self.ns, f"{self.name}sf")(*x, inode)

    def d1(self, x, inode, k):
        f = getattr(self.ns, f"{self.name}firstderivsf")
        return f(*x, inode) if self.ndim == 1 else f(*x, inode, k)

    def d2(self, x, inode, k, m):
        return getattr(self.ns, f"{self.name}secondderivsf")(*x, inode, k, m)


QUAD_CORNERS = [(-1, -1), (1, -1), (1, 1), (-1, 1)]
ELEMENTS = [
    Element("truss3", [(-1,), (0,), (1,)], False),
    Element("tria6", [(0, 0), (1, 0), (0, 1), (0.5, 0), (0.5, 0.5), (0, 0.5)], True),
    Element("quad4", QUAD_CORNERS, False),
    Element("quad8", QUAD_CORNERS + [(0, -1), (1, 0), (0, 1), (-1, 0)], True),
    Element("hex8", [(x, y, z) for z in (-1, 1) for (x, y) in QUAD_CORNERS], True),
]
IDS = [e.name for e in ELEMENTS]

RNG = np.random.default_rng(20261214)


def sample_points(el, n=4):
    pts = RNG.uniform(-1.0, 1.0, size=(n, el.ndim))
    if el.name == "tria6":
        pts = np.abs(pts) / 2.0  # inside the triangle
    return [tuple(p) for p in pts]


@pytest.mark.parametrize("el", ELEMENTS, ids=IDS)
def test_each_function_is_one_at_its_node_and_zero_at_the_others(el, record):
    values = np.array([[el.sf(tuple(x), i) for x in el.nodes] for i in range(1, el.nnodes + 1)])
    np.testing.assert_allclose(values, np.eye(el.nnodes), atol=1e-15)
    assert record.errstat == 0


@pytest.mark.parametrize("el", ELEMENTS, ids=IDS)
def test_partition_of_unity_and_its_derivatives(el, record):
    nodes = range(1, el.nnodes + 1)
    dirs = range(1, el.ndim + 1)
    for x in sample_points(el):
        assert sum(el.sf(x, i) for i in nodes) == pytest.approx(1.0, abs=1e-14)
        for k in dirs:
            assert sum(el.d1(x, i, k) for i in nodes) == pytest.approx(0.0, abs=1e-13)
            if el.second:
                for m in dirs:
                    assert sum(el.d2(x, i, k, m) for i in nodes) == pytest.approx(0.0, abs=1e-13)
    assert record.errstat == 0


@pytest.mark.parametrize("el", ELEMENTS, ids=IDS)
def test_derivatives_match_central_differences(el, record):
    h = 1e-5
    for x in sample_points(el, 3):
        for i, k in itertools.product(range(1, el.nnodes + 1), range(1, el.ndim + 1)):
            e = np.eye(el.ndim)[k - 1] * h
            up, dn = tuple(np.add(x, e)), tuple(np.subtract(x, e))
            fd = (el.sf(up, i) - el.sf(dn, i)) / (2 * h)
            assert el.d1(x, i, k) == pytest.approx(fd, abs=1e-8)
            if el.second:
                for m in range(1, el.ndim + 1):
                    fd2 = (el.d1(up, i, m) - el.d1(dn, i, m)) / (2 * h)
                    assert el.d2(x, i, k, m) == pytest.approx(fd2, abs=1e-8)
    assert record.errstat == 0


@pytest.mark.parametrize("el", ELEMENTS, ids=IDS)
def test_isoparametric_interpolation_reproduces_linear_fields(el):
    # Every element interpolates a linear field of its nodal values exactly.
    a = np.arange(1, el.ndim + 2, dtype=float)
    field = lambda p: a[0] + np.dot(a[1:], p)
    for x in sample_points(el):
        got = sum(el.sf(x, i) * field(el.nodes[i - 1]) for i in range(1, el.nnodes + 1))
        assert got == pytest.approx(field(np.array(x)), abs=1e-13)


@pytest.mark.parametrize("call, expected", [
    (lambda: _qwelta.tria6.tria6firstderivsf(0.2, 0.3, 1, 1), -1.0),
    (lambda: _qwelta.tria6.tria6firstderivsf(0.2, 0.3, 1, 2), -1.0),
    (lambda: _qwelta.hex8.hex8secondderivsf(0, 0, 0.5, 5, 1, 2), 0.1875),
    (lambda: _qwelta.hex8.hex8secondderivsf(0, 0, 0.5, 6, 1, 2), -0.1875),
    (lambda: _qwelta.hex8.hex8secondderivsf(0, 0, 0.5, 6, 2, 1), -0.1875),
    (lambda: _qwelta.hex8.hex8secondderivsf(0.3, -0.2, 0.5, 7, 3, 3), 0.0),
    (lambda: _qwelta.tria6.tria6secondderivsf(0.1, 0.7, 4, 1, 1), -8.0),
    (lambda: _qwelta.tria6.tria6secondderivsf(0.1, 0.7, 6, 1, 2), -4.0),
    (lambda: _qwelta.tria6.tria6secondderivsf(0.1, 0.7, 5, 2, 1), 4.0),
])
def test_published_values(call, expected, record):
    assert call() == pytest.approx(expected, abs=1e-15)
    assert record.errstat == 0


W = "Warning: "
BAD_CALLS = [
    (lambda t: t.truss3.truss3sf(0.0, 4), W + "Overflow in Truss3SF."),
    (lambda t: t.truss3.truss3firstderivsf(0.0, 0), W + "Overflow in Truss3FirstDerivSF."),
    (lambda t: t.tria6.tria6sf(0.1, 0.1, 7), W + "Overflow in Tria6SF."),
    (lambda t: t.tria6.tria6firstderivsf(0.1, 0.1, 1, 3), W + "Invalid ordinal in Tria6FirstDerivSF."),
    (lambda t: t.tria6.tria6firstderivsf(0.1, 0.1, 7, 1), W + "Overflow in Tria6.Xi, called by tria6firstderivsf."),
    (lambda t: t.tria6.tria6firstderivsf(0.1, 0.1, 0, 2), W + "Overflow in Tria6.Eta, called by tria6firstderivsf."),
    (lambda t: t.tria6.tria6secondderivsf(0.1, 0.1, 9, 0, 1), W + "Invalid 1st ordinal in Tria6, called by tria6secondderivsf"),
    (lambda t: t.tria6.tria6secondderivsf(0.1, 0.1, 9, 1, 3), W + "Invalid 2nd ordinal in Tria6, called by tria6secondderivsf."),
    (lambda t: t.tria6.tria6secondderivsf(0.1, 0.1, 9, 1, 1), "Overflow in Tria6.XiXi, called by tria6secondderivsf."),
    (lambda t: t.tria6.tria6secondderivsf(0.1, 0.1, 9, 1, 2), W + "Overflow in Tria6.XiEta, called by tria6secondderivsf."),
    (lambda t: t.tria6.tria6secondderivsf(0.1, 0.1, 9, 2, 1), W + "Overflow in Tria6.EtaXi, called by tria6secondderivsf."),
    (lambda t: t.tria6.tria6secondderivsf(0.1, 0.1, 9, 2, 2), W + "Overflow in Tria6.EtaEta, called by tria6secondderivsf."),
    (lambda t: t.quad4.quad4sf(0, 0, 5), W + "Overflow in Quad4SF."),
    (lambda t: t.quad4.quad4firstderivsf(0, 0, 1, 3), W + "Invalid 1st ordinal in Quad4FirstDerivSF."),
    (lambda t: t.quad4.quad4firstderivsf(0, 0, 5, 1), W + "Overflow in Quad4FirstDerivSF.Xi."),
    (lambda t: t.quad4.quad4firstderivsf(0, 0, 5, 2), W + "Overflow in Quad4FirstDerivSF.Eta."),
    (lambda t: t.quad8.quad8sf(0, 0, 9), W + "Overflow in Quad8SF."),
    (lambda t: t.quad8.quad8firstderivsf(0, 0, 1, 3), W + "Invalid 1st ordinal in Quad8FirstDerivSF."),
    (lambda t: t.quad8.quad8firstderivsf(0, 0, -1, 1), W + "Overflow in Quad8FirstDerivSF.Xi."),
    (lambda t: t.quad8.quad8firstderivsf(0, 0, 9, 2), W + "Overflow in Quad8FirstDerivSF.Eta."),
    (lambda t: t.quad8.quad8secondderivsf(0, 0, 9, 3, 1), W + "Invalid 1st ordinal in Quad8SecondDerivSF"),
    (lambda t: t.quad8.quad8secondderivsf(0, 0, 9, 1, 0), W + "Invalid ordinal in Quad8SecondDerivSF."),
    (lambda t: t.quad8.quad8secondderivsf(0, 0, 9, 1, 1), W + "Overflow in Quad8SecondDerivSF.XiXi."),
    (lambda t: t.quad8.quad8secondderivsf(0, 0, 9, 1, 2), W + "Overflow in Quad8SecondDerivSF.XiEta."),
    (lambda t: t.quad8.quad8secondderivsf(0, 0, 9, 2, 1), W + "Overflow in Quad8SecondDerivSF.EtaXi."),
    (lambda t: t.quad8.quad8secondderivsf(0, 0, 9, 2, 2), W + "Overflow in Quad8SecondDerivSF.EtaEta."),
    (lambda t: t.hex8.hex8sf(0, 0, 0, 9), W + "Overflow in Hex8SF."),
    (lambda t: t.hex8.hex8firstderivsf(0, 0, 0, 1, 4), W + "Invalid 1st ordinal in Hex8FirstDerivSF."),
    (lambda t: t.hex8.hex8firstderivsf(0, 0, 0, 9, 1), W + "Overflow in Hex8FirstDerivSF.Xi."),
    (lambda t: t.hex8.hex8firstderivsf(0, 0, 0, 9, 2), W + "Overflow in Hex8FirstDerivSF.Eta."),
    (lambda t: t.hex8.hex8firstderivsf(0, 0, 0, 9, 3), W + "Overflow in Hex8FirstDerivSF.Zeta."),
    (lambda t: t.hex8.hex8secondderivsf(0, 0, 0, 9, 0, 1), W + "Invalid 1st ordinal in Hex8SecondDerivSF"),
    (lambda t: t.hex8.hex8secondderivsf(0, 0, 0, 9, 1, 4), W + "Invalid 2nd ordinal in Hex8SecondDerivSF."),
] + [
    (lambda t, a=a, b=b: t.hex8.hex8secondderivsf(0, 0, 0, 0, a, b),
     W + f"Overflow in Hex8SecondDerivSF.{na}{nb}.")
    for (a, na), (b, nb) in itertools.product(enumerate(("Xi", "Eta", "Zeta"), 1), repeat=2)
]


@pytest.mark.parametrize("call, text", BAD_CALLS, ids=[t for _, t in BAD_CALLS])
def test_bad_node_or_selector_warns_and_returns_zero(call, text, record):
    assert call(_qwelta) == 0.0
    assert record.errstat == -2
    assert message() == text


def test_the_first_warning_wins(record):
    _qwelta.quad4.quad4sf(0, 0, 5)
    assert _qwelta.hex8.hex8sf(0, 0, 0, 9) == 0.0
    assert message() == "Warning: Overflow in Quad4SF."
