"""The damage field's point reads the constants of its own ply of its own section, and at an interface those
of the ply above it: the failure criteria on them whatever the model's other sections, in a job after a job
with other sections, and after the host writes the material record between two calls.

References: the criteria in closed form from the card's constants (maximum nominal stress, Hashin's fibre
criterion, Hashin's plane-stress matrix criterion in tension, Hashin's delamination criterion per ply, the
fracture angle a matrix criterion without a plane search reports from its parameter list), and the same point
in a job of its section alone, run in a fresh interpreter.
"""
import json
import math
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

import _qwelta as q
import section_point_job as spj
from section_point_job import FATIGUE, IMPACT, Job, parameters, strengths, write_job

HERE = Path(__file__).resolve().parent
MIDDLE, TOP = 2, spj.SECTION_POINTS
# The ply stresses (11, 22, 33, 12, 13, 23) of the middle points of the ply and of the ply above it, and of the
# ply's top point (whose s33 is the interface's normal stress); its s22 breaks the matrix.
LOWER = [600.0, 20.0, 5.0, 30.0, 12.0, 10.0]
UPPER = [500.0, 25.0, 6.0, 20.0, 14.0, 11.0]
AT_TOP = [700.0, 60.0, 8.0, 25.0, 13.0, 9.0]
# Block entries (counted from 1) of the flags and efforts of the general, fibre, matrix and delamination modes.
FLAGS, EFFORTS, ANGLE = [7, 8, 9, 10], [13, 14, 15, 16], 24


def b(block, k):
    return block[k - 1]


def expected(key, ply, at_top=AT_TOP, lower=LOWER, upper=UPPER):
    """The efforts of the top point of ply `ply` of the section of constants `key`: general (selector 1),
    fibre (3), matrix (1) and delamination (5, each ply with its own shear stresses and the interface's
    normal stress)."""
    s11, s22, s33, s12, s13, _ = at_top
    xt, yt, _, xc, yc, _, x12, x13, x23, _ = strengths(key, ply)
    general = abs(s11) / (xt if s11 > 0 else xc)
    fibre = math.sqrt((s11 / (xt if s11 >= 0 else xc)) ** 2 + (s12 / x12) ** 2 + (s13 / x13) ** 2)
    assert s22 >= 0
    matrix = math.sqrt((s22 / yt) ** 2 + (s12 / x12) ** 2)

    def hashin(stress, k):
        st = strengths(key, k)
        return math.sqrt((s33 / (st[1] if s33 > 0 else st[4])) ** 2 + (stress[5] / st[9]) ** 2
                         + (stress[4] / st[9]) ** 2)
    return [general, fibre, matrix, max(hashin(lower, ply), hashin(upper, ply + 1))]


def interface_point(job, kstep, kinc, ply, key):
    """The middle points of ply `ply` and of the ply above it, then the ply's top point: its damage block and
    field variables."""
    job.point(kstep, kinc, ply, MIDDLE, LOWER, key)
    job.point(kstep, kinc, ply + 1, MIDDLE, UPPER, key)
    return job.point(kstep, kinc, ply, TOP, AT_TOP, key)


def check_point(block, key, ply):
    efforts = expected(key, ply)
    np.testing.assert_allclose([b(block, k) for k in EFFORTS], efforts, rtol=1e-12)
    assert [b(block, k) for k in FLAGS] == [float(e >= 1.0) for e in efforts]
    assert b(block, 9) == 1.0   # the matrix fails: the angle is the first value of the ply's parameter list
    assert b(block, ANGLE) == pytest.approx(parameters(key, ply)[0] * math.pi / 180.0, rel=1e-12)


def ply_counts(nsec):
    """Sections of 8, 12, 16 and 32 plies in turn."""
    return [(8, 12, 16, 32)[s % 4] for s in range(nsec)]


@pytest.fixture
def job_dir(tmp_path, clean_errors):
    yield tmp_path
    q.datahandling.deallocall()
    assert clean_errors.errstat == 0


