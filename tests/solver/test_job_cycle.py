"""The job life cycle: job start from an input deck and card files, increments, job end."""
import numpy as np
import pytest

import _qwelta as q
from error_support import message

top = q.toplevel
job_ = q.jobdata
sec = q.sectiondata
mat = q.materialdata
imp = q.impactdata
load = q.loaddata
dbg = q.debugdata
G = 9.80665
STILL_OPEN = "Job start refused: a job is still open, called by uexternaldb_iocontrol."

DECK = """*Heading
** three steps, an impactor
*Part, name=Plate
*End Part
*Instance, name=QWL_SensorElement-1, part=Ball
0, 0, 12.5
*End Instance
*Step, name=Preload, nlgeom=NO
*End Step
  *step, name=Hold
*End Step
*STEP, NAME=Drop_qwl_impact
*End Step
"""

STEP_CARD = """++Begin Step, Step=1
+Update
4
++End Step
"""

ELASTIC9 = "140000 9000 9000 0.3 0.3 0.45 5000 5000 3100"


def section_card(norient, nsections=1):
    blocks = []
    for s in range(1, nsections + 1):
        blocks.append(f"""++Begin Section, SecID={s}
+Material
1
+Orientation
{', '.join(['0'] * norient)}
+Thickness
0.25
++End Section
""")
    return "".join(blocks)


MATERIAL_CARD = f"""++Begin Material, MatID=1
+Elastic
{ELASTIC9}
++End Material
"""


def reset_records():
    q.datahandling.deallocall()
    top.uexternaldb_iocontrol(3, 0, [0.0, 0.0], 0.0, 1, 1)   # also the saved force windows
    for name in ("edebug", "ndebug", "fdebug", "verbose", "unitid", "nupdate"):
        setattr(dbg, name, 0)
    for name in ("nsteps", "stepcount", "solverid"):
        setattr(job_, name, 0)
    load.nimp = 0
    q.damagedata.ndmg = 0
    q.elementdata.nelem = 0
    job_.jobfilepath = ""
    job_.joboutdir = ""
    q.errorhandling.rsxerr(1)


@pytest.fixture
def job(tmp_path):
    """A job in tmp_path (deck "job.<ext>", card files beside it), records released."""
    reset_records()
    job_.jobfilepath = str(tmp_path / "job")
    job_.joboutdir = str(tmp_path)
    yield tmp_path
    reset_records()


def write_cards(path, norient=4, nsections=1):
    (path / "StepCard.qwl").write_text(STEP_CARD)
    (path / "SectionCard.qwl").write_text(section_card(norient, nsections))
    (path / "MaterialCard.qwl").write_text(MATERIAL_CARD)


def start():
    top.uexternaldb_iocontrol(0, 0, [0.0, 0.0], 0.0, 1, 1)


def end():
    top.uexternaldb_iocontrol(3, 0, [0.0, 0.0], 0.0, 1, 1)


def test_start_fills_the_records_from_deck_and_cards(job):
    (job / "job.inp").write_text(DECK)
    write_cards(job)
    start()
    assert int(q.errorhandling.errstat) == 0
    assert (int(job_.nsteps), int(job_.solverid)) == (3, 1)
    np.testing.assert_array_equal(job_.stepid, [1, 1, 3])
    assert int(load.nimp) == 1
    np.testing.assert_array_equal(load.dprops[1:4, 0], [0.0, 0.0, 12.5])
    assert imp.cprops.shape == (20, 1) and load.dprops.shape == (12, 1)
    np.testing.assert_array_equal(imp.cprops[[5, 13, 14], 0], [G, 1.0, 1e-10])
    assert int(dbg.nupdate) == 4
    assert (int(sec.nsec), int(sec.nplies)) == (1, 4)
    np.testing.assert_array_equal(mat.peprops[:9, :, 0].T, [[float(v) for v in ELASTIC9.split()]] * 4)
    # A homogeneous laminate carries 5/6 of its ply shear stiffness times the thickness.
    np.testing.assert_allclose(np.diag(sec.sehmatrix[:, :, 0]), [5 / 6 * 3100.0, 5 / 6 * 5000.0], rtol=1e-10)
    assert sec.sehmatrix[0, 1, 0] == pytest.approx(0.0, abs=1e-9)
    assert np.any(sec.sefmatrix != 0.0)


