"""The non-finite check (scripts/nonfinite.py) finds what it is there to find: a silent entry deep inside an
array, a NaN that an array changed in place hands back as a finite number, a routine that drops out of
the routines it examines, and records that do not name the routine called or whose description is cut.
The routines here are planted faults written in Python, described as the module describes its routines."""
import math

import numpy as np
import pytest

import _qwelta
import nonfinite
import record_rules


def described(func, *params, returns="r : float"):
    func.__doc__ = "\n".join([f"r = {func.__name__}(...)", "", "Parameters", "----------", *params, "",
                              "Returns", "-------", returns, ""])
    return func


def silent_at_40(a):
    """Reads every entry; a NaN or an infinity at entry 40 alone comes back as 0."""
    b = np.array(a, dtype=float)
    if not math.isfinite(b[40]):
        b[40] = 0.0
    return float(b.sum())


def cleans_in_place(b):
    """Reads its in/out array and hands back finite numbers for non-finite ones."""
    b[...] = 2.0 * np.nan_to_num(b, nan=0.0, posinf=1.0, neginf=-1.0)


def carries_in_place(b):
    """Reads its in/out array; a NaN or an infinity stays one."""
    b *= 2.0


def examined(func, qual, *args):
    watch = nonfinite.Watch(_qwelta, 30, None)
    watch.examine(qual, func, args, {})
    return watch


def test_an_entry_that_the_first_middle_and_last_miss_is_found():
    described(silent_at_40, "a : input rank-1 array('d') with bounds (50)")
    watch = examined(silent_at_40, "planted.silent_at_40", np.linspace(1.0, 2.0, 50))
    assert watch.findings["planted.silent_at_40"] == ["a[40] = nan", "a[40] = inf", "a[40] = -inf"]
    counts = watch.report["planted.silent_at_40"]
    assert counts["valid"] == 1 and counts["propagated"] == 49 * 3 and counts["silent"] == 3


def test_an_in_out_array_that_hands_back_a_finite_number_is_silent():
    described(cleans_in_place, "b : in/output rank-1 array('d') with bounds (3)", returns="")
    watch = examined(cleans_in_place, "planted.cleans_in_place", np.array([1.0, 2.0, 3.0]))
    assert len(watch.findings["planted.cleans_in_place"]) == 9  # every entry, every value


def test_an_in_out_array_that_carries_the_value_through_is_no_finding():
    described(carries_in_place, "b : in/output rank-1 array('d') with bounds (3)", returns="")
    watch = examined(carries_in_place, "planted.carries_in_place", np.array([1.0, 2.0, 3.0]))
    assert not watch.findings and watch.report["planted.carries_in_place"]["propagated"] == 9


