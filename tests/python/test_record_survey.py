"""Every routine's refusals, as a new user meets them: each record names the routine called, keeps its
description whole, and loses no sentence of advice that the other layout of the name would keep.

The refusals are driven as the fuzz run drives them (scripts/fuzz.py builds each call from the routine's
docstring, with odd sizes, counts, NaN and infinities): every routine of the module, SURVEY_CALLS calls each,
in a child process of their own. Then each routine is called with degenerate values that no random draw
reaches (fuzz.DEGENERATE: every real zero, one or another constant, every three-vector zero), DEGENERATE_CALLS
calls of each kind: a zero axis, equal constants and a singular ply (nu12 = 1 with E1 = E2) are met there. The
child gets the fuzz children's memory limits: the address-space cap, and under AddressSanitizer the request
limit (its shadow memory is larger than any cap), so a huge size fails as MemoryError. The records are then
read as a user reads them:

- a record names the routine called, or a place in one of the job's files, or is a documented text kept
  whole (the rules of scripts/record_rules.py, to which scripts/nonfinite.py holds the suite's own calls too);
- no description is cut: none ends with the module's mark "...", and none stops inside a sentence that
  another record of the same message carries on;
- no record gives as its cause a value the caller never passed: "<name> not finite in ..." names an
  argument of the routine called (an inner routine's matrix built from the caller's plies is not one);
- a record that names the routine after its description (", called by <routine>") keeps every sentence of
  advice that "<routine>: " first would keep: where another record of the same message shows a further
  sentence, going first would not have held it either.
"""
import json
import subprocess
import sys
from collections import defaultdict
from pathlib import Path

import pytest

import fuzz
import record_rules
import routine_docs

SCRIPTS = Path(__file__).parents[2] / "scripts"

SURVEY_CALLS = 16   # calls of each routine, each with a seed of its own
DEGENERATE_CALLS = 2   # calls of each routine with each kind of degenerate values
RECORD = 80         # characters of the record's message

# The child: each routine called with the fuzz run's arguments from a clean record; every record a call leaves
# written as a JSON line on the saved standard output (the library's traces go to /dev/null), after a line
# "#<k>" that says call k of the sequence begins. It starts at the call its last argument names.
CHILD = r"""
import json, os, sys, warnings, zlib
sys.path.insert(0, sys.argv[1])
warnings.simplefilter("ignore")
import fuzz
fuzz.limit_memory()
import numpy as np
import _qwelta as q
out = os.fdopen(os.dup(1), "w")
os.dup2(os.open(os.devnull, os.O_WRONLY), 1)
err = q.errorhandling
calls = [(k, None) for k in range(int(sys.argv[2]))]
calls += [(k, d) for d in fuzz.DEGENERATE for k in range(int(sys.argv[3]))]
sequence = [(qual, k, d) for qual in fuzz.all_routines(q) for k, d in calls]
for n in range(int(sys.argv[4]), len(sequence)):
    qual, k, degenerate = sequence[n]
    out.write(f"#{n}\n")
    out.flush()
    err.rsxerr(1)
    try:
        routine, args, kwargs = fuzz.build_call(q, qual, zlib.crc32(qual.encode()) + k, degenerate)
        routine(*args, **kwargs)
    except Exception:
        pass
    if int(err.errstat) != 0:
        text = bytes(np.asarray(err.errstring).item()).decode(errors="replace").rstrip()
        out.write(json.dumps([qual, text]) + "\n")
out.flush()
"""
RESTARTS = 500   # children started again after a call asked for more memory than a child may have


def survey_env():
    """The fuzz children's limits; under the sanitizer its reports come back on the child's standard error,
    read here, not into the lane's files: a stop for memory is no fault."""
    env = fuzz.limited_env()
    if "libasan" in env.get("LD_PRELOAD", ""):
        for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            env[key] = ":".join(o for o in env.get(key, "").split(":") if o and not o.startswith("log_path"))
    return env


@pytest.fixture(scope="module")
def records(tmp_path_factory):
    """The distinct (routine, message) of every record the survey's calls leave. Under AddressSanitizer a
    request above the fuzz children's limit stops the child where the plain build raises MemoryError: the
    survey then goes on in a new child from the next call."""
    where, env = tmp_path_factory.mktemp("survey"), survey_env()
    found, start = set(), 0
    for _ in range(RESTARTS):
        run = subprocess.run([sys.executable, "-c", CHILD, str(SCRIPTS), str(SURVEY_CALLS), str(DEGENERATE_CALLS),
                              str(start)], cwd=where, capture_output=True, text=True, timeout=900, env=env)
        begun = [int(line[1:]) for line in run.stdout.splitlines() if line.startswith("#")]
        found |= {tuple(json.loads(line)) for line in run.stdout.splitlines() if not line.startswith("#")}
        if run.returncode == 0:
            break
        assert begun and fuzz.Child.out_of_memory(run.stderr), run.stderr[-3000:]
        start = begun[-1] + 1
    else:
        pytest.fail(f"the survey's children stopped for memory more than {RESTARTS} times")
    assert len({qual for qual, _ in found}) > 300   # the refusals of most routines, not of a few
    return sorted(found)


