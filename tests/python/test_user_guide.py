"""The examples of docs/GUIDE.md, run as doctests.

The guide's statements about errors, array conventions, orders, layouts,
criteria and jobs are each shown by an example; running them keeps the guide
true. They run in a fresh interpreter, since the job example starts and ends
a job and the error examples change the process-wide error record.
"""
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
GUIDE = ROOT / "docs" / "GUIDE.md"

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


def test_guide_examples_hold():
    done = subprocess.run([sys.executable, "-c", RUNNER, str(GUIDE), str(ROOT / "examples")],
                          capture_output=True, text=True, timeout=300, cwd=ROOT)
    assert done.returncode == 0, done.stdout + done.stderr
    assert " 0 failed" in done.stdout


def test_guide_is_linked_from_the_readme():
    assert "docs/GUIDE.md" in (ROOT / "README.md").read_text(encoding="utf-8")
