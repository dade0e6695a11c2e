"""How a host drives the faces that the table's common calls (calls.py) leave alone: an implicit point in a step of
a given solver step number, with the step kinds and the ply records of a job in the records."""
import contextlib

import numpy as np

import _qwelta as q
from support.umat_arguments import umat_args

from .calls import records_cleared


def umat_in_step(routine, step):
    """The call of an implicit (UMAT convention) point in the host's solver step number `step` (jstep(1))."""
    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        args = umat_args(stress, statev, stran, dstran, props, time=time, dtime=dtime, temp=temp, dtemp=dtemp,
                         name="PATHCHECK", kinc=kinc, ndi=2 if len(stress) == 3 else 3, jstep=(step, 0, 0, 0))
        out = routine(*args)
        return out[0], out[1], out[2]
    return call


def job_records(steps, plies):
    """A maker of the records a job leaves (in the stress unit s): the step kinds of its solver steps
    (jobdata.stepid) and the ply records (materialdata.peprops) `plies(s)`; cleared after the point has run."""
    @contextlib.contextmanager
    def records(s):
        q.jobdata.stepid = np.array(steps, np.int32)
        q.materialdata.peprops = np.asfortranarray(plies(s))
        with records_cleared():
            yield
    return records
