"""The state the explicit points hand back: a copy of the old state with the entries an increment writes, except
in the two points that keep none (vumat_lamina: all 0; vumat_sensor: its mirror of the impactor, the rest 0)."""
import numpy as np
import pytest

import test_explicit_action_plane as bogenfeld
import test_explicit_damage as cartesian
import test_lamina_points as lamina
import test_sensor_materials as sensor

EXTRA = 3          # entries past each point's layout, which no increment writes
OLD = 1.0          # the old state of the lamina and sensor calls: every entry 1
STRAIN = np.array([[1e-4, -2e-5, 3e-5, 1e-5, -5e-6, 2e-5]])


def layout_state(entries):
    """An intact old state of `entries` entries plus EXTRA entries of OLD past them; deletion flag 19 set."""
    state = np.zeros((1, entries + EXTRA))
    state[0, 18] = 1.0
    state[0, entries:] = OLD
    return state


def cartesian_call():
    state = layout_state(82)
    return cartesian.call(cartesian.properties(), STRAIN, stateold=state, nstatev=state.shape[1])[1], state


def bogenfeld_call():
    state = layout_state(47)
    return bogenfeld.call(bogenfeld.properties(), STRAIN, stateold=state, nstatev=state.shape[1])[0][1], state


def lamina_call():
    statenew = lamina.vumat(3, 3, np.asfortranarray(STRAIN.copy()), nstatev=8)[1]
    return statenew, np.full((1, 8), OLD)


def sensor_call():
    statenew = sensor.vumat(3, 3, np.asfortranarray(STRAIN.copy()), nstatev=9)[2]
    return statenew, np.full((1, 9), OLD)


@pytest.mark.parametrize("point, call", [("vumat_cartesian", cartesian_call), ("vumat_bogenfeld", bogenfeld_call)])
def test_the_damage_points_keep_the_entries_an_increment_does_not_write(record, point, call):
    statenew, stateold = call()
    assert record.errstat == 0
    np.testing.assert_array_equal(statenew[0, -EXTRA:], stateold[0, -EXTRA:])
    assert statenew[0, 18] == 1.0                     # the deletion flag, kept by an intact point
    assert not np.array_equal(statenew, stateold)     # and the increment wrote its entries


def test_the_lamina_point_returns_every_state_entry_zero(record):
    statenew, stateold = lamina_call()
    assert record.errstat == 0 and stateold.all()
    np.testing.assert_array_equal(statenew, np.zeros_like(stateold))


def test_the_sensor_point_returns_its_mirror_of_the_impactor_and_zeros(record):
    statenew, stateold = sensor_call()
    assert record.errstat == 0 and stateold.all()
    # Impact step: entries 1-3 the impactor's rows 4-6, entries 4-6 its rows 1-3 (row r of the column holds r).
    np.testing.assert_array_equal(statenew[0], [4.0, 5.0, 6.0, 1.0, 2.0, 3.0, 0.0, 0.0, 0.0])
