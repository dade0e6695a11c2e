"""Every planted fault of scripts/planted_faults/ still plants its slip in the present sources and says what it
does, the values it was measured to give, the check's selections and the suite's tests that should catch it."""
import pathlib
import shutil
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "scripts"))
import plant_faults  # noqa: E402

PATCHES = sorted(plant_faults.FAULTS.glob("*.patch"))


def test_there_are_planted_faults():
    assert len(PATCHES) >= 20


@pytest.mark.parametrize("patch", PATCHES, ids=lambda p: p.stem)
def test_a_planted_fault_names_its_slip_its_values_and_who_should_catch_it(patch):
    h = plant_faults.header(patch)
    assert h.get("what") and h.get("wrong") and h.get("sound") and h["wrong"] != h["sound"]
    assert h["only"], "no selection of the path check"
    assert h["tests"] and all((ROOT / t).exists() for t in h["tests"]), h["tests"]


@pytest.mark.skipif(shutil.which("git") is None or not (ROOT / ".git").exists(), reason="needs a git checkout")
@pytest.mark.parametrize("patch", PATCHES, ids=lambda p: p.stem)
def test_a_planted_fault_applies_to_the_sources_and_touches_only_src(patch):
    out = subprocess.run(["git", "apply", "--check", "--numstat", str(patch)], cwd=ROOT, capture_output=True,
                         text=True)
    assert out.returncode == 0, out.stderr
    changes = [line.split("\t") for line in out.stdout.splitlines()]
    assert changes and all(path.startswith("src/") for _, _, path in changes)
    assert sum(int(added) + int(removed) for added, removed, _ in changes) <= 4, "more than a slip of two lines"