def test_every_record_names_the_routine_and_keeps_its_description(records):
    anonymous = [(q, m) for q, m in records if q not in record_rules.OWN_MESSAGE and not record_rules.names_routine(m, q)]
    marked = [(q, m) for q, m in records if q not in record_rules.OWN_MESSAGE and record_rules.description_cut(m)]
    assert not anonymous and not marked and not record_rules.cut_short(records)
    assert all(len(m) <= RECORD for _, m in records)


def known_values():
    """The names a caller gives values by: each routine's arguments, and the shared variables of every
    namespace (lower case)."""
    import _qwelta as q
    shared = {v.lower() for ns in dir(q) if type(getattr(q, ns)).__name__ == "fortran"
              for v in routine_docs.namespace_variables(getattr(q, ns))}

    def of(qual):
        ns, name = qual.split(".")
        return shared | {p.name.lower() for p in routine_docs.parse_doc(getattr(getattr(q, ns), name).__doc__)}
    return of


def test_no_record_refuses_a_value_the_caller_never_passed(records):
    known = known_values()
    assert [(q, m) for q, m in records if record_rules.foreign_cause(m, known(q))] == []


def test_no_record_loses_a_sentence_that_the_routine_first_would_keep(records):
    assert not record_rules.lost_sentences(records, RECORD)


def test_a_description_cut_without_the_mark_is_found():
    """A cut as the naming made it before: the description stops at a blank where the record ends, while the
    record of a routine of shorter name shows how it goes on."""
    planted = [("elasticity.getstressfromnonlinearisotropic",
                "getstressfromnonlinearisotropic: Stress law needs 3D vectors (ntens 6, ndi 3)"),
               ("resin.umat_resin", "umat_resin: Stress law needs 3D vectors (ntens 6, ndi 3) and its properties.")]
    assert record_rules.cut_short(planted) == [("Stress law needs 3D vectors (ntens 6, ndi 3)",
                                   "Stress law needs 3D vectors (ntens 6, ndi 3) and its properties.")]
    # Advice left out after a whole sentence, or a stop that follows a name, is no cut.
    assert not record_rules.cut_short([("a.b", "b: Work list is full."), ("a.c", "c: Work list is full. Check allocinc.")])
    assert not record_rules.cut_short([("a.b", "Stress s22 not finite in Crit, called by b."),
                          ("a.crit", "Stress s22 not finite in Crit.")])


def test_a_value_the_caller_never_passed_is_found():
    """The records before: a matrix built from a singular ply, refused by the inner routine that inverts it."""
    known = known_values()
    qual = "sublaminate.getsublambucklingstrain"
    assert record_rules.foreign_cause("a not finite in GetReducedBendingStiffness, called by getsublambucklingstrain.",
                                   known(qual)) == "a"
    assert record_rules.foreign_cause("getsublambucklingstrain: dsize not finite in X.", known(qual)) is None
    assert record_rules.foreign_cause("plyelastic(9,2) not a finite number in GetSubLamBucklingStrain",
                                   known(qual)) is None


def test_a_lost_sentence_is_found():
    """The layouts as the naming gave them before: the name after the description although first it kept the
    advice that a record of another routine shows."""
    planted = [("elasticity.getlamestress", "Stress tensor law needs ndi between 0 and 3, called by getlamestress."
                                            " Check ndi."),
               ("elasticity.getkaestnerstress", "Stress tensor law needs ndi between 0 and 3, called by "
                                                "getkaestnerstress.")]
    assert record_rules.lost_sentences(planted) == [
        ("elasticity.getkaestnerstress", planted[1][1],
         "getkaestnerstress: Stress tensor law needs ndi between 0 and 3. Check ndi.")]
    # A longer routine's name: first, the advice would not fit either.
    longer = [planted[0], ("elasticity.getstressfromdevvoldecomposition",
                           "Stress tensor law needs ndi between 0 and 3, called by getstressfromdevvoldecomposition.")]
    assert not record_rules.lost_sentences(longer)
