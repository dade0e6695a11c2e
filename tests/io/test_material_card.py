"""The material card: blocks, per-ply tables, global values and faults."""
import numpy as np
import pytest

import _qwelta
from error_support import message

io = _qwelta.iohandling
mat = _qwelta.materialdata
LARGEST = np.finfo(np.float64).max
NONE = 2147483647


def read(job, text, matidlist=((1,),), nplies=None, nsec=None):
    ids = np.array(matidlist, dtype=np.int32, order="F")
    if ids.size:
        mat.matidlist = ids
    (job / "MaterialCard.qwl").write_text(text)
    io.getmaterialdatafromfile(_qwelta.jobdata.jobfilepath, _qwelta.jobdata.joboutdir,
                               nplies or ids.shape[0], nsec or ids.shape[1])


ELASTIC9 = "140000 9000 9000 0.3 0.3 0.45 5000 5000 3100"
STRENGTH10 = "2000 50 50 1200 200 200 80 80 60 90"


def test_empty_card_creates_the_arrays_at_their_initial_sizes(job, record):
    read(job, "** no material\n", matidlist=((1, 1), (NONE, 1)))
    expect = {"pfflags": (5, 2, 2), "peflags": (5, 2, 2), "pelimits": (12, 2, 2), "peprops": (9, 2, 2),
              "psprops": (10, 2, 2), "phprops": (1, 2, 2), "pfprops": (1, 2, 2), "pdprops": (1, 2, 2),
              "cuprops": (7, 8, 2, 2), "secantprops": (1, 1, 2), "flowprops": (1, 1, 3),
              "normalprops": (1, 1, 2), "shearprops": (1, 1, 2), "alpha1props": (1, 1, 2),
              "equivalentstress": (1, 2), "regularization": (1,)}
    for name, shape in expect.items():
        assert getattr(mat, name).shape == shape, name
    assert not np.any(mat.pfflags) and not np.any(mat.peprops) and not np.any(mat.psprops)
    assert np.all(mat.pelimits == -1) and np.all(mat.pdprops == LARGEST) and np.all(mat.cuprops == LARGEST)
    np.testing.assert_array_equal(mat.temperatures, [LARGEST])
    counts = ["ntempdata", "nflowdata", "nsecantdata", "nnormaldata", "nsheardata",
              "nalpha1data", "nalpha2data", "nalpha3data"]
    assert [int(getattr(mat, c)) for c in counts] == [1] * 8
    assert int(record.errstat) == 0


STRAY_ELASTIC = "+Elastic\n1 2 3 4 5 6 7 8 9\n"   # before every block: read by none


def test_block_fills_the_plies_of_its_material(job, record):
    card = f"""** material 3 is used by plies 1 and 3 of section 2
{STRAY_ELASTIC}++Begin Material, MatID=3
+Elastic
{ELASTIC9}
+Strength
{STRENGTH10}
+Hygrothermal
1e-6, 2e-5
+Fracture
0.3 0.9 1.0
+Failure
1 2 3
+Failure, TYPE=EVOLUTION
4 5 6 7 8
+Failure, TYPE=DEGRADATION
0.1 0.2 0.3 0.4 0.5 0.6
+Failure, TYPE=PROPERTIES
0.35 0.25
+ModelID
4
++End Material
"""
    read(job, card, matidlist=((1, 3), (1, 2), (1, 3)))
    e = np.array(ELASTIC9.split(), float)
    s = np.array(STRENGTH10.split(), float)
    for p, q in [(0, 1), (2, 1)]:
        np.testing.assert_array_equal(mat.peprops[:, p, q], e)
        np.testing.assert_array_equal(mat.psprops[:, p, q], s)
        np.testing.assert_array_equal(mat.phprops[:, p, q], [1e-6, 2e-5])
        np.testing.assert_array_equal(mat.pfprops[:, p, q], [0.3, 0.9, 1.0])
        np.testing.assert_array_equal(mat.pfflags[:, p, q], [1, 2, 3, 0, 0])
        np.testing.assert_array_equal(mat.peflags[:, p, q], [4, 5, 6, 7, 8])
        np.testing.assert_array_equal(mat.pelimits[:, p, q], [0.1, 0.2, 0.3, 0.4, 0.5, 0.6] * 2)
        np.testing.assert_array_equal(mat.pdprops[:, p, q], [0.35, 0.25])
    untouched = np.ones((3, 2), bool)
    untouched[[0, 2], 1] = False
    assert not np.any(mat.peprops[:, untouched]) and np.all(mat.pelimits[:, untouched] == -1)
    assert int(mat.modelid) == 4
    # the keyword before the block, whose values no block reads, is noted first (it was lost unsaid)
    assert int(record.errstat) == -1
    assert message() == "MaterialCard.qwl line 2, +Elastic: outside every block; not read."
    assert record.errintv[:2].tolist() == [2, 0]
    # without it, plies of material 1, which the card does not give, are named
    record.rsxerr(1)
    read(job, card.replace(STRAY_ELASTIC, ""), matidlist=((1, 3), (1, 2), (1, 3)))
    assert int(record.errstat) == -1
    assert message() == "MaterialCard.qwl: no block for material 1."


