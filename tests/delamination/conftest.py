"""Every delamination test starts and ends with a clean error record."""
import pytest

import _qwelta


@pytest.fixture(autouse=True)
def clean_error_record():
    _qwelta.errorhandling.rsxerr(1)
    yield
    _qwelta.errorhandling.rsxerr(1)
