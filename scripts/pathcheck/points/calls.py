"""How a host calls a point, each as one increment (props, stress, statev, stran, dstran, time, dtime, temp,
dtemp, kinc) -> (stress, statev, tangent or None) in Nye order with engineering shears: the UMAT convention, an
explicit point as a block of one (cyclic order, tensorial shear strain increments; in plane stress 11, 22, 33, 12),
the USERMAT list (cyclic order; 4 components 11, 22, 33, 12; plane stress 11, 22, 12), the Peridigm block and the
Hypela face; an implicit point in a given solver step, with the step kinds and the ply records of a job; the records
a point reads cleared after it has run, and the refusal a call recorded.

A call answers what the host reads beside the stress too (a drive.Answer: each output with the value the call
handed the point and the one it answered): the UMAT's sse, spd, scd and pnewdt, the USERMAT's keycut, sedel,
sedpl, epseq, tsstif and epszz, the VUMAT's energies (over a density of DENSITY) and the thickness strain
increment it writes into straininc(:, 3). Every output a point may write is handed a sentinel (GIVEN), not zero
and not the last increment's value, so that one it leaves comes back as that sentinel and one it accumulates as
the sentinel plus the increment's share."""
import contextlib

import numpy as np

import _qwelta as q
from support.umat_arguments import umat_args

from ..drive import Answer, Output

tl = q.toplevel
NYE_TO_CYCLIC = [0, 1, 2, 3, 5, 4]     # cyclic (11, 22, 33, 12, 23, 31) from Nye (11, 22, 33, 12, 13, 23)
PLANE_VUMAT = [0, 1, 3]                # the 11, 22, 12 of a plane-stress explicit point's 11, 22, 33, 12

# the sentinels handed in: each unlike the others and unlike what a point writes (0, 1)
GIVEN = {"sse": 0.1875, "spd": 0.3125, "scd": 0.4375, "pnewdt": 1.5625, "sedel": 0.5625, "sedpl": 0.6875,
         "epseq": 0.8125, "tsstif(1)": 0.9375, "tsstif(2)": 1.0625, "enerinternnew": 1.1875,
         "enerinelasnew": 1.3125}
DENSITY = 2.5                          # the explicit points' density: their energies are per unit mass
UMAT_OUTPUTS = ("sse", "spd", "scd", "pnewdt")
PNEWDT_AT = 23                         # pnewdt among the UMAT face's arguments (support.umat_arguments)


def umat_point(routine, name="PATHCHECK", jstep=True, stress_in_place=False, extra=(), step=1):
    """The call of an implicit (UMAT convention) point: (stress, statev, tangent), and its sse, spd, scd and
    pnewdt; `extra` the arguments of its own after the UMAT list; `step` the host's solver step number (jstep(1))
    of a face that takes jstep."""

    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        args = list(umat_args(stress, statev, stran, dstran, props, time=time, dtime=dtime, temp=temp, dtemp=dtemp,
                              name=name, kinc=kinc, ndi=2 if len(stress) == 3 else 3, jstep=(step, 0, 0, 0)))
        args[2:5] = [GIVEN["sse"], GIVEN["spd"], GIVEN["scd"]]
        args[PNEWDT_AT] = GIVEN["pnewdt"]
        if not jstep:
            del args[-2]
        out = routine(*args, *extra)
        # the stress in place: the answer starts with the state
        stress, (statev, tangent, *rest) = (args[0], out) if stress_in_place else (out[0], out[1:])
        return Answer(stress, statev, tangent,
                      lambda: {k: Output(GIVEN[k], float(v)) for k, v in zip(UMAT_OUTPUTS, rest)})
    return call


@contextlib.contextmanager
def records_cleared():
    """The material records and the error record cleared after the point has run."""
    try:
        yield
    finally:
        q.datahandling.deallocall()
        q.errorhandling.rsxerr(1)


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


def recorded_refusal():
    """The message of a refusal (level -2 or worse) the last call recorded; the record is cleared."""
    e = q.errorhandling
    level = int(e.errstat)
    text = bytes(np.asarray(e.errstring).item()).decode().rstrip()
    e.rsxerr(1)
    return text if level <= -2 else None


# what every explicit call hands in beside the strain: the density and the energies of the increment's start
EXPLICIT_GIVEN = (np.full(1, DENSITY), np.full(1, GIVEN["enerinternnew"]), np.full(1, GIVEN["enerinelasnew"]))
TO_CYCLIC, TO_PLANE = np.array(NYE_TO_CYCLIC), np.array(PLANE_VUMAT)