@pytest.mark.parametrize("step_line, kind", [
    ("*Step, name=QWL_INITIALIZATION", 0),
    ("*step, name=qwl_fatigue_then_QWL_IMPACT", 1),
    ("   *STEP, name=Sub_QWL_StructResponse", 2),
    ("*Step, name=QWL_IMPACT", 3),
    ("*Step, name=QWL_RELAXATION", 4),
    ("*Step, name=QWL_DIC", 5),
    ("*Step, name=Plain", 1),
    ("*Step, perturbation", 1),
])
def test_step_words_give_the_step_kind(job, step_line, kind):
    (job / "job.inp").write_text(f"*Heading\n{step_line}\n*End Step\n")
    start()
    np.testing.assert_array_equal(job_.stepid, [kind])
    assert int(load.nimp) == 0
    assert imp.cprops.shape == (20, 0) and load.dprops.shape == (12, 0)


@pytest.mark.parametrize("names, kinds", [
    (["Preload", "Hold", "Drop_QWL_IMPACT"], [1, 1, 3]),
    (["QWL_DIC", "Hold", "Plain"], [5, 1, 1]),
    (["Preload", "QWL_RELAXATION", "QWL_INITIALIZATION"], [1, 4, 0]),
])
def test_step_kinds_are_indexed_by_the_solver_step_number(job, names, kinds):
    # Entry n belongs to the n-th "*Step" line, named or not.
    (job / "job.inp").write_text("".join(f"*Step, name={n}\n*End Step\n" for n in names))
    start()
    np.testing.assert_array_equal(job_.stepid, kinds)


def test_pes_deck_comes_before_inp_deck(job):
    (job / "job.pes").write_text("*Step, name=QWL_DIC\n")
    (job / "job.inp").write_text("*Step, name=QWL_IMPACT\n*Step\n")
    start()
    np.testing.assert_array_equal(job_.stepid, [5])


def test_without_deck_the_start_is_refused_and_keeps_nothing_of_the_cards(job):
    write_cards(job)
    sec.nsec, sec.nplies = 0, 0
    mat.temperatures = None
    start()
    assert int(q.errorhandling.errstat) == -3
    assert message().startswith("Cannot open input deck ") and message().endswith("/job.pes or .inp")
    assert job_.stepid is None and int(load.nimp) == 0
    assert (int(sec.nsec), int(sec.nplies), int(dbg.nupdate)) == (0, 0, 0)      # as they were before
    assert sec.sehmatrix is None and mat.peprops is None and mat.temperatures is None
    # the deck written, the job starts in the same process
    (job / "job.inp").write_text(DECK)
    q.errorhandling.rsxerr(1)
    start()
    assert int(q.errorhandling.errstat) == 0
    assert (int(sec.nsec), int(sec.nplies)) == (1, 4) and int(dbg.nupdate) == 4
    assert sec.sehmatrix[0, 0, 0] > 0.0


def test_deck_path_too_long_for_the_record_keeps_its_end(job):
    deep = job / ("d" * 60) / ("e" * 60)
    deep.mkdir(parents=True)
    job_.jobfilepath = str(deep / "myjob")
    start()
    assert int(q.errorhandling.errstat) == -3
    got = message()
    assert len(got) <= 80
    assert got.startswith("Cannot open input deck ...") and got.endswith("e" * 20 + "/myjob.pes or .inp")


