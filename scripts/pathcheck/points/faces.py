"""How a host drives the faces that the table's common calls (calls.py) leave alone: an explicit point in plane
stress, and an implicit one in a step of a given solver step number, with the step kinds and the ply records of a
job in the records."""
import contextlib

import numpy as np

import _qwelta as q
from support.umat_arguments import umat_args

from .calls import records_cleared


def vumat_plane_stress(routine, lengths, extra=(), stress_at=0, state_at=1, strain_at=None,
                       zero_thickness_stress=True):
    """A point of an explicit block in plane stress (ndir 3, nshr 1: 11, 22, 33, 12 in the explicit order), driven
    in the table's plane-stress components (11, 22, 12): the host hands a thickness strain increment of 0, which the
    point overwrites with its own (straininc(:, 3), in place, or answered at `strain_at`); that increment is kept in
    the state's last entry, where the thickness property reads it (the point never sees that entry). A point of
    zero_thickness_stress answers no sigma33: a call whose sigma33 is not 0 raises."""
    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        de = np.asfortranarray([[dstran[0], dstran[1], 0.0, dstran[2] / 2]])
        old = np.array([[stress[0], stress[1], 0.0, stress[2]]])
        z = np.zeros
        out = routine(3, 1, 0, time[0], time[1], dtime, "PATHCHECK", z((1, 3)), np.array(lengths, float), props,
                      np.ones(1), de, z((1, 1)), np.full(1, temp), z((1, 4)), z((1, 5)), z((1, 1)), old,
                      np.asarray(statev[:-1], float)[None, :], z(1), z(1), np.full(1, temp + dtemp), z((1, 4)),
                      z((1, 5)), z((1, 1)), *extra)
        s = np.asarray(out[stress_at])[0]
        if zero_thickness_stress and s[2] != 0.0:
            raise ValueError(f"a plane-stress point answered sigma33 = {s[2]:.6g}")
        thickness = (de if strain_at is None else np.asarray(out[strain_at]))[0][2]
        return s[[0, 1, 3]], np.append(np.asarray(out[state_at])[0], thickness), None
    return call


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
