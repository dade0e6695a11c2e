"""The numerical tangent of the nonlinear elastic resin laws 1-3: the derivative of the point's own stress, the
same in any frame."""
import numpy as np
import pytest

import _qwelta as q
from support.frames import rotation, turned_strain, turned_stress
from support.umat_arguments import umat_args

E, NU, XT = 3000.0, 0.35, 80.0


def point(strain):
    """Stress and tangent of one increment from zero to `strain` of a strongly nonlinear set (gamma 50, num 1e-4)."""
    one = [E, NU, 1e-4, XT, 1.0, 50.0, 1.5, 1.0, -0.1]
    props = np.array([*one, 293.15, *one, 353.15, 0.5])
    args = umat_args(np.zeros(6), np.zeros(22), np.zeros(6), strain, props, name="RESIN", kinc=1)
    out = q.toplevel.umat_resin(*args)
    return args[0].copy(), out[1]


def turn(r):
    """The matrices that turn a stress and an engineering strain vector by r."""
    eye = np.eye(6)
    return (np.column_stack([turned_stress(eye[k], r) for k in range(6)]),
            np.column_stack([turned_strain(eye[k], r) for k in range(6)]))


STRAIN = np.array([2e-3, -4e-4, 7e-4, 1.2e-3, -8e-4, 6e-4])


# A strain near zero, where the laws' norms of the strain have their kink, asks most of the differences.
@pytest.mark.parametrize("size", [1.0, 0.01])
@pytest.mark.parametrize("law", [1, 2, 3], indirect=True)
def test_tangent_is_the_derivative_of_the_stress_and_turns_with_the_frame(law, size):
    strain = size * STRAIN
    stress, tangent = point(strain)
    # central differences of the stress with another step (the point's own is 1e-7)
    h = 3e-8
    fd = np.column_stack([(point(strain + h * e)[0] - point(strain - h * e)[0]) / (2 * h) for e in np.eye(6)])
    np.testing.assert_allclose(tangent, fd, rtol=0, atol=1e-7 * np.abs(fd).max())
    # the same strain seen from a turned frame: the turned stress and the turned tangent
    r = rotation([1.0, 2.0, 3.0], 0.7)
    ts, te = turn(r)
    turned_stress_, turned_tangent = point(te @ strain)
    np.testing.assert_allclose(turned_stress_, ts @ stress, rtol=0, atol=1e-12 * np.abs(stress).max())
    np.testing.assert_allclose(turned_tangent, ts @ tangent @ np.linalg.inv(te), rtol=0,
                               atol=1e-8 * np.abs(tangent).max())
    assert q.errorhandling.errstat == 0