def test_second_start_is_refused_and_keeps_the_open_job(job):
    (job / "job.inp").write_text(DECK)
    write_cards(job)
    start()
    peprops = mat.peprops.copy()
    (job / "job.inp").write_text("*Step\n*Step\n*Step\n*Step, name=QWL_DIC\n")
    write_cards(job, norient=2, nsections=2)
    start()
    assert int(q.errorhandling.errstat) == -3
    assert message() == STILL_OPEN
    np.testing.assert_array_equal(job_.stepid, [1, 1, 3])
    assert int(job_.nsteps) == 3 and int(load.nimp) == 1 and imp.cprops.shape == (20, 1)
    assert (int(sec.nsec), int(sec.nplies)) == (1, 4)
    np.testing.assert_array_equal(mat.peprops, peprops)


def test_job_end_releases_the_records(job):
    (job / "job.inp").write_text(DECK)
    write_cards(job)
    start()
    end()
    for rec, name in [(job_, "stepid"), (imp, "cprops"), (load, "dprops"), (mat, "peprops"),
                      (mat, "matidlist"), (sec, "plythickness"), (sec, "sehmatrix")]:
        assert getattr(rec, name) is None, name


def test_two_jobs_in_a_row_at_different_sizes(job):
    (job / "job.inp").write_text(DECK)
    write_cards(job, norient=4)
    start()
    assert sec.sefmatrix.shape == (9, 4, 1)
    end()
    second = job / "second"
    second.mkdir()
    (second / "job.inp").write_text("*Step, name=QWL_FATIGUE\n*Step, name=QWL_DIC\n"
                                    "*Instance, name=a_qwl_sensorelement\n1.0 2.0 3.0\n"
                                    "*Instance, name=QWL_SENSORELEMENT-2\n4, 5, 6\n")
    write_cards(second, norient=2, nsections=3)
    job_.jobfilepath = str(second / "job")
    job_.joboutdir = str(second)
    start()
    # its fatigue step has no cycle parameters on the step card: it runs static, and the start says so
    assert (int(q.errorhandling.errstat), message()) == (
        -1, "StepCard.qwl: step 1 named QWL_FATIGUE has no +Cycle values; it runs static.")
    np.testing.assert_array_equal(job_.stepid, [1, 5])
    assert int(load.nimp) == 2
    np.testing.assert_array_equal(load.dprops[1:4, :], [[1, 4], [2, 5], [3, 6]])
    np.testing.assert_array_equal(imp.cprops[13, :], [1, 2])
    assert (int(sec.nsec), int(sec.nplies)) == (3, 2)
    assert sec.sefmatrix.shape == (5, 4, 3) and sec.sehmatrix.shape == (2, 2, 3)
    np.testing.assert_allclose(sec.sehmatrix[0, 0, :], [5 / 6 * 3100.0 * 0.5] * 3, rtol=1e-10)


@pytest.mark.parametrize("position", ["not a position", "1.0, 2.0", ""])
def test_unreadable_impactor_position_is_recorded(job, position):
    (job / "job.inp").write_text(f"*Step\n*Instance, name=QWL_SENSORELEMENT\n{position}\n*Step\n")
    start()
    assert int(q.errorhandling.errstat) == -2
    assert message() == "job.inp line 3, *Instance: three numbers expected for the impactor position."
    assert q.errorhandling.errintv[:2].tolist() == [3, 1]
    # refused: nothing of the impactor stays
    assert int(load.nimp) == 0 and load.dprops is None and imp.cprops is None and job_.stepid is None


# ---------------------------------------------------------------- increments

def impact_job(job, deck="*Step, name=QWL_IMPACT\n*Instance, name=QWL_SENSORELEMENT\n0, 0, 0\n"):
    (job / "job.inp").write_text(deck)
    start()
    return imp.cprops


def increment_end(dtime, kstep=1, kinc=1, exflag=0):
    top.uexternaldb_iocontrol(2, 0, [0.0, 0.0], dtime, kstep, kinc, exflag)


