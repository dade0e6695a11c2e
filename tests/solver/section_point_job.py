"""A job of many laminate sections whose every ply has constants of its own, driven as an explicit host drives it.

`write_job` writes the four cards, the deck and the printed model data of one shell element (S4R, or a curved
S8R) into a directory: section i has `plies[i]` plies and the constants of key `keys[i]`, ply k of it the
material 100 * key + k, whose strengths, elastic constants and matrix-cracking parameters `strengths`,
`elastic` and `parameters` give. The steps are a structural-response step (which counts the element's three
section points per ply), a fatigue step and an impact step. `Job` starts it and calls `vusdfld_dmg` at a
point: a ply and a section point of the element, in the section a tag of the material name names.

Run as a script, it runs the calls of a JSON description (job directory and points) in this fresh interpreter
and prints what they give, as JSON:

    python section_point_job.py '<json>'
"""
import json
import math
import sys
from pathlib import Path

import numpy as np

import _qwelta as q

COUNT, FATIGUE, IMPACT = 1, 2, 3
SECTION_POINTS = 3
DT = 0.1
STEP_NAMES = ("Count-QWL_STRUCTRESPONSE", "Cycles-QWL_FATIGUE", "Hit-QWL_IMPACT")
ELEMENT_HEADING = "                           E L E M E N T   D E F I N I T I O N S\n"
NODE_HEADING = "                              N O D E   D E F I N I T I O N S\n"


def strengths(key, ply):
    """Xt, Yt, Zt, Xc, Yc, Zc, S12, S13, S23, ILSS of ply `ply` of the section of constants `key`."""
    a = key + 0.01 * ply
    return [1500.0 + 20.0 * a, 40.0 + 0.1 * a, 42.0 + 0.1 * a, 1200.0 + 10.0 * a, 200.0 + 2.0 * a, 190.0 + 2.0 * a,
            68.0 + a, 66.0 + a, 50.0 + a, 80.0 + a]


def elastic(key, ply):
    """E1, E2, E3, nu12, nu13, nu23, G12, G13, G23."""
    a = key + 0.01 * ply
    return [140e3 + 900.0 * a, 9e3 + 30.0 * a, 9.2e3 + 30.0 * a, 0.28 + 0.001 * a, 0.29, 0.4,
            5e3 + 20.0 * a, 4.9e3 + 20.0 * a, 3.4e3 + 10.0 * a]


def parameters(key, ply):
    """Puck's inclination parameters of the ply."""
    a = key + 0.01 * ply
    return [0.3 + 0.001 * a, 0.25, 0.2 + 0.0005 * a, 0.15]


def angles(key, n):
    return [float((15 * (k + key)) % 180 - 90) for k in range(n)]


def thickness(key):
    return 0.1 + 0.003 * key


def section_card(plies, keys):
    out = []
    for s, (n, key) in enumerate(zip(plies, keys), start=1):
        materials = ", ".join(str(100 * key + k) for k in range(1, n + 1))
        out.append(f"++Begin Section, SecID={key}\n+Material\n{materials}\n+Orientation\n"
                   f"{', '.join(map(str, angles(key, n)))}\n+Thickness\n{thickness(key)}\n+Extension\n1, 1\n"
                   f"+Strength\n1500.0\n++End Section\n")
    return "".join(out)


def material_card(plies, keys, failure):
    out = []
    for n, key in zip(plies, keys):
        for k in range(1, n + 1):
            out.append(f"++Begin Material, MatID={100 * key + k}\n+Elastic\n{', '.join(map(repr, elastic(key, k)))}\n"
                       f"+Strength\n{', '.join(map(repr, strengths(key, k)))}\n"
                       f"+Failure\n{', '.join(map(str, failure))}\n"
                       f"+Failure, TYPE=PROPERTIES\n{', '.join(map(repr, parameters(key, k)))}\n++End Material\n")
    return "".join(out)


def model_data(curved):
    """One element: an S4R square of side 2, or an S8R on a cylinder of radius 50 about the x axis."""
    if curved:
        grid = [(0.5 * i, 0.5 * j) for j in range(3) for i in range(3)]
        nodes = [1, 3, 9, 7, 2, 6, 8, 4]
    else:
        grid = [(2.0 * i, 2.0 * j) for j in range(2) for i in range(2)]
        nodes = [1, 2, 4, 3]
    kind = "S8R" if curved else "S4R"
    lines = ["  PREPRINT HEADER\n", ELEMENT_HEADING, "\n    NUMBER  TYPE   PROPERTY   NODES\n\n",
             f"{1:>11d}  {kind:<6s}{1:>6d} " + " ".join(f"{n:>11d}" for n in nodes) + "\n",
             "\n  ELEMENT SETS\n", NODE_HEADING, "\n    NODE  COORDINATES\n\n"]
    for label, (x, y) in enumerate(grid, start=1):
        z = 50.0 - math.sqrt(50.0 ** 2 - y * y) if curved else 0.0
        lines.append(f"{label:>11d}  {x:14.6E}  {y:14.6E}  {z:14.6E}\n")
    lines.append("\n  END OF NODES\n")
    return "".join(lines)