def test_isotropic_constants_and_dropped_counts(job, record):
    read(job, """++Begin Material, MatID=1
+Elastic
70000 0.25
+Failure, TYPE=DEGRADATION
1 2 3 4 5 6 7
+Hygrothermal
1 2 3 4 5 6
++End Material
++Begin Material, MatID=2
+Elastic
1 2 3 4 5 6 7 8 9 10
++End Material
""", matidlist=((1, 2),))
    g = 70000 / 2.5
    assert mat.peprops.shape == (10, 1, 2)
    np.testing.assert_allclose(mat.peprops[:, 0, 0], [70000] * 3 + [0.25] * 3 + [g] * 3 + [0])
    assert not np.any(mat.peprops[:, 0, 1])
    assert np.all(mat.pelimits == -1)
    # up to five hygrothermal values are stored: the first five of six (noted), in the plies of material 1
    assert mat.phprops.shape == (5, 1, 2)
    np.testing.assert_array_equal(mat.phprops[:, 0, :].T, [[1, 2, 3, 4, 5], [0] * 5])
    # a degradation count of neither 6 nor 12 is named, as the elastic count that no layout expands
    # (line 10) is; the first of the two refusals is what the record shows
    assert int(record.errstat) == -2
    assert message() == "MaterialCard.qwl line 4, +Failure: 7 degradation limits; 6 or 12 expected."
    assert record.errintv[:2].tolist() == [4, 7]


def test_same_number_twice_later_block_replaces_what_it_gives(job):
    read(job, f"""++Begin Material, MatID=1
+Elastic
{ELASTIC9}
+Strength
{STRENGTH10}
++End Material
++Begin Material, MatID=1
+Elastic
1 2 3 4 5 6 7 8 9
++End Material
""")
    np.testing.assert_array_equal(mat.peprops[:, 0, 0], np.arange(1, 10))
    np.testing.assert_array_equal(mat.psprops[:, 0, 0], np.array(STRENGTH10.split(), float))


def test_unmatched_block_still_sets_the_global_values(job):
    read(job, f"""++Begin Material, MatID=9
+Elastic
{ELASTIC9}
+ModelID
3
+Regularization, TYPE=VISCOUS
0.5 1e-4
+Calibration, TYPE=Ratio
0.75
+I10
12.5
++End Material
""")
    assert not np.any(mat.peprops)
    assert int(mat.modelid) == 3
    np.testing.assert_array_equal(mat.regularization, [0.5, 1e-4])
    np.testing.assert_array_equal(mat.r_crit, [0.75])
    np.testing.assert_array_equal(mat.i10, [12.5])


def test_block_without_end_and_keywords_between_blocks(job, record):
    read(job, f"""++Begin Material, MatID=1
+Strength
{STRENGTH10}
++End Material
+Elastic
{ELASTIC9}
++Begin Material, MatID=1
+Elastic
{ELASTIC9}
""")
    assert not np.any(mat.peprops)
    assert np.any(mat.psprops)
    # the block the card leaves open is named with the line it begins on
    assert int(record.errstat) == -2
    assert message() == "MaterialCard.qwl line 7, ++Begin Material: not closed by ++End Material."
    assert record.errintv[:2].tolist() == [7, 1]


