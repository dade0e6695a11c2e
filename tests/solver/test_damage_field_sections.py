"""The damage field's point reads the constants of its own ply of its own section.

Reference: the same point in a job of its section alone, run in a fresh interpreter.
"""
import json
import subprocess
import sys
from pathlib import Path

import numpy as np

import _qwelta as q
import section_point_job as spj
from section_point_job import FATIGUE, Job, write_job

HERE = Path(__file__).resolve().parent
MIDDLE = 2
LOWER = [600.0, 20.0, 5.0, 30.0, 12.0, 10.0]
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
