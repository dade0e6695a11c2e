import pytest

import _qwelta


@pytest.fixture
def job(tmp_path, record):
    """A job whose card directory is tmp_path, with released records and the
    counters a job start leaves."""
    _qwelta.datahandling.deallocall()
    _qwelta.jobdata.joboutdir = str(tmp_path)
    _qwelta.jobdata.jobfilepath = str(tmp_path / "job")
    _qwelta.sectiondata.nsec = 1
    _qwelta.sectiondata.nplies = 1
    yield tmp_path
    _qwelta.datahandling.deallocall()