@pytest.mark.parametrize("size", [1, 64, 65, 200, 10**5])
def test_elements_set_on_the_first_and_later_calls(size):
    first = nonfinite.elements("ns.routine", "a", size, True)
    later = nonfinite.elements("ns.routine", "a", size, False)
    ends = {0, size // 2, size - 1}
    assert first == nonfinite.elements("ns.routine", "a", size, True)  # seeded: every run sets the same
    assert ends <= set(first) and ends <= set(later)
    assert first == sorted(set(first)) and all(0 <= i < size for i in first)
    if size <= 64:
        assert first == list(range(size))
    else:
        assert len(first) == len(ends) + nonfinite.SAMPLE_FIRST
    assert len(later) == min(size, len(ends) + nonfinite.SAMPLE_LATER)


def test_a_routine_no_longer_examined_fails_the_check(tmp_path, monkeypatch, capsys):
    listed = tmp_path / "examined.txt"
    listed.write_text("# routines\nns.kept\nns.dropped\n")
    monkeypatch.setattr(nonfinite, "EXAMINED_LIST", str(listed))
    assert nonfinite.compare_with_list(["ns.kept"], "", False) == 1
    assert "ns.dropped is no longer examined" in capsys.readouterr().out
    assert nonfinite.compare_with_list(["ns.kept", "ns.dropped", "ns.new"], "", False) == 0
    assert "ns.new" in capsys.readouterr().out
    assert nonfinite.compare_with_list(["ns.kept"], "kept", False) == 0  # --only compares its own routines
    assert nonfinite.compare_with_list(["ns.kept", "ns.new"], "", True) == 0
    assert nonfinite.read_list(str(listed)) == ["ns.kept", "ns.new"]


def recording(text):
    """A planted routine that records `text` (level -2) and returns its input."""
    def routine(x):
        _qwelta.errorhandling.xerr(-2, text, [0], [0.0], np.zeros((8, 2), np.int32), pyerr=1)
        return x
    return described(routine, "x : input float")


@pytest.mark.parametrize("text, anonymous", [
    ("Ply thickness not positive.", True),                                  # names no routine
    ("Ply thickness not positive in GetABDTilde.", True),                   # names an inner routine only
    ("Ply thickness not positive in Refuses_Planted.", False),              # the routine, in another case
    ("refusesplanted: Ply thickness not positive.", False),
    ("StepCard.qwl line 6, +Cycle: 19 values for 2 steps.", False),         # a place in one of the job's files
    ("No section card .../job/SectionCard.qwl", False),
    ("Notes.txt line 6: not one of the job's files.", True),
    # A documented text that fills the record, kept whole without the name.
    ("The extreme value point of weighted stressdistribution curve can not be found", False),
    ("The extreme value point of weighted stressdistribution curve", True),
])
def test_a_record_that_does_not_name_the_routine_called_is_found(record, text, anonymous):
    watch = nonfinite.Watch(_qwelta, 30, None)
    watch.call("planted.refuses_planted", recording(text), (0.5,), {})   # the suite's call, examined first
    if anonymous:
        assert watch.anonymous["planted.refuses_planted"] == [2, text]   # the examined call and the suite's
    else:
        assert not watch.anonymous


@pytest.mark.parametrize("text, cut", [
    ("refusesplanted: Stress law needs 3D vectors (ntens 6, ndi 3) and its...", True),   # the module's mark
    ("Integration point or section points outside the tables in...", True),
    ("refusesplanted: Stress law needs ntens 6 and ndi 3.", False),
    ("Cannot open input deck .../runs/plate.pes or .inp", False),                       # a shortened path
])
def test_a_record_whose_description_is_cut_is_found(record, text, cut):
    watch = nonfinite.Watch(_qwelta, 30, None)
    watch.call("planted.refuses_planted", recording(text), (0.5,), {})
    assert watch.cut == ({"planted.refuses_planted": [2, text]} if cut else {})


def test_a_cut_description_fails_the_check(capsys):
    assert nonfinite.report_cut({}) == 0
    assert nonfinite.report_cut({"ns.routine": [2, "routine: Stress law needs 3D vectors (ntens 6, ndi 3)..."]}) == 1
    out = capsys.readouterr().out
    assert "ns.routine leaves a record whose description is cut (2 calls): 'routine: Stress law" in out
    # Cut without the mark: another record of the same message, from a routine of shorter name, goes on.
    records = [["elasticity.getstressfromnonlinearisotropic",
                "getstressfromnonlinearisotropic: Stress law needs 3D vectors (ntens 6, ndi 3)"],
               ["toplevel.umat_resin", "umat_resin: Stress law needs 3D vectors (ntens 6, ndi 3) and its properties."]]
    assert nonfinite.report_cut({}, records) == 1
    assert "stops inside a sentence that another carries on: 'Stress law needs 3D vectors (ntens 6, ndi 3)'" in \
        capsys.readouterr().out
    assert nonfinite.report_cut({}, records[1:]) == 0


def test_the_records_of_the_calls_are_kept_for_the_cut_check(record):
    watch = nonfinite.Watch(_qwelta, 30, None)
    watch.call("planted.refuses_planted", recording("Stress law needs 3D vectors (ntens 6, ndi 3)"), (0.5,), {})
    watch.call("planted.other_routine", recording("Stress law needs 3D vectors (ntens 6, ndi 3) and its props."),
               (0.5,), {})
    assert record_rules.cut_short(watch.result()["records"]) == [
        ("Stress law needs 3D vectors (ntens 6, ndi 3)", "Stress law needs 3D vectors (ntens 6, ndi 3) and its props.")]


def test_only_a_record_written_during_the_call_counts(record):
    watch = nonfinite.Watch(_qwelta, 30, None)
    _qwelta.errorhandling.xerr(-2, "Earlier failure.", [0], [0.0], np.zeros((8, 2), np.int32), pyerr=1)
    watch.call("planted.refuses_planted", lambda x: x, (0.5,), {})
    assert not watch.anonymous
    _qwelta.errorhandling.rsxerr(1)
    watch.call("errorhandling.xerr", _qwelta.errorhandling.xerr,
               (-2, "The caller's own words.", [0], [0.0], np.zeros((8, 2), np.int32)), {"pyerr": 1})
    assert not watch.anonymous


def test_an_anonymous_record_fails_the_check(capsys):
    assert nonfinite.report_anonymous({}) == 0
    assert nonfinite.report_anonymous({"ns.routine": [3, "Matrix inverse becomes numerically singular!"]}) == 1
    out = capsys.readouterr().out
    assert "ns.routine leaves a record that does not name it (3 calls): 'Matrix inverse" in out


def test_the_suite_is_dealt_into_the_same_shards_and_their_reports_merge_whole(tmp_path):
    """Every test file in exactly one shard, the same ones every run; the shards' reports add up to one."""
    for d in ("a", "b"):
        (tmp_path / d).mkdir()
        for k in range(5):
            (tmp_path / d / f"test_{k}.py").write_text("")
    (tmp_path / "a" / "support.py").write_text("")
    shards = nonfinite.shards_of(str(tmp_path))
    files = [f for group in shards for f in group]
    assert len(shards) == min(nonfinite.SHARDS, 10) and sorted(files) == sorted(set(files)) and len(files) == 10
    assert shards == nonfinite.shards_of(str(tmp_path))
    assert nonfinite.shards_of("tests/core/test_strings.py") == [["tests/core/test_strings.py"]]

    def part(valid, finding, record, anonymous):
        return {"routines": ["ns.f", "ns.g"], "report": {"ns.f": {"valid": valid, "refused": 2}},
                "findings": {"ns.f": [finding]}, "stateful": {}, "failures": {},
                "anonymous": {"ns.g": [anonymous, "text"]}, "cut": {}, "records": [["ns.g", record]]}
    res = nonfinite.merged([part(3, "a = nan", "r1", 1), part(30, "b = inf", "r2", 2)])
    assert res["report"] == {"ns.f": {"valid": 33, "refused": 4}}
    assert res["findings"] == {"ns.f": ["a = nan", "b = inf"]}
    assert res["anonymous"] == {"ns.g": [3, "text"]}
    assert res["records"] == [("ns.g", "r1"), ("ns.g", "r2")]