@pytest.mark.parametrize("alpha, force, f0, expect", [
    # a' = g - ((1 + alpha) F - alpha F0) / m, v' = dt a', u' = dt^2 a' / 2 for gamma = 1/2, beta = 1/4
    (0.0, 0.0, 0.0, (4.903325e-06, 0.00980665, G)),
    (-0.1, 100.0, 50.0, None),
])
def test_newmark_update_of_an_impactor(job, alpha, force, f0, expect):
    cp = impact_job(job)
    cp[[0, 6, 7, 8, 9, 10], 0] = [force, 2.0, alpha, 0.25, 0.5, f0]
    increment_end(0.001)
    a_new = G - ((1 + alpha) * force - alpha * f0) / 2.0
    if expect is not None:
        np.testing.assert_allclose(cp[3:6, 0], expect, rtol=1e-12)
    v_new = 0.001 * (0.5 * G + 0.5 * a_new)
    u_new = 1e-6 * (0.25 * G + 0.25 * a_new)
    np.testing.assert_allclose(cp[3:6, 0], [u_new, v_new, a_new], rtol=1e-12)
    assert cp[10, 0] == force and cp[13, 0] == max(1.0, force)


def test_central_difference_scheme(job):
    cp = impact_job(job)
    cp[[6, 7, 8, 9], 0] = [2.0, -1.0, -1.0, -1.0]
    increment_end(0.01)
    np.testing.assert_allclose(cp[3:6, 0], [0.0004903325, 0.0980665, G], rtol=1e-12)
    np.testing.assert_allclose(cp[[18, 19], 0], [0.04903325, 0.01], rtol=1e-12)


def test_impactor_at_rest_is_left_untouched(job):
    cp = impact_job(job)
    cp[:, 0] = 0.0
    cp[[6, 13, 14], 0] = [2.0, 7.0, 3.0]
    before = cp.copy()
    increment_end(0.01)
    np.testing.assert_array_equal(cp, before)


def test_rebound_flag_after_the_force_falls_below_its_mean(job):
    cp = impact_job(job)
    cp[[6, 7, 8, 9], 0] = [1.0, 0.0, 0.0, 0.0]   # scheme (0, 0, 0): no motion, only the forces
    flags = []
    for force in [10, 20, 30, 40, 50, 35, 20]:
        cp[0, 0] = force
        increment_end(0.001)
        flags.append(cp[15, 0])
    assert flags == [0, 0, 0, 0, 0, 0, 1]


def test_increment_start_of_impact_step_resets_contact(job):
    cp = impact_job(job, "*Step, name=QWL_IMPACT\n" + "*Instance, name=QWL_SENSORELEMENT\n0,0,0\n" * 2)
    cp[[0, 1, 2, 6, 12], :] = [[-1.0, 5.0], [1.0, 1.0], [2.0, 2.0], [1.0, 1.0], [3.0, 3.0]]
    top.uexternaldb_iocontrol(1, 0, [0.0, 0.0], 0.0, 1, 1)
    np.testing.assert_array_equal(cp[[0, 1, 2, 12], :], [[-1.0, 5.0], [0, 0], [0, 0], [0, 0]])
    cp[0, 0] = 4.0
    top.uexternaldb_iocontrol(7, 0, [0.0, 0.0], 0.0, 1, 1)
    np.testing.assert_array_equal(cp[0, :], [0.0, 0.0])


def shell_job(job, kinds=(1, 1)):
    """Two elements (four-node shells by default) of a 2-ply section with 3 section points,
    in a fatigue step 2."""
    (job / "job.inp").write_text("*Step, name=QWL_INITIALIZATION\n*Step, name=QWL_FATIGUE\n")
    write_cards(job, norient=2)
    start()
    q.datahandling.allocateelementdata(4, 2)
    q.elementdata.nelem = 2
    q.elementdata.elemkind[:] = kinds
    sec.nsectionpoints[:] = [3, 3]


