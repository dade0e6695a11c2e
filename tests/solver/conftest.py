"""Fixtures shared by the material-point tests."""
import numpy as np
import pytest

import _qwelta as q


@pytest.fixture
def law(record, request):
    """The resin law `request.param` for the whole job, with a regularisation and an empty cycle column."""
    q.materialdata.modelid = request.param
    q.materialdata.regularization = np.array([0.2, 0.0])
    q.shokriehdata.cycleprops = np.zeros((10, 1), order="F")
    yield request.param
    q.materialdata.modelid = 0
    q.materialdata.regularization = None
    q.shokriehdata.cycleprops = None
