"""The examples of docs/GUIDE.md and docs/CARDS.md, run as doctests.

The guide's statements about errors, array conventions, orders, layouts,
criteria and jobs, and the card page's statements about what each card
keyword fills, are each shown by an example; running them keeps the pages
true. Each page runs in a fresh interpreter, since the job examples start and
end jobs and the error examples change the process-wide error record.
"""
import pathlib
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
GUIDE = ROOT / "docs" / "GUIDE.md"
CARDS = ROOT / "docs" / "CARDS.md"

RUNNER = r"""
import doctest, pathlib, re, sys
guide, examples = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
# Code fences are markdown, not output: blank them so that each example's
# expected output ends where its block ends.
text = re.sub(r"(?m)^[ \t]*```[a-z]*[ \t]*$", "", guide.read_text(encoding="utf-8"))
test = doctest.DocTestParser().get_doctest(text, {"EXAMPLES": examples}, guide.name, str(guide), 0)
runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE)
runner.run(test)
result = runner.summarize(verbose=False)
print(f"{result.attempted} examples, {result.failed} failed")
sys.exit(1 if result.failed or not result.attempted else 0)
"""


@pytest.mark.parametrize("page", [GUIDE, CARDS], ids=["guide", "cards"])
def test_guide_examples_hold(page):
    done = subprocess.run([sys.executable, "-c", RUNNER, str(page), str(ROOT / "examples")],
                          capture_output=True, text=True, timeout=300, cwd=ROOT)
    assert done.returncode == 0, done.stdout + done.stderr
    assert " 0 failed" in done.stdout


def test_guide_is_linked_from_the_readme():
    assert "docs/GUIDE.md" in (ROOT / "README.md").read_text(encoding="utf-8")


def test_card_page_is_linked_from_the_guide():
    assert "CARDS.md" in GUIDE.read_text(encoding="utf-8")