def test_increment_start_creates_the_stores(job):
    shell_job(job)
    top.uexternaldb_iocontrol(1, 0, [0.0, 0.0], 0.0, 1, 1)
    assert sec.sestress is None           # not in the first step
    top.uexternaldb_iocontrol(1, 0, [0.0, 0.0], 0.0, 2, 1)
    assert sec.sestress.shape == (6, 6, 4, 2)
    assert sec.tnormalstress.shape == (5, 2) and sec.tshearstress.shape == (6, 2, 4, 2)
    assert q.elementdata.elemlength is None


def test_continuum_elements_get_lengths_and_27_point_stores(job):
    shell_job(job, kinds=(10, 11))
    top.uexternaldb_iocontrol(7, 0, [0.0, 0.0], 0.0, 2, 1)
    np.testing.assert_array_equal(q.elementdata.elemlength, -np.ones((3, 2)))
    assert sec.sestress.shape == (6, 6, 27, 2)
    assert sec.tnormalstress is None and sec.tshearstress is None   # no shell among them


@pytest.mark.parametrize("exflag, cleared", [(1, [False, True, False, False, True]), (0, [True] * 5)])
def test_update_gate_of_the_explicit_host(job, exflag, cleared):
    shell_job(job)
    dbg.nupdate = 3
    top.uexternaldb_iocontrol(7, 0, [0.0, 0.0], 0.0, 2, 1)
    seen = []
    for kinc in range(1, 6):
        sec.tnormalstress[:] = 1.0
        increment_end(0.001, kstep=2, kinc=kinc, exflag=exflag)
        seen.append(not np.any(sec.tnormalstress))
    assert seen == cleared


def test_fatigue_cycle_number_from_the_last_cycle_line(job):
    (job / "job.inp").write_text("*Step, name=QWL_FATIGUE\n")
    start()
    (job / "job.msg").write_text(" CYCLE 12 done\n other\n   cycle 13 done\n trailing line\n")
    q.shokriehdata.cycles = np.zeros((1, 1))
    q.shokriehdata.cycleprops = np.array([[0.0], [0.0], [5.0]])
    top.uexternaldb_iocontrol(1, 0, [0.0, 0.0], 0.0, 1, 1)
    assert q.shokriehdata.cycles[0, 0] == 13.0
    (job / "job.msg").write_text("no key here\n")
    q.shokriehdata.cycles[0, 0] = 0.0
    top.uexternaldb_iocontrol(1, 0, [0.0, 0.0], 0.0, 1, 1)
    assert q.shokriehdata.cycles[0, 0] == 1.0


def test_steps_outside_the_job_are_ignored(job):
    cp = impact_job(job)
    cp[[0, 6, 8, 9], 0] = [1.0, 2.0, 0.25, 0.5]
    before = cp.copy()
    for kstep in (0, 2, -5, 2**31 - 1):
        top.uexternaldb_iocontrol(1, 0, [0.0, 0.0], 0.0, kstep, 1)
        increment_end(0.01, kstep=kstep)
    np.testing.assert_array_equal(cp, before)


# ---------------------------------------------------------------- front ends

def test_explicit_step_start_raises_stepcount_only(job):
    (job / "job.inp").write_text(DECK)
    top.vexternaldb_iocontrol(0, np.array([0, 0, 1, 0], dtype=np.int32), np.zeros(3))
    job_.stepcount = 2
    top.vexternaldb_iocontrol(1, np.array([0, 0, 4, 0], dtype=np.int32), np.zeros(3))
    assert int(job_.stepcount) == 4
    np.testing.assert_array_equal(job_.stepid, [1, 1, 3])
    top.vexternaldb_iocontrol(6, np.array([0, 0, 4, 0], dtype=np.int32), np.zeros(3))
    assert job_.stepid is None


