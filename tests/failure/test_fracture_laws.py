"""Mixed-mode equivalent fracture energy and crack-plane status."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message

ERROR = getattr(q, "__qwelta_error")

fr = q.fracture
GC4 = np.array([0.3, 1.1, 0.8, 0.6])


@pytest.mark.parametrize("traction, expected", [
    ([-5.0, 0.0, 0.0], 1.1),               # mode I under compression
    ([5.0, 0.0, 0.0], 0.3),
    ([0.0, 2.0, 0.0], 0.8),
    ([0.0, 0.0, -2.0], 0.6),
    ([3.0, 4.0, 0.0], (9 * 0.3 + 16 * 0.8) / 25),
    ([-3.0, 0.0, 4.0], (9 * 1.1 + 16 * 0.6) / 25),
])
def test_four_fracture_energies(traction, expected):
    assert fr.getequivalentmixedmodeerr(traction, GC4) == pytest.approx(expected, rel=1e-15)
    # only the direction of the traction counts
    assert fr.getequivalentmixedmodeerr(np.multiply(traction, 7.5), GC4) == pytest.approx(expected, rel=1e-15)


@pytest.mark.parametrize("traction, gc, expected", [
    ([1.0, 1.0, 0.0], [0.2, 0.6, 5.0], 0.4),
    ([-1.0, 0.0, 0.0], [0.2, 0.6, 5.0], 0.2),   # no opening/closing split with three energies
    ([1.0, 2.0, 2.0], [0.9, 0.45, 0.18, 77.0, 77.0], (0.9 + 4 * 0.45 + 4 * 0.18) / 9),
])
def test_three_fracture_energies(traction, gc, expected):
    assert fr.getequivalentmixedmodeerr(traction, gc) == pytest.approx(expected, rel=1e-15)


@pytest.mark.parametrize("gc", [[0.2, 0.6], [0.2], []])
def test_too_few_fracture_energies(gc, record):
    assert fr.getequivalentmixedmodeerr([1.0, 1.0, 1.0], np.array(gc, dtype=float)) == 0.0
    assert record.errstat == -2
    assert message() == "Too few fracture energies, called by getequivalentmixedmodeerr."


def test_fracture_energy_count_is_checked():
    with pytest.raises((ValueError, ERROR)):
        fr.getequivalentmixedmodeerr([1.0, 1.0, 1.0], GC4, 5)


X = [1.0, 0.0, 0.0]


@pytest.mark.parametrize("svoigt, nrot, phi, baseid, status", [
    ([0, -1.0, 0, 0, 0, 0], X, 0.0, 2, -1),
    ([0, 1.0, 0, 0, 0, 0], X, 0.0, 2, 1),
    ([0, 0, 0, 3.0, 2.0, 1.0], X, 0.0, 2, 1),        # pure shear: open
    ([0, 0, 0, 0, 0, 0], X, 0.0, 2, 1),              # zero normal traction: open
    ([0, 1.0, -1.0, 0, 0, 0], X, math.pi / 2, 2, -1),  # the turned plane 2 is the old plane 3
    ([0, -1.0, 1.0, 0, 0, 0], X, math.pi / 2, 2, 1),
    ([-2.0, 1.0, 1.0, 0, 0, 0], X, 0.0, 1, -1),
    ([1.0, 1.0, -1.0, 0, 0, 0], [0.0, 0.0, 1.0], 0.3, 3, -1),
    ([0, 0, 0, 0, 0, 1.0], [0.0, 0.0, 1.0], math.pi / 4, 1, 1),      # s12 turned 45 deg: tension
    ([0, 0, 0, 0, 0, 1.0], [0.0, 0.0, 1.0], -math.pi / 4, 1, -1),
])
def test_crack_status(svoigt, nrot, phi, baseid, status, record):
    assert fr.getcrackstatus(np.array(svoigt, dtype=float), nrot, phi, baseid) == status
    assert record.errstat == 0


@pytest.mark.parametrize("baseid", [0, 4, -7])
def test_crack_status_of_an_unknown_plane(baseid, record):
    assert fr.getcrackstatus([0, -1.0, -1.0, 0, 0, 0], X, 0.0, baseid) == 1
    assert record.errstat == -2
