"""Impact jobs started from a copy of the example deck with an impactor: an impact step whose impactor no
set-up call gave its mass, and a job restarted mid-contact."""
import pathlib
import shutil

import numpy as np
import pytest

import _qwelta as q
import impact_job
from error_support import message

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "solver_job"
SETUP, DROP = 1, 2                         # solver steps of kinds 0 and 3
DT = 1e-7
#             E1,    nu1, E2,   nu2, energy, mass, R1,    R2,    curvatures, t0, acr
PROPS = np.array([210e9, 0.3, 10e9, 0.3, 0.5, 1.0, 0.008, 0.004, 0.0, 0.0, 0.0, 0.0])   # 1 kg at 1 m/s


@pytest.fixture
def drop_job(record, tmp_path):
    """The example job with one impactor and its steps renamed a set-up step and an impact step."""
    job = tmp_path / "job"
    shutil.copytree(EXAMPLE, job)
    deck = (job / "plate.inp").read_text()
    deck = deck.replace("Setup-QWL_INITIALIZATION", "Setup_QWL_INITIALIZATION")
    deck = deck.replace("Tension-QWL_STRUCTRESPONSE", "Drop_QWL_IMPACT")
    deck = deck.replace("*Material,", "*Instance, name=QWL_SENSORELEMENT-1, part=Ball\n 0.0, 0.0, 0.0\n"
                                      "*End Instance\n*Material,", 1)
    (job / "plate.inp").write_text(deck)
    impact_job.control(3)
    q.jobdata.jobfilepath, q.jobdata.joboutdir = str(job / "plate"), str(job)
    impact_job.control(0)
    assert record.errstat == 0 and q.jobdata.stepid.tolist() == [0, 3] and int(q.loaddata.nimp) == 1
    yield record
    impact_job.control(3)


class Explicit:
    """A block of one vuel_impact on a fixed target, the impactor's column of the shared record."""
    name = "VUEL_Impact"
    coords = np.array([[[0.0, 0.0, 0.0], [0.0, 0.0, 1.0]]])

    def call(self, kstep, kinc, request=2):
        z = np.zeros((1, 6))
        out = q.toplevel.vuel_impact(18, PROPS, np.array([1, 0, 0], np.int32), self.coords, z, z, z, z, 1,
                                     np.array([1], np.int32), np.full(2, kinc * DT), 0.0, DT, DT, kstep, kinc,
                                     np.array([17, 0, request], np.int32), np.ones(1), np.zeros((1, 2, 1, 2)),
                                     0, np.zeros(1), q.impactdata.cprops[:, 0], overwrite_cprops=1)
        return dict(zip(("rhs", "amass", "dtimestable", "svars", "energy", "cprops"), out))

    def setup(self):
        self.call(SETUP, 1)
        impact_job.control(2, DT, SETUP, 1)

    def increment(self, n):
        impact_job.control(7, DT, DROP, n)
        self.call(DROP, n)
        impact_job.control(2, DT, DROP, n)

    def saved(self):
        return {}

    def restore(self, saved):
        pass


class Implicit:
    """One uel_impact on a fixed target (Newmark's average acceleration); its state is the host's."""
    name = "UEL_Impact"

    def __init__(self):
        self.el = impact_job.Element(20)

    def call(self, kstep, kinc):
        svars, energy = self.el.svars.copy(), self.el.energy.copy()
        u, du = np.zeros(6), np.zeros((6, 1))
        out = q.toplevel.uel_impact(svars, energy, 1, impact_job.PROPS, self.el.coords, u, du, np.zeros(6),
                                    np.zeros(6), 1, np.full(2, kinc * DT), DT, kstep, kinc, 1, impact_job.PARAMS,
                                    0, np.zeros((1, 1), np.int32), np.zeros((1, 1)), np.zeros((2, 1, 2)),
                                    impact_job.DYNAMIC, np.zeros((1, 1)), 1.0, impact_job.JPROPS, 0.0,
                                    q.impactdata.cprops[:, 0], overwrite_cprops=1)
        return dict(zip(("rhs", "amatrx", "svars", "energy", "pnewdt", "cprops"), out), svars_in=svars)

    def setup(self):
        self.el.call(SETUP, 1, DT)
        impact_job.control(2, DT, SETUP, 1)

    def increment(self, n):
        impact_job.control(1, DT, DROP, n)
        self.el.call(DROP, n, DT, time=(n - 1) * DT)
        impact_job.control(2, DT, DROP, n)

    def saved(self):
        csvars = q.impactdata.csvars
        return {"svars": self.el.svars.copy(), "csvars": None if csvars is None else csvars.copy()}

    def restore(self, saved):
        self.el.svars = saved["svars"].copy()
        q.impactdata.csvars = saved["csvars"]


