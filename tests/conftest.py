import pytest

import _qwelta


@pytest.fixture
def q():
    return _qwelta


@pytest.fixture
def clean_errors():
    """A clear error record before and after the test."""
    _qwelta.errorhandling.rsxerr(1)
    yield _qwelta.errorhandling
    _qwelta.errorhandling.rsxerr(1)


@pytest.fixture
def record(clean_errors):
    """The error record, clear before and after the test."""
    return clean_errors
