"""What the path check's own tests share: the table's rows by name, a fault planted around a row's call, and a
row examined with the library's traces and error record kept out of the way."""
import dataclasses
import pathlib
import sys

import pytest

import _qwelta as q

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "scripts"))
import pathcheck_core as core  # noqa: E402


@pytest.fixture(scope="module")
def table():
    import pathcheck_points
    return {p.name: p for p in pathcheck_points.POINTS}


def planted(row, name, before=None, after=None):
    """The row with a fault around its call: before(args) -> the arguments the point receives, after(args, out) ->
    what the host receives."""
    call = row.call

    def faulty(*args):
        args = before(list(args)) if before else args
        out = call(*args)
        return after(args, out) if after else out
    return dataclasses.replace(row, call=faulty, name=f"{row.name}, {name}")


def examined(row, properties=core.PROPERTIES):
    """The row's outcome of each property, its traces silenced and the error record left clear."""
    with core.native_output_silenced():
        try:
            return core.examine(row, properties)
        finally:
            q.errorhandling.rsxerr(1)


def failed(out):
    return {k for k, (status, _) in out.items() if status == "failed"}
