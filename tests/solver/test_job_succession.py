"""Jobs run one after another in one process: a job reads none of the values of the jobs before it."""
import json
import os
import pathlib
import shutil
import subprocess
import sys

import numpy as np
import pytest

import _qwelta as q
import job_records

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLE = ROOT / "examples" / "solver_job"
HERE = pathlib.Path(__file__).parent
# Job A's material block gives the resin law 1 and the critical stress ratio -1.5 besides the example's ply.
JOB_A_VALUES = "+ModelID\n1\n+Calibration, TYPE=Ratio\n-1.5\n"


def example_copy(directory, material_extra=""):
    """The example's deck and cards in `directory`, the material block given `material_extra`."""
    shutil.copytree(EXAMPLE, directory)
    card = directory / "MaterialCard.qwl"
    card.write_text(card.read_text().replace("++End Material", material_extra + "++End Material"))
    return directory / "plate", directory


def alone(jobfilepath, joboutdir):
    """The job in a fresh interpreter (which imports support/ from the repository root)."""
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(filter(None, [str(ROOT), os.environ.get("PYTHONPATH")])))
    done = subprocess.run([sys.executable, str(HERE / "job_records.py"), str(jobfilepath), str(joboutdir)],
                          capture_output=True, text=True, check=True, cwd=HERE, timeout=120, env=env)
    return json.loads(done.stdout.splitlines()[-1])


def as_a_fresh_process_holds_them():
    """The values the host sets or owns, as a fresh process holds them: the job end leaves them alone."""
    job_records.control(3)                 # no job of another test stays open
    q.jobdata.stepcount, q.jobdata.jobname, q.jobdata.processid = 0, "", None
    q.shokriehdata.dnf, q.shokriehdata.dnfshok, q.elementdata.nsens = 0.0, 0.0, 0
    q.errorhandling.rsxerr(1)
    q.errorhandling.errstring = ""


def differences(seen, fresh):
    return sorted(name for name in set(seen) | set(fresh) if seen.get(name, "absent") != fresh.get(name, "absent"))


@pytest.fixture
def host():
    as_a_fresh_process_holds_them()
    yield
    job_records.control(3)
    as_a_fresh_process_holds_them()


def test_a_second_job_reads_what_it_reads_in_a_fresh_process(host, tmp_path):
    a_path, a_dir = example_copy(tmp_path / "a", JOB_A_VALUES)
    b_path, b_dir = example_copy(tmp_path / "b")
    q.jobdata.jobfilepath, q.jobdata.joboutdir = str(a_path), str(a_dir)
    job_records.control(0)
    assert int(q.errorhandling.errstat) == 0
    assert int(q.materialdata.modelid) == 1 and q.materialdata.r_crit.tolist() == [-1.5]   # job A's own
    job_records.control(3)

    second = job_records.run(b_path, b_dir)
    fresh = alone(b_path, b_dir)
    assert second["start"] == fresh["start"] == [0, ""]
    for stage in ("before", "started", "ended"):
        assert differences(second[stage], fresh[stage]) == [], stage
    assert second["probe"] == fresh["probe"]
    # the example's cards give no resin law and no stress ratio: law 0, which has no secant table here,
    # and a fatigue life model without R
    assert second["started"]["materialdata.modelid"]["values"] == [0]
    assert second["started"]["materialdata.r_crit"] is None and second["started"]["materialdata.i10"] is None
    assert second["probe"]["umat_resin"]["error"][0] == -2
    assert second["probe"]["getfatiguelife"]["error"][0] == -2


def test_what_a_job_end_leaves_is_what_the_host_set(host, tmp_path):
    """After the end the records read as before any job, except the values the host set and owns."""
    path, directory = example_copy(tmp_path / "a", JOB_A_VALUES)
    q.jobdata.jobfilepath, q.jobdata.joboutdir = str(path), str(directory)
    untouched = job_records.records()
    q.jobdata.stepcount, q.jobdata.jobname = 3, "study-1"
    q.shokriehdata.dnf, q.shokriehdata.dnfshok = 50.0, 7.0
    assert not q.utility.processlock(1, 2)          # participant 1 of 2 has arrived
    job_records.control(0)
    job_records.control(3)
    ended = job_records.records()
    host_set = {"jobdata.stepcount", "jobdata.jobname", "shokriehdata.dnf", "shokriehdata.dnfshok",
                "jobdata.processid"}
    assert differences(ended, untouched) == sorted(host_set)
    assert (int(q.jobdata.stepcount), float(q.shokriehdata.dnf), float(q.shokriehdata.dnfshok)) == (3, 50.0, 7.0)
    assert q.jobdata.processid.tolist() == [-1, 2]


def test_a_refused_start_leaves_the_values_as_it_found_them_and_the_cards_decide_the_rest(host, tmp_path):
    """Values the host set before a start: a refused start puts them back exactly; the started job keeps
    those its cards do not give (the example's material block gives no resin law)."""
    path, directory = example_copy(tmp_path / "a")
    q.jobdata.jobfilepath, q.jobdata.joboutdir = str(tmp_path / "nowhere" / "plate"), str(directory)
    q.materialdata.modelid, q.debugdata.edebug = 3, 7
    q.materialdata.r_crit, q.materialdata.temperatures = np.array([-2.5]), np.array([300.0, -0.0])
    q.impactdata.csvars = np.full((1, 2), 4e-9)
    host_set = job_records.records()
    job_records.control(0)                         # no deck: refused
    assert int(q.errorhandling.errstat) == -3 and q.jobdata.stepid is None
    q.errorhandling.rsxerr(1)
    assert differences(job_records.records(), host_set) == ["errorhandling.errstring"]   # the refusal's text
    q.jobdata.jobfilepath = str(path)
    job_records.control(0)
    assert int(q.errorhandling.errstat) == 0
    assert int(q.materialdata.modelid) == 3 and q.materialdata.r_crit.tolist() == [-2.5]
    assert int(q.debugdata.edebug) == 0            # the step card's
    assert q.materialdata.temperatures.tolist() == [1.7976931348623157e308] and q.impactdata.csvars is None