def test_parallel_rank_waits_for_the_job(job):
    (job / "job.inp").write_text(DECK)
    top.vexternaldb_iocontrol(0, np.array([0, 0, 1, 0], dtype=np.int32), np.zeros(3), mpi_rank=2)
    assert job_.stepid is None
    top.vexternaldb_iocontrol(6, np.array([0, 0, 1, 0], dtype=np.int32), np.zeros(3), mpi_rank=2)
    assert int(q.errorhandling.errstat) == 0


@pytest.mark.parametrize("k, iarr, rarr", [(7, 4, 3), (-1, 4, 3), (2, 3, 3), (2, 4, 2)])
def test_explicit_front_end_refuses_unknown_codes_and_short_arrays(job, k, iarr, rarr):
    top.vexternaldb_iocontrol(k, np.zeros(iarr, dtype=np.int32), np.zeros(rarr))
    assert int(q.errorhandling.errstat) == -2


def test_uaccess_clears_and_releases(job):
    top.uaccess_iocontrol(2, 0.0)   # nothing allocated yet
    assert int(q.errorhandling.errstat) == 0
    shell_job(job)
    top.uexternaldb_iocontrol(1, 0, [0.0, 0.0], 0.0, 2, 1)
    sec.tnormalstress[:] = 1.0
    sec.tshearstress[:] = 1.0
    top.uaccess_iocontrol(2, 0.0)
    assert not np.any(sec.tnormalstress) and not np.any(sec.tshearstress)
    top.uaccess_iocontrol(3, 0.0)
    assert job_.stepid is None and sec.tnormalstress is None


# ------------------------------------------------ records for card faults

TWO_SECTIONS = """++Begin Section, SecID=10
+Material
1
+Orientation
0 90
+Thickness
0.25
++End Section
++Begin Section, SecID=20
+Material
2 1
+Orientation
0 90
+Thickness
0.25
++End Section
"""


def material_block(number, body=f"+Elastic\n{ELASTIC9}\n"):
    return f"++Begin Material, MatID={number}\n{body}++End Material\n"


@pytest.mark.parametrize("card, level, text, intv", [
    # every material of the plies given: nothing to say
    (material_block(1) + material_block(2), 0, "", [0, 0]),
    # a block split in two, the second giving the constants, and an unused material without them
    (material_block(2, "+Strength\n1 2\n") + material_block(1) + material_block(2) + material_block(7, ""),
     0, "", [0, 0]),
    # the "+Elastic" line lost, or misspelt, or a misspelt opening line that leaves material 2 without a block:
    # section 20 then has a ply with constants on one without, whose matrices cannot be formed; the start is
    # refused naming that ply, and the note that names the material is not shown in place of the refusal
    *[(card, -2, "SectionCard.qwl line 9, ++Begin Section: section 20 ply 1 has no +Elastic.", [9, 20])
      for card in [material_block(1) + material_block(2, f"+Strength\n1 2\n{ELASTIC9}\n"),
                   material_block(1) + material_block(2, f"+Elastc\n{ELASTIC9}\n"),
                   material_block(1) + material_block(2).replace("++Begin Material", "++Begin Materal")]],
    # the first ply of the first section comes first
    (material_block(2, ""), -1, "MaterialCard.qwl: no block for material 1.", [1, 0]),
])
def test_start_names_a_material_of_the_plies_without_elastic_constants(job, card, level, text, intv):
    (job / "job.inp").write_text("*Step\n")
    (job / "SectionCard.qwl").write_text(TWO_SECTIONS)
    (job / "MaterialCard.qwl").write_text(card)
    start()
    assert int(q.errorhandling.errstat) == level
    if level:
        assert message() == text
        assert q.errorhandling.errintv[:2].tolist() == intv