@pytest.mark.parametrize("nsec, key", [(1, 1), (3, 2), (3, 3), (40, 27), (40, 40)])
@pytest.mark.parametrize("kstep", [FATIGUE, IMPACT])
def test_point_reads_its_ply_and_the_ply_above_among_sections(job_dir, nsec, key, kstep):
    """The top point of the last interface of its section (the ply above it is the section's last), the
    section's constants differing from ply to ply and from section to section."""
    plies = ply_counts(nsec)
    job = Job(write_job(job_dir, plies))
    job.step(kstep)
    ply = plies[key - 1] - 1
    block, _ = interface_point(job, kstep, 2, ply, key)
    check_point(block, key, ply)
    # a middle point has no interface
    middle, _ = job.point(kstep, 3, ply, MIDDLE, LOWER, key)
    assert b(middle, 16) == 0.0 and b(middle, 13) == pytest.approx(LOWER[0] / strengths(key, ply)[0], rel=1e-12)
    job.end()


# Criteria that read the elastic constants, the parameter list, the angles and the thicknesses of the plies:
# Tsai-Wu, LaRC05's fibre kinking (G12), Puck with the ply's inclination parameters, Chai's delamination
# (both plies' stiffnesses, the angle step and the two thicknesses).
READING_ALL = (8, 13, 9, 1, 0)


def alone(tmp_path, plies, key, calls, **curved):
    """The calls in a job of the section of constants `key` alone, run in a fresh interpreter."""
    where = write_job(tmp_path / f"alone{key}", [plies], [key], failure=READING_ALL, curved=bool(curved))
    description = dict(job=str(where), calls=calls, **curved)
    done = subprocess.run([sys.executable, str(HERE / "section_point_job.py"), json.dumps(description)],
                          capture_output=True, text=True, check=True, cwd=HERE, timeout=120)
    return json.loads(done.stdout.splitlines()[-1])


def calls_at(ply, key, kstep, kinc):
    return [[kstep, kinc, p, kspt, stress, key]
            for p, kspt, stress in ((ply, MIDDLE, LOWER), (ply + 1, MIDDLE, UPPER), (ply, TOP, AT_TOP))]


INCREMENTS = [(kstep, kinc) for kstep in (FATIGUE, IMPACT) for kinc in (2, 3)]


def test_point_gives_what_its_section_alone_gives(tmp_path, clean_errors):
    """Two sections of a model of 40 (8 to 32 plies): every point's block and field variables as in a job of
    that section alone, the block's section number apart."""
    plies = ply_counts(40)
    (tmp_path / "model").mkdir()
    model = write_job(tmp_path / "model", plies, failure=READING_ALL)
    probes = [(5, 3), (36, 29)]   # (section key, ply): an 8-ply section and a 32-ply one
    assert [plies[key - 1] for key, _ in probes] == [8, 32]
    found = {key: [] for key, _ in probes}
    job = Job(model)
    for kstep, kinc in INCREMENTS:
        if kstep != job.kstep:
            job.step(kstep)
        for key, ply in probes:
            found[key] += [job.point(*call) for call in calls_at(ply, key, kstep, kinc)]
    assert clean_errors.errstat == 0
    job.end()
    for key, ply in probes:
        (tmp_path / f"alone{key}").mkdir()
        reference = alone(tmp_path, plies[key - 1], key,
                          [call for kstep, kinc in INCREMENTS for call in calls_at(ply, key, kstep, kinc)])
        assert reference["errstat"] == 0
        keep = np.arange(40) != 21
        for (block, field), (ref_block, ref_field) in zip(found[key], reference["results"], strict=True):
            assert b(block, 22) == key and b(ref_block, 22) == 1.0
            np.testing.assert_allclose(block[keep], np.array(ref_block)[keep], rtol=1e-12, atol=1e-300)
            np.testing.assert_allclose(field, ref_field, rtol=1e-12)
        assert any(b(block, 16) > 0.0 for block, _ in reference["results"])   # the interface's criterion ran