def write_job(where, plies, keys=None, failure=(1, 3, 1, 5, 0), curved=False):
    where = Path(where)
    keys = list(keys or range(1, len(plies) + 1))
    (where / "SectionCard.qwl").write_text(section_card(plies, keys))
    (where / "MaterialCard.qwl").write_text(material_card(plies, keys, failure))
    (where / "DamageCard.qwl").write_text("")
    (where / "StepCard.qwl").write_text(
        "++Begin Step, Step=1\n+Debug, TYPE=ELEMENT\n0\n+Update\n1\n+Cycle\n0, 0, 0, 0, 0, 0, 0, 0, 0, 0\n"
        "0, 1, 1, 1.0, 1e6, 100, 10, 1e9, 10, 1e12\n0, 0, 0, 0, 0, 0, 0, 0, 0, 0\n++End Step\n")
    steps = "".join(f"*Step, name={name}\n*Static\n*End Step\n" for name in STEP_NAMES)
    (where / "job.inp").write_text("*Heading\n sections\n" + steps)
    (where / "job.dat").write_text(model_data(curved))
    return where


class Job:
    """The job of a directory written by write_job, started, its element's section points counted."""

    def __init__(self, where):
        q.errorhandling.rsxerr(1)
        q.jobdata.jobfilepath, q.jobdata.joboutdir = str(Path(where) / "job"), str(where)
        self.control(0, 0)
        self.states = {}
        self.control(1, COUNT)
        self.control(2, COUNT, 1)
        self.point(COUNT, 1, 1, SECTION_POINTS, np.zeros(6))
        self.control(5, COUNT, 1)
        self.kstep = None

    @staticmethod
    def control(k, kstep, kinc=0):
        q.toplevel.vexternaldb_iocontrol(k, np.array([0, 0, kstep, kinc], np.int32), np.array([DT, DT * kinc, DT]))

    def step(self, kstep):
        """The step's start and its first increment's set-up (the section stores of a fatigue or impact step)."""
        self.control(1, kstep)
        self.control(2, kstep, 1)
        self.kstep = kstep

    def point(self, kstep, kinc, ply, kspt, stress, key=1, nfield=7):
        """vusdfld_dmg at ply `ply`, section point kspt of the section of key `key` (its tag in the material
        name), with the ply stress (11, 22, 33, 12, 13, 23); the point keeps its state. The damage block and
        the field variables."""
        old = self.states.get((ply, kspt, key), np.zeros((1, 40)))
        cyclic = np.array(stress, float)[[0, 1, 2, 3, 5, 4]].reshape(1, 6)   # the host's 11, 22, 33, 12, 23, 31
        eye = np.eye(3).reshape(1, 3, 3)
        new, field = q.toplevel.vusdfld_dmg(
            3, 3, np.array([1], np.int32), 1, ply, kspt, kstep, np.array([293.0]), DT * kinc, DT * kinc, DT,
            f"PLY_s@{key}@", np.array([[1.0, 1.0, 0.0]]), eye, eye, np.full((1, 3), 0.3), np.zeros(1), old, cyclic,
            np.zeros((1, 6)), np.zeros((1, nfield)))
        self.states[(ply, kspt, key)] = new
        return new[0], field[0]

    def end(self):
        self.control(6, self.kstep or COUNT, 1)


def curve(job, curvatures, motion):
    """The element curved and moving: its principal curvatures and the first five nodal motions."""
    q.elementdata.elemcurvatures[:, 0] = curvatures
    q.nodaldata.nodesmotion[:5, :, 0] = np.reshape(motion, (5, -1))


def run(description):
    """The points of a description: {"job": dir, "calls": [[kstep, kinc, ply, kspt, stress, key], ...]},
    the element curved and moving first when it gives "curvatures" and "motion"; the points' damage blocks
    and field variables, the error status and the element's transverse stress stores."""
    job = Job(description["job"])
    results = []
    for kstep, kinc, ply, kspt, stress, key in description["calls"]:
        if kstep != job.kstep:
            job.step(kstep)
            if "curvatures" in description:
                curve(job, description["curvatures"], description["motion"])
        block, field = job.point(kstep, kinc, ply, kspt, stress, key)
        results.append([block.tolist(), field.tolist()])
    sd = q.sectiondata
    stores = [sd.tnormalstress[:, 0].tolist(), sd.tshearstress[:, :, 0, 0].T.tolist()]
    out = {"results": results, "errstat": int(q.errorhandling.errstat), "stores": stores}
    job.end()
    return out


if __name__ == "__main__":
    print(json.dumps(run(json.loads(sys.argv[1]))))
