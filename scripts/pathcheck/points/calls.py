"""How a host calls a point, each as one increment (props, stress, statev, stran, dstran, time, dtime, temp,
dtemp, kinc) -> (stress, statev, tangent or None) in Nye order with engineering shears: the UMAT convention, an
explicit point as a block of one (cyclic order, tensorial shear strain increments), the USERMAT list (cyclic
order; 4 components 11, 22, 33, 12; plane stress 11, 22, 12), the Peridigm block and the Hypela face; the records
a point reads cleared after it has run, and the refusal a call recorded."""
import contextlib

import numpy as np

import _qwelta as q
from support.umat_arguments import umat_args

tl = q.toplevel
NYE_TO_CYCLIC = [0, 1, 2, 3, 5, 4]     # cyclic (11, 22, 33, 12, 23, 31) from Nye (11, 22, 33, 12, 13, 23)


def umat_point(routine, name="PATHCHECK", jstep=True, stress_in_place=False):
    """The call of an implicit (UMAT convention) point: (stress, statev, tangent)."""

    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        args = list(umat_args(stress, statev, stran, dstran, props, time=time, dtime=dtime, temp=temp, dtemp=dtemp,
                              name=name, kinc=kinc, ndi=2 if len(stress) == 3 else 3))
        if not jstep:
            del args[-2]
        out = routine(*args)
        if stress_in_place:
            return args[0], out[0], out[1]
        return out[0], out[1], out[2]
    return call


@contextlib.contextmanager
def records_cleared():
    """The material records and the error record cleared after the point has run."""
    try:
        yield
    finally:
        q.datahandling.deallocall()
        q.errorhandling.rsxerr(1)


def recorded_refusal():
    """The message of a refusal (level -2 or worse) the last call recorded; the record is cleared."""
    e = q.errorhandling
    level = int(e.errstat)
    text = bytes(np.asarray(e.errstring).item()).decode().rstrip()
    e.rsxerr(1)
    return text if level <= -2 else None


def vumat_point(routine, lengths, extra=(), stress_at=0, state_at=1):
    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        de = dstran[NYE_TO_CYCLIC].copy()
        de[3:] /= 2
        z = np.zeros
        out = routine(3, 3, 0, time[0], time[1], dtime, "PATHCHECK", z((1, 3)), np.array(lengths, float), props,
                      np.ones(1), np.asfortranarray(de[None, :]), z((1, 3)), np.full(1, temp), z((1, 6)), z((1, 9)),
                      z((1, 1)), stress[NYE_TO_CYCLIC][None, :], statev[None, :], z(1), z(1),
                      np.full(1, temp + dtemp), z((1, 6)), z((1, 9)), z((1, 1)), *extra)
        return out[stress_at][0][NYE_TO_CYCLIC], out[state_at][0], None
    return call


def usermat_point(routine):
    """The USERMAT list: 6 components in the cyclic order, 4 (11, 22, 33, 12) and plane stress (11, 22, 12)."""
    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        n = len(stress)
        p = NYE_TO_CYCLIC if n == 6 else list(range(n))
        ndirect, nshear = {6: (3, 3), 4: (3, 1), 3: (2, 1)}[n]
        s, sv = np.array(stress[p]), np.array(statev, float)
        z = np.zeros
        _, dsdepl, _ = routine(1, 1, 1, 1, 1, 1, 1, ndirect, nshear, time[1], dtime, temp, dtemp, s, sv, z(()),
                               z(()), z(()), stran[p], dstran[p], z(n), props, z(3), 0.0, np.eye(3), np.eye(3), z(2),
                               0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0)
        return s[p], sv, dsdepl[np.ix_(p, p)]
    return call


def usermat_with_thickness(routine):
    """The USERMAT call (as the table's), the thickness strain `epszz` it answers kept in the state's last entry,
    where the thickness property reads it (the point never sees that entry)."""
    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        n = len(stress)
        p = NYE_TO_CYCLIC if n == 6 else list(range(n))
        ndirect, nshear = {6: (3, 3), 4: (3, 1), 3: (2, 1)}[n]
        s, sv = np.array(stress[p]), np.array(statev[:-1], float)
        z = np.zeros
        _, dsdepl, epszz = routine(1, 1, 1, 1, 1, 1, 1, ndirect, nshear, time[1], dtime, temp, dtemp, s, sv, z(()),
                                   z(()), z(()), stran[p], dstran[p], z(n), props, z(3), 0.0, np.eye(3), np.eye(3),
                                   z(2), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0)
        return s[p], np.append(sv, epszz), dsdepl[np.ix_(p, p)]
    return call


def epszz(statev):
    return statev[-1]


def upermat_call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
    stressnew, statenew = tl.upermat_lamina(stress[None, :], statev[None, :], dstran[None, :], props, time[0],
                                            time[1], dtime, 1, 3, 3)
    return stressnew[0], statenew[0], None


def hypela_call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
    o = np.ones
    d, g, s, code = tl.hypela_lamina(
        stran, dstran, np.full(1, temp), np.full(1, dtemp), [1, 1], 1, [1, 1], [1, 1], 3, 3, o((3, 8)), o((3, 8)),
        o((3, 8)), o((2, 3)), o((2, 3)), o(2), o((2, 3)), o((2, 3)), o((2, 3)), o(2), o((2, 3)), 3, 3, 7, [1, 1],
        0, 0, 6, [1], [1.0], "x", 1)
    return s, statev, d
