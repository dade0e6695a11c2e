"""Yield stress and hardening modulus from a tabulated hardening curve."""
import numpy as np
import pytest

import _qwelta
from mechanics_support import recorded

la = _qwelta.lamina

# yield stress over plastic strain: slopes 2000, 1000, 500
TABLE = np.array([[100.0, 0.0], [120.0, 0.01], [130.0, 0.02], [135.0, 0.03]])


@pytest.mark.parametrize("strain, yield_, gradient", [
    (0.005, 110.0, (2000 + 1500) / 2),  # between the one-sided and the central slope
    (0.015, 125.0, (1500 + 750) / 2),
    (0.0, 100.0, 2000.0),
    (-0.01, 80.0, 2500.0),             # extrapolated from the first interval
    (0.03, 135.0, 0.0),                # the last strain: ideal plasticity
    (0.5, 135.0, 0.0),
])
def test_hardening_from_table(strain, yield_, gradient):
    y, g = la.gethardeningfromtable(strain, TABLE)
    assert y == pytest.approx(yield_, rel=1e-12)
    assert g == pytest.approx(gradient, rel=1e-12)


def test_empty_table():
    y, g = la.gethardeningfromtable(0.1, np.zeros((0, 2)))
    assert (y, g) == (-np.finfo(float).max, 0.0)


@pytest.mark.parametrize("table, strain, expected", [
    (np.array([[100.0, 0.01]]), 0.0, (0.0, 0.0)),              # one row below its strain
    (np.array([[100.0, 0.0], [110.0, 0.02], [120.0, 0.01]]), 0.005, (0.0, 0.0)),  # strains not increasing
    (np.array([[100.0, 0.0], [110.0, 0.0], [120.0, 0.01]]), 0.005, (0.0, 0.0)),
])
def test_unusable_tables_are_recorded_not_fatal(table, strain, expected):
    assert la.gethardeningfromtable(strain, table) == expected
    assert recorded() == (-2, "Unsupported hardening table in GetHardeningFromTable")


def test_one_row_table_beyond_its_strain_is_ideal_plasticity():
    assert la.gethardeningfromtable(0.5, np.array([[100.0, 0.01]])) == (100.0, 0.0)
    assert recorded()[0] == 0
