"""The path check's resin rows tell apart what the resin's laws read apart. A fault of each kind, planted around a
row's call, fails the row by the property named for it."""
import numpy as np
import pytest

from pathcheck.paths import COMPONENTS
from pathcheck_support import examined, planted, table  # noqa: F401


# ---- where laws 1-3 have no derivative ---------------------------------------------------------------------
def shear_columns_off_without_volume_change(args, out):
    """The tangent's shear columns 0.1 % off at a strain without volume change (not zero)."""
    stress, statev, tangent = out
    strain = args[3] + args[4]
    n = len(strain)
    direct = [k for k, c in enumerate(COMPONENTS[n]) if c < 3]
    if strain.any() and abs(strain[direct].sum()) <= 1e-12 * np.max(np.abs(strain)):
        tangent = np.array(tangent, float)
        tangent[:, [k for k in range(n) if k not in direct]] *= 1.001
    return stress, statev, tangent


@pytest.mark.parametrize("name", ["umat_resin law 1", "umat_resin law 3", "usermat_resin law 2, 3 components",
                                  "umat_resin law 2, failed by the criterion of Ha"])
def test_a_shear_tangent_off_on_a_strain_without_volume_change_fails(table, name):
    """Only the normal columns cross the kink of |tr eps| there: the shear ones are compared with central
    differences."""
    row = table[name]
    status, text = examined(row, ("tangent",))["tangent"]
    assert status == "passed", text
    assert "in part" in text
    status, text = examined(planted(row, "shear columns off", after=shear_columns_off_without_volume_change),
                            ("tangent",))["tangent"]
    assert status == "failed", text
