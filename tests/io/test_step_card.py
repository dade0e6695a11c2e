"""The step card: debug switches and cycle parameters."""
import numpy as np
import pytest

import _qwelta
from error_support import message

io = _qwelta.iohandling
dbg = _qwelta.debugdata
shok = _qwelta.shokriehdata

DEFAULTS = dict(edebug=0, ndebug=0, fdebug=0, verbose=0, unitid=-3, nupdate=1)


def switches():
    return {name: int(getattr(dbg, name)) for name in DEFAULTS}


def set_switches(value):
    for name in DEFAULTS:
        setattr(dbg, name, value)


def read(job, text, nsteps=1, card="StepCard.qwl"):
    (job / card).write_text(text)
    io.getstepdatafromfile(_qwelta.jobdata.jobfilepath, _qwelta.jobdata.joboutdir, nsteps)


DEBUG_BLOCK = """** switches of the job
++Begin Step, Step=1
+Debug, TYPE=ELEMENT
1234
+Verbose
2 6
+Update
10
"""


@pytest.mark.parametrize(
    "text, expected",
    [
        (DEBUG_BLOCK + "++End Step\n", dict(DEFAULTS, edebug=1234, verbose=2, unitid=6, nupdate=10)),
        # one verbose value leaves unitid at its default
        ("++Begin Step, Step=1\n+Verbose\n1\n++End Step\n", dict(DEFAULTS, verbose=1)),
        # a block that is never closed gives nothing
        (DEBUG_BLOCK, DEFAULTS),
        # keyword and option case does not count, nor do blanks and tabs before a keyword or around "="
        ("++BEGIN STEP, step=1\n+debug, type=nodal\n7\n +Debug, TYPE=FILE\n8\n++end step\n",
         dict(DEFAULTS, ndebug=7, fdebug=8)),
        ("\t++Begin Step,\tStep = 1\n  +Debug , TYPE =\tELEMENT\n\t12\n\t+Update\n3,\n \t++End\tStep\n",
         dict(DEFAULTS, edebug=12, nupdate=3)),
        # an option followed by a further option is no match
        ("++Begin Step\n+Debug, TYPE=ELEMENT, X=1\n5\n++End Step\n", DEFAULTS),
        ("++Begin Step\n+Debug, TYPE=FILE\n5\n+Debug, TYPE=FILE\n6\n++End Step\n", dict(DEFAULTS, fdebug=6)),
        # a list given twice in a block: the last, whole
        ("++Begin Step\n+Verbose\n1\n+Verbose\n2 6\n++End Step\n", dict(DEFAULTS, verbose=2, unitid=6)),
        ("++Begin Step\n+Verbose\n2 6\n+Verbose\n1\n++End Step\n", dict(DEFAULTS, verbose=1)),
        # two blocks: the last that names a switch wins
        ("++Begin Step\n+Update\n5\n++End Step\n++Begin Step\n+Update\n7\n++End Step\n", dict(DEFAULTS, nupdate=7)),
        ("++Begin Step\n+Update\n5\n++End Step\n++Begin Step\n+Verbose\n3\n++End Step\n",
         dict(DEFAULTS, nupdate=5, verbose=3)),
        # outside a block: +Debug is passed over, a plain +Update waits for the next end
        ("+Debug, TYPE=ELEMENT\n99\n+Update\n4\n++Begin Step\n++End Step\n", dict(DEFAULTS, nupdate=4)),
        ("+Update, TYPE=INC\n4\n++Begin Step\n++End Step\n", DEFAULTS),
        ("++Begin Step\n+Update, TYPE=INC\n4\n++End Step\n", dict(DEFAULTS, nupdate=4)),
        # a switch whose block has no value keeps its value
        ("++Begin Step\n+Debug, TYPE=ELEMENT\n+Verbose\n++End Step\n", DEFAULTS),
        # more values than the one-value switch holds: the first is taken
        ("++Begin Step\n+Debug, TYPE=ELEMENT\n3 4 5 6\n++End Step\n", dict(DEFAULTS, edebug=3)),
    ],
)
def test_debug_switches(job, text, expected):
    set_switches(55)
    read(job, text)
    assert switches() == expected