def test_second_call_reproduces_the_values(job):
    card = f"++Begin Material, MatID=1\n+Elastic\n{ELASTIC9}\n+Failure, TYPE=PROPERTIES\n1 2\n++End Material\n"
    read(job, card)
    first = {n: np.array(getattr(mat, n)) for n in ["peprops", "pdprops", "temperatures"]}
    read(job, card)
    for n, v in first.items():
        np.testing.assert_array_equal(getattr(mat, n), v)


def test_without_matidlist_arrays_are_made_but_nothing_stored(job, record):
    mat.modelid = 0
    read(job, f"++Begin Material, MatID=1\n+Elastic\n{ELASTIC9}\n+ModelID\n5\n++End Material\n", matidlist=np.zeros((0, 0)),
         nplies=2, nsec=1)
    assert mat.peprops.shape == (9, 2, 1) and not np.any(mat.peprops)
    assert int(mat.modelid) == 0


def test_no_card_and_no_fallback_change_nothing(job, record):
    io.getmaterialdatafromfile(str(job / "nothing"), str(job / "nowhere"), 1, 1)
    assert mat.peprops is None or np.size(mat.peprops) == 0


@pytest.mark.parametrize(
    "repeat",
    ["+Elastic\n1 2 3 4 5 6 7 8 9", "+Failure\n7 7 7", "+Temperature\n400", "+GelPoint\n9"],
)
def test_keyword_given_twice_keeps_the_first_and_records(job, record, repeat):
    keyword = repeat.split("\n")[0]
    read(job, f"""++Begin Material, MatID=1
+Elastic
{ELASTIC9}
+Failure
1 2 3
+Temperature
293.15
+GelPoint
0.5
{repeat}
++End Material
""")
    assert int(record.errstat) == -2
    assert message() == f"MaterialCard.qwl line 10, {keyword}: given twice; the first is kept."
    assert record.errintv[:2].tolist() == [10, 0]
    np.testing.assert_array_equal(mat.peprops[:9, 0, 0], np.array(ELASTIC9.split(), float))
    np.testing.assert_array_equal(mat.pfflags[:, 0, 0], [1, 2, 3, 0, 0])


def test_block_opened_inside_another_is_a_fault(job, record):
    read(job, f"""++Begin Material, MatID=1
+Elastic
{ELASTIC9}
++Begin Material, MatID=1
+Strength
{STRENGTH10}
++End Material
""")
    assert int(record.errstat) == -2
    assert message() == "MaterialCard.qwl line 4, ++Begin Material: material 1 not closed."
    assert record.errintv[:2].tolist() == [4, 1]
    assert not np.any(mat.peprops) and np.any(mat.psprops)


def test_larger_plies_than_matidlist_stay_inside(job, record):
    # nplies and nsec beyond the extents of matidlist only size the new arrays.
    read(job, f"++Begin Material, MatID=1\n+Elastic\n{ELASTIC9}\n++End Material\n", matidlist=((1,),),
         nplies=3, nsec=2)
    assert mat.peprops.shape == (9, 3, 2)
    assert np.count_nonzero(mat.peprops.any(axis=0)) == 1


def test_first_block_without_a_readable_number_stores_no_ply(job):
    mat.modelid = 0
    read(job, f"++Begin Material, MatID=x\n+Elastic\n{ELASTIC9}\n+ModelID\n6\n++End Material\n", matidlist=((0,),))
    assert not np.any(mat.peprops)
    assert int(mat.modelid) == 6


@pytest.mark.parametrize("count", [0, 1, 3, 4, 6, 7, 8, 10, 18])
def test_unsupported_elastic_counts_keep_the_rows_and_record(job, record, count):
    read(job, "++Begin Material, MatID=1\n+Elastic\n" + " ".join(["1.5"] * count) + "\n++End Material\n")
    assert int(record.errstat) == -2
    assert message() == f"MaterialCard.qwl line 2, +Elastic: {count} values; 2, 5 or 9 expected."
    assert record.errintv[:2].tolist() == [2, count]
    assert not np.any(mat.peprops)
