"""The solver-side example job: run as a user runs it, in a fresh interpreter,
its printed ply stresses against the plane-stress ply law computed here."""
import pathlib
import re
import subprocess
import sys

import numpy as np
import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXAMPLE = ROOT / "examples" / "solver_job.py"
CARDS = ROOT / "examples" / "solver_job"


def card_values(card, keyword):
    """The numbers of the data block under `keyword` in a card file of the example."""
    lines = (CARDS / card).read_text().splitlines()
    start = lines.index(keyword) + 1
    block = []
    for line in lines[start:]:
        if line[:1] in "*+":
            break
        block += [float(v) for v in line.replace(",", " ").split()]
    return np.array(block)


@pytest.fixture(scope="module")
def output():
    done = subprocess.run([sys.executable, str(EXAMPLE)], capture_output=True, text=True, timeout=120,
                          cwd=ROOT / "tests")
    assert done.returncode == 0, done.stderr
    return done.stdout


def test_job_reads_deck_and_all_four_cards(output):
    assert "steps: 2, kinds [0, 2]" in output
    assert "section 1: 8 plies, angles [0.0, 45.0, -45.0, 90.0, 90.0, -45.0, 45.0, 0.0]" in output
    assert "material 1: E1 = 181000, E2 = 10300, G12 = 7170 MPa" in output
    assert "delamination 8 x 5 between plies 4 and 5" in output
    assert "Job ended; the records are released: True" in output


def test_ply_stresses_follow_the_plane_stress_ply_law(output):
    e1, e2, _, nu12, _, _, g12, _, _ = card_values("MaterialCard.qwl", "+Elastic")
    angles = card_values("SectionCard.qwl", "+Orientation")
    strain = 0.0044 * np.array([1.0, -0.31, 0.0])
    d = 1 - nu12 * nu12 * e2 / e1
    q = np.array([[e1 / d, nu12 * e2 / d, 0], [nu12 * e2 / d, e2 / d, 0], [0, 0, g12]])
    rows = re.findall(r"^\s+(\d)\s+(-?\d+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s+([\d.]+)", output, re.M)
    assert len(rows) == len(angles) == 8
    for (ply, angle, *values), expected_angle in zip(rows, angles):
        c, s = np.cos(np.radians(expected_angle)), np.sin(np.radians(expected_angle))
        t = np.array([[c * c, s * s, c * s], [s * s, c * c, -c * s], [-2 * c * s, 2 * c * s, c * c - s * s]])
        expected = q @ (t @ strain)
        assert float(angle) == expected_angle
        np.testing.assert_allclose([float(v) for v in values[:3]], expected, atol=0.006)
        # maximum-stress index with Xt, Yt, Xc, Yc, S12 of the card
        xt, yt, _, xc, yc, _, s12 = card_values("MaterialCard.qwl", "+Strength")[:7]
        s1, s2, t12 = expected
        index = max(s1 / xt if s1 >= 0 else -s1 / xc, s2 / yt if s2 >= 0 else -s2 / yc, abs(t12) / s12)
        assert float(values[3]) == pytest.approx(index, abs=6e-4)