def vumat_point(routine, lengths, extra=(), stress_at=0, state_at=1, thickness_kept=False):
    """An explicit point as a block of one in 3D (ndir 3, nshr 3); in plane stress (the table's 3 components) as one
    of ndir 3, nshr 1, handed a thickness strain increment of 0, which it writes. Its energies, per unit mass, and
    the thickness strain increment straininc(1, 3) as it comes back. A point of `thickness_kept` keeps that increment
    in its state's last entry too, where the thickness property reads it (the point never sees that entry)."""
    rho, internal, inelastic = EXPLICIT_GIVEN

    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        if thickness_kept:
            statev = statev[:-1]
        if len(stress) == 3:
            order, nshr, de, s = TO_PLANE, 1, np.zeros(4), np.zeros(4)
            de[order], s[order] = dstran, stress
        else:
            order, nshr, de, s = TO_CYCLIC, 3, dstran[TO_CYCLIC], stress[TO_CYCLIC]
        de[3:] /= 2                                     # tensorial shears
        inc, n = np.asfortranarray(de[None, :]), len(de)
        given = inc[0, 2]
        z = np.zeros
        out = routine(3, nshr, 0, time[0], time[1], dtime, "PATHCHECK", z((1, 3)), np.array(lengths, float), props,
                      rho, inc, z((1, nshr)), np.full(1, temp), z((1, n)), z((1, 3 + 2 * nshr)), z((1, 1)),
                      s[None, :], statev[None, :], internal, inelastic, np.full(1, temp + dtemp), z((1, n)),
                      z((1, 3 + 2 * nshr)), z((1, 1)), *extra)
        stressnew = np.asarray(out[stress_at])[0]
        # straininc in place, or answered first by a face that returns it
        after = np.asarray(out[0]) if stress_at else inc
        state = out[state_at][0]
        if thickness_kept:
            state = np.append(state, after[0, 2])

        def outputs():
            made = {"enerinternnew": Output(GIVEN["enerinternnew"], float(out[stress_at + 2][0])),
                    "enerinelasnew": Output(GIVEN["enerinelasnew"], float(out[stress_at + 3][0])),
                    "straininc(3)": Output(float(given), float(after[0, 2]))}
            if nshr == 1:
                made["stressnew(3)"] = Output(None, float(stressnew[2]))
            return made
        return Answer(stressnew[order], state, None, outputs)
    return call


USERMAT_IN_PLACE = ("sedel", "sedpl", "epseq")


def usermat_call(routine, props, stress, statev, stran, dstran, time, dtime, temp, dtemp):
    """One USERMAT call in the table's components: (stress, statev, dsdepl, outputs (a function that makes them),
    epszz), the energies, epseq and tsstif handed in as sentinels and changed in place."""
    n = len(stress)
    p = NYE_TO_CYCLIC if n == 6 else list(range(n))
    ndirect, nshear = {6: (3, 3), 4: (3, 1), 3: (2, 1)}[n]
    s, sv = np.array(stress[p]), np.array(statev, float)
    z = np.zeros
    energies = [np.array(GIVEN[k]) for k in USERMAT_IN_PLACE]
    tsstif = np.array([GIVEN["tsstif(1)"], GIVEN["tsstif(2)"]])
    keycut, dsdepl, epszz = routine(1, 1, 1, 1, 1, 1, 1, ndirect, nshear, time[1], dtime, temp, dtemp, s, sv,
                                    *energies, stran[p], dstran[p], z(n), props, z(3), 0.0, np.eye(3), np.eye(3),
                                    tsstif, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0)

    def outputs():
        made = {k: Output(GIVEN[k], float(v)) for k, v in zip(USERMAT_IN_PLACE, energies)}
        made.update({"tsstif(1)": Output(GIVEN["tsstif(1)"], float(tsstif[0])),
                     "tsstif(2)": Output(GIVEN["tsstif(2)"], float(tsstif[1])),
                     "keycut": Output(None, float(keycut)), "epszz": Output(None, float(epszz))})
        return made
    return s[p], sv, dsdepl[np.ix_(p, p)], outputs, float(epszz)


def usermat_point(routine):
    """The USERMAT list: 6 components in the cyclic order, 4 (11, 22, 33, 12) and plane stress (11, 22, 12)."""
    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        return Answer(*usermat_call(routine, props, stress, statev, stran, dstran, time, dtime, temp, dtemp)[:4])
    return call


def usermat_with_thickness(routine):
    """The USERMAT call (as the table's), the thickness strain `epszz` it answers kept in the state's last entry,
    where the thickness property reads it (the point never sees that entry)."""
    def call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
        s, sv, dsdepl, outputs, epszz = usermat_call(routine, props, stress, statev[:-1], stran, dstran, time, dtime,
                                                     temp, dtemp)
        return Answer(s, np.append(sv, epszz), dsdepl, outputs)
    return call


def epszz(statev):
    return statev[-1]


def upermat_call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
    stressnew, statenew = tl.upermat_lamina(stress[None, :], statev[None, :], dstran[None, :], props, time[0],
                                            time[1], dtime, 1, 3, 3)
    return Answer(stressnew[0], statenew[0], None, {})      # its state is what the host reads beside the stress


def hypela_call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
    o = np.ones
    d, g, s, code = tl.hypela_lamina(
        stran, dstran, np.full(1, temp), np.full(1, dtemp), [1, 1], 1, [1, 1], [1, 1], 3, 3, o((3, 8)), o((3, 8)),
        o((3, 8)), o((2, 3)), o((2, 3)), o(2), o((2, 3)), o((2, 3)), o((2, 3)), o(2), o((2, 3)), 3, 3, 7, [1, 1],
        0, 0, 6, [1], [1.0], "x", 1)
    return Answer(s, statev, d, lambda: {"g": Output(None, float(np.max(np.abs(g)))),
                                         "error_code": Output(None, float(code))})