def test_block_never_closed_is_named(job):
    read(job, DEBUG_BLOCK)
    assert int(_qwelta.errorhandling.errstat) == -2
    assert message() == "StepCard.qwl line 2, ++Begin Step: not closed by ++End Step."
    assert _qwelta.errorhandling.errintv[:2].tolist() == [2, 0]


def test_no_card_changes_nothing(job):
    set_switches(55)
    io.getstepdatafromfile(str(job / "missing.inp"), str(job / "nowhere"), 1)
    assert switches() == dict.fromkeys(DEFAULTS, 55)


def test_fallback_file_is_read(job):
    (job / "job.inp").write_text("++Begin Step\n+Update\n3\n++End Step\n")
    io.getstepdatafromfile(str(job / "job.inp"), str(job / "nowhere"), 1)
    assert switches() == dict(DEFAULTS, nupdate=3)


def test_verbose_without_end_line_reads_to_end_of_file(job):
    read(job, "++Begin Step\n+Verbose\n4, 9\n++End Step")  # no final newline
    assert (int(dbg.verbose), int(dbg.unitid)) == (4, 9)


def test_bad_value_records_and_reads_zero(job):
    read(job, "++Begin Step\n+Verbose\n4 x\n++End Step\n")
    assert (int(dbg.verbose), int(dbg.unitid)) == (4, 0)
    assert int(_qwelta.errorhandling.errstat) == -2
    assert message() == "StepCard.qwl line 3, +Verbose: 'x' is no integer."
    assert _qwelta.errorhandling.errintv[:2].tolist() == [3, 2]


def card_values(n):
    return "\n".join(" ".join(str(v) for v in range(start, min(start + 5, n + 1))) for start in range(1, n + 1, 5))


@pytest.mark.parametrize("count, rows", [(22, 11), (20, 10)])
@pytest.mark.parametrize("options", ["", ", TYPE=GENERAL", ", type=general, x=1"])
def test_cycle_parameters(job, count, rows, options):
    block = f"+Cycle{options}\n{card_values(count)}\n"
    text = f"++Begin Step\n{block}++End Step\n" if options else block
    read(job, text, nsteps=2)
    expected = np.arange(1.0, 2 * rows + 1).reshape(2, rows).T
    np.testing.assert_array_equal(shok.cycleprops, expected)
    assert shok.cycles is None
    assert int(_qwelta.errorhandling.errstat) == (-1 if "x=1" in options else 0)   # an option noted


@pytest.mark.parametrize("count, nsteps", [(23, 2), (21, 2), (19, 2), (1, 2), (20, 3), (31, 3)])
@pytest.mark.parametrize("options", ["", ", TYPE=GENERAL", ", TYPE=DIRECT"])
def test_cycle_parameters_of_no_whole_number_per_step_are_refused(job, count, nsteps, options):
    """Columns of m values a step, step after step: one value more or fewer than a whole number per step
    (one forgotten or doubled in a column, a step added to the deck) would re-lay every column after it by
    a row, and were read m = count // nsteps a step with the rest unused. Refused, naming the line, the
    count and the steps; nothing is stored."""
    block = f"+Cycle{options}\n{card_values(count)}\n"
    text = f"++Begin Step\n{block}++End Step\n" if options else block
    read(job, text, nsteps=nsteps)
    line = 2 if options else 1
    assert int(_qwelta.errorhandling.errstat) == -2
    assert message() == (f"StepCard.qwl line {line}, +Cycle: {count} values for {nsteps} steps, "
                         "not a whole number per step.")
    assert _qwelta.errorhandling.errintv[:2].tolist() == [line, count]
    assert shok.cycleprops is None


def test_cycle_direct_sets_one_cycle_per_step(job):
    read(job, "++Begin Step\n+Cycle, TYPE=DIRECT\n" + card_values(6) + "\n++End Step\n", nsteps=3)
    np.testing.assert_array_equal(shok.cycles, np.ones((1, 3)))
    np.testing.assert_array_equal(shok.cycleprops, [[1, 3, 5], [2, 4, 6]])