@pytest.mark.parametrize("first, second", [((40, 41), (3, 1)), ((3, 1), (40, 41))])
def test_job_after_a_job_with_other_sections(job_dir, first, second):
    """A job of 40 sections (up to 32 plies) and one of 3 (up to 16), each after the other: the second job's
    point reads the second job's cards."""
    for nsec, first_key in (first, second):
        where = job_dir / f"job{nsec}"
        where.mkdir()
        plies = ply_counts(nsec)
        keys = list(range(first_key, first_key + nsec))
        job = Job(write_job(where, plies, keys))
        job.step(FATIGUE)
        key = keys[-1]
        ply = plies[-1] - 1
        block, _ = interface_point(job, FATIGUE, 2, ply, key)
        check_point(block, key, ply)
        job.end()


def test_host_writes_to_the_material_record_reach_the_next_call(job_dir):
    """Strengths and a parameter list written in place through the arrays the module handed out, then a whole
    strength table assigned: each next call reads what was written."""
    plies = [8, 12]
    job = Job(write_job(job_dir, plies))
    job.step(FATIGUE)
    key, ply = 2, 5
    block, _ = job.point(FATIGUE, 2, ply, MIDDLE, LOWER, key)
    assert b(block, 7) == 0.0 and b(block, 8) == 0.0
    # Xt of the ply lowered below its stress: the general and fibre modes fail
    md = q.materialdata
    md.psprops[0, ply - 1, key - 1] = 400.0
    block, _ = job.point(FATIGUE, 3, ply, MIDDLE, LOWER, key)
    assert b(block, 13) == pytest.approx(LOWER[0] / 400.0, rel=1e-12) and b(block, 7) == b(block, 8) == 1.0
    # the first value of the ply's parameter list is the fracture angle the matrix criterion reports
    md.pdprops[0, ply + 1, key - 1] = 47.0
    block, _ = job.point(FATIGUE, 3, ply + 2, MIDDLE, [100.0, 60.0, 0.0, 0.0, 0.0, 0.0], key)
    assert b(block, 9) == 1.0 and b(block, ANGLE) == pytest.approx(47.0 * math.pi / 180.0, rel=1e-12)
    # a new table of two temperature blocks: the point reads the first block of its ply
    table = np.zeros((20, 12, 2), order="F")
    table[:10] = md.psprops
    table[10:] = 1.0                                         # the second temperature: never read
    table[0, ply - 1, key - 1] = 3000.0
    md.psprops = table
    block, _ = job.point(FATIGUE, 4, ply, MIDDLE, LOWER, key)
    assert b(block, 13) == pytest.approx(LOWER[0] / 3000.0, rel=1e-12)
    np.testing.assert_allclose(b(block, 15), expected(key, ply, at_top=LOWER)[2], rtol=1e-12)
    job.end()


def test_curved_shell_of_a_section_thinner_than_the_others_recovers_its_stresses(tmp_path, clean_errors):
    """A curved 8-node shell of an 8-ply section in a model whose other section has 16 plies: its transverse
    stresses at its section's points, and its point's stress, are those of the same element in a job of its
    section alone."""
    curved = dict(curvatures=[0.02, 0.005], motion=(1e-3 * np.arange(1, 41) / 40.0).tolist())
    calls = [[FATIGUE, 2, 3, MIDDLE, LOWER, 1]]
    (tmp_path / "model").mkdir()
    job = Job(write_job(tmp_path / "model", [8, 16], failure=READING_ALL, curved=True))
    job.step(FATIGUE)
    spj.curve(job, **curved)
    block, _ = job.point(*calls[0])
    assert clean_errors.errstat == 0
    sd = q.sectiondata
    normal, shear = sd.tnormalstress[:17, 0].copy(), sd.tshearstress[:24, :, 0, 0].T.copy()
    job.end()
    (tmp_path / "alone1").mkdir()
    reference = alone(tmp_path, 8, 1, calls, **curved)
    assert reference["errstat"] == 0
    ref_normal, ref_shear = np.array(reference["stores"][0]), np.array(reference["stores"][1])
    assert np.any(ref_normal) and np.any(ref_shear)
    np.testing.assert_allclose(normal, ref_normal, rtol=1e-12, atol=1e-12 * np.abs(ref_normal).max())
    np.testing.assert_allclose(shear, ref_shear, rtol=1e-12, atol=1e-12 * np.abs(ref_shear).max())
    np.testing.assert_allclose(block[:6], reference["results"][0][0][:6], rtol=1e-12)
