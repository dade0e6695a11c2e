"""Everything a job's shared records expose, and calls whose answers hang on the records.

`records()` reads every variable of every shared-record namespace, as the namespaces list them, into plain
values that compare exactly (reals as their hexadecimal text, so that NaN equals NaN and -0.0 differs from
0.0). `probe()` makes calls whose answers the material record decides. Run as a script, the job whose path
and card directory are given runs in this fresh interpreter, and the script prints, as JSON, the records
before its start, after its start and after its end, and the probe's answers while it runs:

    python job_records.py <jobfilepath> <joboutdir>
"""
import json
import re
import sys

import numpy as np

import _qwelta as q
from support.umat_arguments import umat_args

NAMESPACES = ("jobdata", "debugdata", "materialdata", "sectiondata", "nodaldata", "elementdata", "impactdata",
              "loaddata", "damagedata", "bukdata", "shokriehdata", "errorhandling")
# The resin law 1 (E, nu, -, Xt, -, -, Xc/Xt, Woehler a and exponent) at two temperatures, and the degradation.
RESIN_LAW1 = np.array([3000.0, 0.35, 0.0, 80.0, 1.0, 0.0, 1.5, 1.0, -0.1, 293.15,
                       3000.0, 0.35, 0.0, 80.0, 1.0, 0.0, 1.5, 1.0, -0.1, 353.15, 0.5])


def variables(namespace):
    """The names of the variables of a namespace, in its order."""
    return re.findall(r"(?m)^(\w+) : '", getattr(q, namespace).__doc__)


def plain(value):
    if value is None:
        return None                                        # an unallocated array
    value = np.asarray(value)
    if value.dtype.kind == "S":
        return value.item().decode("latin-1")
    flat = value.ravel(order="F")
    items = [float(v).hex() for v in flat] if value.dtype.kind == "f" else [int(v) for v in flat]
    return {"dtype": value.dtype.str, "shape": list(value.shape), "values": items}


def records():
    return {f"{ns}.{name}": plain(getattr(getattr(q, ns), name)) for ns in NAMESPACES for name in variables(ns)}


def error_record():
    err = q.errorhandling
    found = [int(err.errstat), err.errstring.item().decode("latin-1").rstrip()]
    err.rsxerr(1)
    return found


def probe():
    """umat_resin with the properties of law 1 pulled to a strain of 0.02, and the fatigue life of a cycle from
    0.1 to 0.5 of the strength: the law of materialdata.modelid and the stress ratio of materialdata.r_crit."""
    q.errorhandling.rsxerr(1)
    stran, dstran = np.zeros(6), np.array([0.02, 0.0, 0.0, 0.0, 0.0, 0.0])
    args = umat_args(np.zeros(6), np.zeros(22), stran, dstran, RESIN_LAW1, name="RESIN")
    statev, tangent, *_ = q.toplevel.umat_resin(*args)
    answers = {"umat_resin": {"stress": plain(args[0]), "statev": plain(statev), "tangent": plain(tangent),
                              "error": error_record()}}
    nf, life = np.zeros(()), np.zeros(())
    q.fatigue.getfatiguelife(0.1, 0.5, 1.0, -0.1, 0.0, 1.0, nf, life, 1)
    answers["getfatiguelife"] = {"nf": plain(nf), "life": plain(life), "error": error_record()}
    return answers


def control(lop):
    q.toplevel.uexternaldb_iocontrol(lop, 0, np.zeros(2), 0.0, 1, 1)


def run(jobfilepath, joboutdir):
    """The records before the start, after it and after the end of the job, and the probe while it runs."""
    q.jobdata.jobfilepath, q.jobdata.joboutdir = str(jobfilepath), str(joboutdir)
    seen = {"before": records()}
    control(0)
    seen["start"] = error_record()
    seen["started"] = records()
    seen["probe"] = probe()
    control(3)
    seen["ended"] = records()
    return seen


if __name__ == "__main__":
    print(json.dumps(run(sys.argv[1], sys.argv[2])))