def test_cycle_direct_outside_block_is_passed_over(job):
    read(job, "+Cycle, TYPE=DIRECT\n1 2\n", nsteps=1)
    assert shok.cycleprops is None and shok.cycles is None
    # read by no block: noted (it was lost unsaid)
    assert int(_qwelta.errorhandling.errstat) == -1
    assert message() == "StepCard.qwl line 1, +Cycle: outside every block; not read."


def test_cycle_individual_fills_steps_of_algorithm_three(job):
    # six parameters per step: row 3 the jump algorithm, row 6 the number of cycles
    params = "0 0 1 0 0 2\n0 0 3 0 0 3\n0 0 3 0 0 2.5\n"
    text = ("++Begin Step\n+Cycle\n" + params + "+Cycle, TYPE=INDIVIDUAL\n1 2 3\n4 5 6\n++End Step\n")
    read(job, text, nsteps=3)
    np.testing.assert_array_equal(shok.cycles, [[0, 1, 4], [0, 2, 5], [0, 3, 6]])


def test_cycle_individual_keeps_to_the_list(job):
    # more values than the lists hold are not stored past the last column
    text = "++Begin Step\n+Cycle\n0 0 3 0 0 2\n+Cycle, TYPE=INDIVIDUAL\n1 2 3 4 5 6 7\n++End Step\n"
    read(job, text, nsteps=1)
    np.testing.assert_array_equal(shok.cycles, [[1], [2]])


@pytest.mark.parametrize("length", ["7", "1e8", "1e9", "1e10", "1e308"])
def test_cycle_list_longer_than_its_values_is_refused(job, length):
    # row 6 of the parameters, the list length, sizes the lists the block fills
    read(job, f"++Begin Step\n+Cycle\n0 0 3 0 0 {length}\n+Cycle, TYPE=INDIVIDUAL\n1 2 3\n4 5 6\n++End Step\n")
    assert shok.cycles is None
    assert int(_qwelta.errorhandling.errstat) == -2
    assert message() == f"StepCard.qwl line 4, +Cycle: list length {float(length):.6g} exceeds the 6 values."
    assert _qwelta.errorhandling.errintv[:2].tolist() == [4, 6]


def test_cycle_list_as_long_as_its_values_is_read(job):
    read(job, "++Begin Step\n+Cycle\n0 0 3 0 0 6\n+Cycle, TYPE=INDIVIDUAL\n1 2 3\n4 5 6\n++End Step\n")
    np.testing.assert_array_equal(shok.cycles, [[1], [2], [3], [4], [5], [6]])
    assert int(_qwelta.errorhandling.errstat) == 0


def test_cycle_individual_without_parameters_is_passed_over(job):
    read(job, "++Begin Step\n+Cycle, TYPE=INDIVIDUAL\n1 2 3\n++End Step\n", nsteps=2)
    assert shok.cycles is None


def test_cycle_parameters_without_steps_store_nothing(job):
    read(job, "+Cycle\n1 2 3\n", nsteps=0)
    assert shok.cycleprops is None
    assert int(_qwelta.errorhandling.errstat) == 0


def test_reader_leaves_no_unit_open(job):
    read(job, DEBUG_BLOCK + "++End Step\n")
    assert io.getfreeunitnumber(1, 120) == 1


def test_card_name_longer_than_a_path_text_is_not_opened(job):
    # the card name would be cut at 256 characters: only the fallback file is read
    deep = job / ("d" * 240)
    deep.mkdir()
    (deep / "StepCard.qwl").write_text("++Begin Step\n+Update\n8\n++End Step\n")
    (job / "job.inp").write_text("++Begin Step\n+Update\n3\n++End Step\n")
    io.getstepdatafromfile(str(job / "job.inp"), str(deep), 1)
    assert int(dbg.nupdate) == (8 if len(str(deep / "StepCard.qwl")) <= 256 else 3)
