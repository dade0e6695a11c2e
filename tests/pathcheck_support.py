"""What the path check's own tests share: the table's rows by name, a fault planted around a row's call, and a
row examined with the library's traces and error record kept out of the way."""
import dataclasses

import numpy as np
import pytest

import _qwelta as q
from pathcheck.examination import examine
from pathcheck.properties import PROPERTIES
from pathcheck.report import native_output_silenced


@pytest.fixture(scope="module")
def table():
    from pathcheck.points import POINTS
    return {p.name: p for p in POINTS}


def planted(row, name, before=None, after=None):
    """The row with a fault around its call: before(args) -> the arguments the point receives, after(args, out) ->
    what the host receives."""
    call = row.call

    def faulty(*args):
        args = before(list(args)) if before else args
        out = call(*args)
        return after(args, out) if after else out
    return dataclasses.replace(row, call=faulty, name=f"{row.name}, {name}")


def examined(row, properties=PROPERTIES):
    """The row's outcome of each property, its traces silenced and the error record left clear."""
    with native_output_silenced():
        try:
            return examine(row, properties)
        finally:
            q.errorhandling.rsxerr(1)


def failed(out):
    return {k for k, (status, _) in out.items() if status == "failed"}


def read_in_place_of(pairs):
    """A fault planted before the call: the point reads the property at `read` where the one at `meant` belongs,
    for each (meant, read) of `pairs`."""
    pairs = list(pairs)

    def before(args):
        props = np.array(args[0], float)
        for meant, read in pairs:
            props[meant] = props[read]
        return [props, *args[1:]]
    return before
