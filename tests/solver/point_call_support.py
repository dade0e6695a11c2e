"""Calling the small implicit material points (umat_krause, umat_fiber, umat_hyper, umat_porosity) in tests."""
import numpy as np
import pytest

import _qwelta
from support.elastic import orthotropic_stiffness

tl = _qwelta.toplevel
HUGE = 1.7976931348623157e308
ORTHO = np.array([140e3, 10e3, 9e3, 0.3, 0.28, 0.45, 5e3, 4.5e3, 3.5e3])  # E1 E2 E3 nu12 nu13 nu23 G12 G13 G23


def nye_stiffness(p):
    """The 6 x 6 orthotropic stiffness in Nye order by inverting the compliance."""
    e1, e2, e3, n12, n13, n23, g12, g13, g23 = p
    return orthotropic_stiffness(e1, e2, e3, n12, n13, n23, g12, g13, g23)


def umat(routine, stress, statev, stran, dstran, props, ndi=3, nshr=3, temp=293.0, dtemp=0.0, kinc=1,
         materl="FIBRE"):
    common = (stress, statev, 0.0, 0.0, 0.0, 0.0, np.zeros(len(stress)), np.zeros(len(stress)), 0.0, stran, dstran,
              np.zeros(2), 1.0, temp, dtemp, np.zeros(1), np.zeros(1), materl, ndi, nshr, props, np.zeros(3),
              np.eye(3), 1.0, 1.0, np.eye(3), np.eye(3), 1, 1, 1, 1)
    if routine is tl.umat_porosity:
        return routine(*common, kinc)
    return routine(*common, np.array([1, 0, 0, 0], dtype=np.int32), kinc)


@pytest.fixture
def rec(record):
    yield record
    _qwelta.datahandling.deallocall()