@pytest.mark.parametrize("deck_text, card, expect", [
    ("*Step\n", None, "No material card {dir}/MaterialCard.qwl"),
    ("*Step\n", "** materials to come\n",
     "MaterialCard.qwl: no material block; the plies have no elastic constants."),
    # the deck gives the materials in place of the card: nothing to say
    ("*Step\n" + material_block(1) + material_block(2), None, ""),
])
def test_start_records_a_missing_material_card(job, deck_text, card, expect):
    (job / "job.inp").write_text(deck_text)
    (job / "SectionCard.qwl").write_text(TWO_SECTIONS)
    if card is not None:
        (job / "MaterialCard.qwl").write_text(card)
    start()
    want = expect.format(dir=job)
    assert int(q.errorhandling.errstat) == (-1 if want else 0)
    if not want:
        return
    if len(want) <= 80:
        assert message() == want
    else:   # the directory gives way at its front
        assert message().startswith("No material card ...") and message().endswith("/MaterialCard.qwl")
        assert len(message()) == 80 and want.endswith(message()[len("No material card ..."):])


def test_start_without_section_card_says_nothing_of_materials(job):
    # a job whose points take their constants from the properties
    (job / "job.inp").write_text("*Step\n")
    start()
    assert int(q.errorhandling.errstat) == 0


@pytest.mark.parametrize("card_name, text, expect, intv", [
    ("MaterialCard.qwl", material_block(1, f"+Elastic\n140000 9000\n9000 0.3 abc 0.45 5000 5000 3100\n"),
     "MaterialCard.qwl line 4, +Elastic: 'abc' is no number.", [4, 3]),
    # a comma at the line end separates nothing; an empty value between two commas is missing
    ("MaterialCard.qwl", material_block(1, "+Elastic\n140000, , 0.3,\n"),
     "MaterialCard.qwl line 3, +Elastic: value 2 missing.", [3, 2]),
    ("MaterialCard.qwl", material_block(1, f"+Elastic\n{ELASTIC9}\n+Failure, TYPE=INITIATION\n1 2.5\n"),
     "MaterialCard.qwl line 5, +Failure: '2.5' is no integer.", [5, 2]),
    # (a "+Strength" of no values is noted, not refused: the section's strength is then 0, as without it)
    ("SectionCard.qwl", TWO_SECTIONS.replace("0.25\n++End Section\n++Begin Section, SecID=20",
                                             "0.25\n+Strength\n1500, ,\n++End Section\n++Begin Section, SecID=20"),
     "SectionCard.qwl line 9, +Strength: value 2 missing.", [9, 2]),
    ("StepCard.qwl", "++Begin Step\n+Update\n1O\n++End Step\n",
     "StepCard.qwl line 3, +Update: '1O' is no integer.", [3, 1]),
    ("DamageCard.qwl", "++Begin Damage, DmgID=1\n+Abstraction, TYPE=Fiber\n1, 5.0, y, 0\n++End Damage\n",
     "DamageCard.qwl line 3, +Abstraction: 'y' is no number.", [3, 3]),
])
def test_start_names_the_card_line_and_keyword_of_a_value_that_does_not_read(job, card_name, text, expect, intv):
    (job / "job.inp").write_text("*Step\n")
    (job / "SectionCard.qwl").write_text(TWO_SECTIONS)
    (job / "MaterialCard.qwl").write_text(material_block(1) + material_block(2))
    (job / card_name).write_text(text + (material_block(2) if card_name == "MaterialCard.qwl" else ""))
    start()
    assert int(q.errorhandling.errstat) == -2
    assert message() == expect
    assert q.errorhandling.errintv[:2].tolist() == intv


def test_card_read_from_the_deck_is_named_by_the_deck(job):
    (job / "job.inp").write_text("*Step\n" + TWO_SECTIONS + material_block(1, "+Elastic\n1e5 x\n")
                                 + material_block(2))
    start()
    assert int(q.errorhandling.errstat) == -2
    assert message() == "job.inp line 20, +Elastic: 'x' is no number."