@pytest.mark.parametrize("element", [Explicit, Implicit], ids=["vuel_impact", "uel_impact"])
def test_an_impact_step_whose_impactor_has_no_mass_is_refused(drop_job, element):
    """No set-up call gave the impactor its mass (a misnamed set-up step, a restart): the impact step is
    refused, the outputs zero and the impactor's column as it came; the set-up step itself is taken."""
    el = element()
    column = q.impactdata.cprops[:, 0].copy()
    assert column[6] == 0.0
    out = el.call(DROP, 1)
    assert drop_job.errstat == -2 and message() == f"Impactor mass cprops(7) not positive in {el.name}."
    assert q.errorhandling.errintv[0] == 7 and q.errorhandling.errrealv[0] == 0.0
    for name in ("rhs", "amass", "amatrx", "dtimestable"):
        if name in out:
            assert not np.any(out[name]), name
    if "svars_in" in out:
        np.testing.assert_array_equal(out["svars"], out["svars_in"])
    np.testing.assert_array_equal(out["cprops"], column)
    np.testing.assert_array_equal(q.impactdata.cprops[:, 0], column)
    drop_job.rsxerr(1)
    el.setup()                                     # the set-up step gives the mass
    assert drop_job.errstat == 0 and q.impactdata.cprops[6, 0] == 1.0
    el.increment(1)
    assert drop_job.errstat == 0
    assert q.impactdata.cprops[3, 0] > 0.0         # the impactor moves


def test_the_explicit_element_answers_its_mass_request_in_an_impact_step_without_mass(drop_job):
    """The block's masses read nothing of the impactor's column."""
    out = Explicit().call(DROP, 1, request=1)
    assert drop_job.errstat == 0 and out["amass"].any()


def history(el, first, last):
    forces, velocities = [], []
    for n in range(first, last + 1):
        el.increment(n)
        forces.append(q.impactdata.cprops[0, 0])
        velocities.append(q.impactdata.cprops[4, 0])
    return np.array(forces), np.array(velocities)


@pytest.mark.parametrize("element", [Explicit, Implicit], ids=["vuel_impact", "uel_impact"])
def test_an_impact_job_restarted_mid_contact_goes_on_as_the_uninterrupted_run(drop_job, element):
    """1 kg at 1 m/s, an 8 mm steel ball on a 10 GPa target, increments of 0.1 us: ended at increment 3000
    (in contact, before the peak) and started again (operation 4), the host writing back the impactor's
    record (and the implicit element's state and table) as it saved them, the run to increment 6000 is the
    uninterrupted one, bit for bit."""
    el = element()
    el.setup()
    whole = history(el, 1, 6000)
    whole_column = q.impactdata.cprops.copy()
    assert 0.0 < whole[0][2999] < whole[0].max() and whole[1][-1] < 0.0   # in contact at the restart, rebounding
    impact_job.control(3)

    el = element()
    impact_job.control(0)
    el.setup()
    before = history(el, 1, 3000)
    saved, host_state = q.impactdata.cprops.copy(), el.saved()
    impact_job.control(3)
    impact_job.control(4)                          # the restart is a job start
    assert drop_job.errstat == 0 and q.impactdata.cprops[6, 0] == 0.0
    q.impactdata.cprops[:] = saved
    el.restore(host_state)
    after = history(el, 3001, 6000)
    assert drop_job.errstat == 0
    np.testing.assert_array_equal(np.concatenate([before[0], after[0]]), whole[0])
    np.testing.assert_array_equal(np.concatenate([before[1], after[1]]), whole[1])
    np.testing.assert_array_equal(q.impactdata.cprops, whole_column)
