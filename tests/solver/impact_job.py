"""One implicit impact job driven from its start to its end as a host would.

A rigid impactor drops on a target that answers a force F with the
displacement response(dt) * F. The job runs an initialisation step, a
structural-response step that records the target's answer through the
impact element, and an impact step. Run it as a script to get the results
of one job alone in a fresh interpreter:

    python impact_job.py <directory> <compliance> <nsvars> <step words ...>
"""
import json
import sys
from pathlib import Path

import numpy as np

import _qwelta as q

top = q.toplevel
KINDS = {"QWL_INITIALIZATION": 0, "QWL_STRUCTRESPONSE": 2, "QWL_IMPACT": 3}
PARAMS = np.array([0.0, 0.25, 0.5])          # Newmark without force weighting
DYNAMIC = np.array([11, 1, 1, 0, 0], dtype=np.int32)
#             E1,    nu1, E2,   nu2, energy, mass, R1,    R2,    curvatures, t0, acr, exponent
PROPS = np.array([210e9, 0.3, 10e9, 0.3, 0.5, 1.0, 0.008, 0.004, 0.0, 0.0, 0.0, 1e6, 1.0])
JPROPS = np.array([1, 0, 0], dtype=np.int32)  # Hertz force from the cubic


def response(compliance, dt):
    """Displacement of the target under a unit force applied over an increment dt."""
    return compliance * (1.0 + 100.0 * dt)


def deck(step_words):
    lines = ["*Heading", "*Instance, name=QWL_SENSORELEMENT-1, part=Ball", "0, 0, 0", "*End Instance"]
    for k, word in enumerate(step_words, start=1):
        lines += [f"*Step, name=Step{k}_{word}", "*End Step"]
    return "\n".join(lines) + "\n"


def drop(directory, dt, duration, compliance=0.0, held=None, nudge=0.0):
    """The impactor dropped on the target in a job of an initialisation and an impact step, the impact
    step `duration` long in increments dt; the histories per increment as numpy arrays."""
    results = run(directory, compliance, 20, ["QWL_INITIALIZATION", "QWL_IMPACT"], dt=dt,
                  increments=int(round(duration / dt)), held=held, nudge=nudge)
    return {key: np.array(value) if isinstance(value, list) else value for key, value in results.items()}


def control(lop, dtime=0.0, kstep=1, kinc=1):
    top.uexternaldb_iocontrol(lop, 0, [0.0, 0.0], dtime, kstep, kinc)


class Element:
    def __init__(self, nsvars):
        self.svars = np.zeros(nsvars)
        self.energy = np.zeros(8)
        self.coords = np.array([[0.0, 0.0], [0.0, 0.0], [0.0, 1.0]])

    def call(self, kstep, kinc, dtime, elong=0.0, delong=0.0, time=0.0):
        """One call with the impactor's column of the shared record; the record gets the new column."""
        u, du = np.zeros(6), np.zeros((6, 1))
        u[5], du[5, 0] = elong, delong
        cprops = q.impactdata.cprops[:, 0].copy()
        out = top.uel_impact(self.svars, self.energy, 1, PROPS, self.coords, u, du, np.zeros(6), np.zeros(6), 1,
                             np.array([time, time]), dtime, kstep, kinc, 1, PARAMS, 0,
                             np.zeros((1, 1), dtype=np.int32), np.zeros((1, 1)), np.zeros((2, 1, 2)), DYNAMIC,
                             np.zeros((1, 1)), 1.0, JPROPS, 0.0, cprops)
        _, _, self.svars, self.energy, pnewdt, cprops = out
        q.impactdata.cprops[:, 0] = cprops
        return float(pnewdt)


def structural_response(el, kstep, compliance, results):
    """One increment whose attempts are cut back while the element records the target's answer."""
    dt = 1e-3
    start = el.svars.copy()
    for _ in range(50):
        force = q.impactdata.cprops[0, 0]
        el.call(kstep, 1, dt, elong=response(compliance, dt) * force)        # the unit force is applied
        force = q.impactdata.cprops[0, 0]
        pnewdt = el.call(kstep, 1, dt, elong=response(compliance, dt) * force)   # the target answers
        if pnewdt >= 1.0:
            break
        el.svars = start.copy()               # an abandoned attempt keeps no element state
        dt *= pnewdt
    control(2, dt, kstep, 1)
    csvars = q.impactdata.csvars
    results["recorded"] = None if csvars is None else csvars[:, 0].tolist()


def impact(el, kstep, compliance, results, increments=12, dt=2e-5, held=None, nudge=0.0):
    """Increments of an impact step: increment start, one call of the element, increment end. The target
    answers the last increment's force F with the displacement compliance * F (compliance 0: a fixed
    target, u = du = 0 in every increment); in increment `held` it stays where it was, or moves by
    `nudge`."""
    previous = 0.0
    for n in range(1, increments + 1):
        control(1, dt, kstep, n)
        if n == held:
            elong, delong = previous + nudge, nudge
        else:
            elong = compliance * q.impactdata.cprops[10, 0]     # the target under the last increment's force
            delong = elong - previous
        el.call(kstep, n, dt, elong=elong, delong=delong, time=(n - 1) * dt)
        previous = elong
        results["force"].append(float(q.impactdata.cprops[0, 0]))
        results["depth"].append(float(q.impactdata.cprops[2, 0]))
        control(2, dt, kstep, n)
        results["displacement"].append(float(q.impactdata.cprops[3, 0]))
        results["velocity"].append(float(q.impactdata.cprops[4, 0]))


def run(directory, compliance, nsvars, step_words, **impact_step):
    """The job's results; `impact_step` goes to each impact step (see impact)."""
    directory = Path(directory)
    directory.mkdir(parents=True, exist_ok=True)
    (directory / "job.inp").write_text(deck(step_words))
    q.jobdata.jobfilepath = str(directory / "job")
    q.jobdata.joboutdir = str(directory)
    control(0)
    el = Element(nsvars)
    results = {"force": [], "depth": [], "displacement": [], "velocity": []}
    for kstep, word in enumerate(step_words, start=1):
        kind = KINDS[word]
        if kind == 0:
            el.call(kstep, 1, 1e-5)
            control(2, 1e-5, kstep, 1)
        elif kind == 2:
            structural_response(el, kstep, compliance, results)
        else:
            impact(el, kstep, compliance, results, **impact_step)
    results["svars"] = el.svars.tolist()
    results["errstat"] = int(q.errorhandling.errstat)
    control(3)
    return results


if __name__ == "__main__":
    print(json.dumps(run(sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), sys.argv[4:])))
