"""Buckling lists of every damage site and section."""
import numpy as np
import pytest

import _qwelta
from error_support import message

sub = _qwelta.sublaminate

CFRP = np.array([140e9, 10e9, 10e9, 0.3, 0.3, 0.45, 5e9, 5e9, 3.5e9])
FILL = 2147483647
NPLIES = 4


def sections(angles, thickness, strengths):
    """plyelastic, plyorientation, plythickness of nsec sections of NPLIES plies."""
    nsec = len(angles)
    elastic = np.tile(CFRP.reshape(9, 1, 1), (1, NPLIES, nsec))
    return (np.asarray(strengths, float), elastic, np.asarray(angles, float).T.copy(order="F"),
            np.asarray(thickness, float).T.copy(order="F"))


ANGLES = [[0.0, 45.0, -45.0, 90.0], [0.0, 90.0, 90.0, 0.0], [30.0, 0.0, 0.0, 30.0]]
THICK = [[0.1e-3, 0.2e-3, 0.2e-3, 0.4e-3], [0.2e-3] * 4, [0.3e-3, 0.1e-3, 0.1e-3, 0.3e-3]]
STRENGTHS = [500e6, 600e6, 700e6]
# Two damage sites: site 2 has no delamination large enough to count.
DELAMDDS = np.zeros((3, NPLIES - 1, 2), order="F")
DELAMDDS[:, :, 0] = [[0.02, 0.01, 0.015], [0.015, 0.01, 0.01], [0.0, 30.0, 45.0]]
DELAMDDS[:, 0, 1] = [1e-11, 0.02, 0.0]
SHAPES = np.array([[1, 2, 1], [1, 1, 1]], np.int32).T.copy(order="F")


def run(sectionlist, **kw):
    cs, elastic, angles, thick = sections(ANGLES[:sectionlist.shape[1]], THICK[:sectionlist.shape[1]],
                                          STRENGTHS[:sectionlist.shape[1]])
    return sub.getbukdatafromdds(DELAMDDS, SHAPES, cs, elastic, angles, thick,
                                 np.asarray(sectionlist, np.int32, order="F"), **kw)


def analysis(s, np_, d):
    """The search on the first np_ plies of section s for site d (counted from 0)."""
    cs, elastic, angles, thick = sections(ANGLES, THICK, STRENGTHS)
    return sub.delaminatedbucklinganalysis(cs[s], elastic[:, :np_, s], angles[:np_, s], thick[:np_, s],
                                           DELAMDDS[:, :np_ - 1, d], SHAPES[:np_ - 1, d])


def test_full_sections_hold_the_search_of_each_site(record):
    lst = np.tile(np.arange(1, NPLIES + 1).reshape(NPLIES, 1), (1, 3))
    reals, ints = run(lst)
    assert reals.shape == (12, NPLIES - 1, 2, 3) and ints.shape == (4, NPLIES - 1, 2, 3)
    for s in range(3):
        for d in range(2):
            _, r, i = analysis(s, NPLIES, d)
            assert np.array_equal(reals[:, :, d, s], r) and np.array_equal(ints[:, :, d, s], i)
    # Site 2 has no delamination: the default record with every ply.
    assert ints[:, 0, 1, 0].tolist() == [1, 1, NPLIES, 0]
    assert reals[:3, 0, 1, 2].tolist() == [0.0, 1.0, STRENGTHS[2]]
    assert record.errstat == 0


def test_short_sections_keep_the_fill_values_past_their_plies():
    lst = np.array([[1, 2, 3, FILL], [1, 2, FILL, FILL], [FILL] * NPLIES], np.int32).T
    reals, ints = run(lst)
    # Section 1, three plies: columns 1..2 are its own, column 3 keeps -1
    # unless the final record lands there.
    _, r, i = analysis(0, 3, 0)
    assert np.array_equal(ints[:, :2, 0, 0], i) and np.array_equal(reals[:, :2, 0, 0], r)
    assert ints[:, 0, 1, 0].tolist() == [1, 1, 3, 0] and ints[:, 2, 1, 0].tolist() == [-1] * 4
    assert not np.any(reals[:, 1:, 1, 0])
    # Section 3 holds no ply: everything keeps its fill value.
    assert np.all(ints[:, :, :, 2] == -1) and not np.any(reals[:, :, :, 2])


def test_the_final_record_of_a_short_section_lands_in_the_next_column():
    # The thin bottom ply buckles first; ply 2 follows over the same delamination in column 2.
    lst = np.array([[1, 2, FILL, FILL]], np.int32).T
    reals, ints = run(lst)
    assert ints[:, :, 0, 0].tolist() == [[1, 1, -1], [1, 2, -1], [1, 2, -1], [0, 0, -1]]
    _, r, i = analysis(0, 2, 0)
    assert np.array_equal(reals[:, :1, 0, 0], r)
    assert reals[0, 1, 0, 0] > 0


def test_a_section_starting_with_the_fill_value_has_no_plies():
    lst = np.array([[FILL, 2, 3, 4]], np.int32).T
    reals, ints = run(lst)
    for d in range(2):
        assert ints[:, 0, d, 0].tolist() == [1, 1, 0, 0]
        assert reals[:, 0, d, 0].tolist() == [0.0, 1.0, STRENGTHS[0]] + [0.0] * 9
        assert np.all(ints[:, 1:, d, 0] == -1) and not np.any(reals[:, 1:, d, 0])


def test_the_fill_value_can_be_chosen():
    lst = np.array([[1, 2, 0, 0]], np.int32).T
    reals, ints = run(lst, defint=0)
    assert np.array_equal(ints[:, :, 0, 0], run(np.array([[1, 2, FILL, FILL]], np.int32).T)[1][:, :, 0, 0])
    reals, ints = run(lst)  # no fill value in the column: all four plies
    assert np.array_equal(ints[:, :, 0, 0], analysis(0, NPLIES, 0)[2])


def test_counts_default_to_the_array_shapes_and_are_checked():
    lst = np.arange(1, NPLIES + 1, dtype=np.int32).reshape(NPLIES, 1)
    reals, ints = run(lst, ndmg=2, nplies=NPLIES, nsec=1)
    assert reals.shape == (12, NPLIES - 1, 2, 1)
    for wrong in ({"nplies": NPLIES + 1}, {"ndmg": 1}, {"nsec": 2}):
        with pytest.raises((ValueError, _qwelta.__qwelta_error)):
            run(lst, **wrong)


def test_a_single_ply_job_has_no_columns():
    reals, ints = sub.getbukdatafromdds(np.zeros((3, 0, 2)), np.zeros((0, 2), np.int32), [500e6],
                                        CFRP.reshape(9, 1, 1), [[0.0]], [[1e-3]], np.array([[1]], np.int32))
    assert reals.shape == (12, 0, 2, 1) and ints.shape == (4, 0, 2, 1)


@pytest.mark.parametrize("what, bad, text", [
    ("thickness", -0.1e-3, "Thickness of ply 3 (section 2) < 0 or not finite, called by getbukdatafromdds."),
    ("thickness", np.nan, "Thickness of ply 3 (section 2) < 0 or not finite, called by getbukdatafromdds."),
    ("angle", np.nan, "Angle of ply 3 (section 2) not finite, called by getbukdatafromdds."),
    # A NaN constant or strength gave finite lists with errstat 0.
    ("elastic", np.nan, "plyelastic(2,3) not a finite number of section 2"),
    ("strength", np.inf, "comprstrength(2) not a finite number"),
])
def test_a_section_with_a_negative_or_non_finite_ply_thickness_is_refused_alone(record, what, bad, text):
    """Section 2's ply 3 is refused by name: its lists keep their fill values, the other sections hold their
    own searches."""
    lst = np.tile(np.arange(1, NPLIES + 1).reshape(NPLIES, 1), (1, 3))
    cs, elastic, angles, thick = sections(ANGLES, THICK, STRENGTHS)
    if what == "elastic":
        elastic[1, 2, 1] = bad
    elif what == "strength":
        cs[1] = bad
    else:
        (thick if what == "thickness" else angles)[2, 1] = bad
    reals, ints = sub.getbukdatafromdds(DELAMDDS, SHAPES, cs, elastic, angles, thick,
                                        np.asarray(lst, np.int32, order="F"))
    assert record.errstat == -2
    assert message() == (text if text.endswith(".") else text + " in GetBukDataFromDDS")
    assert np.all(ints[:, :, :, 1] == -1) and not np.any(reals[:, :, :, 1])
    for s in (0, 2):
        for d in range(2):
            _, r, i = analysis(s, NPLIES, d)
            np.testing.assert_allclose(reals[:, :, d, s], r, rtol=1e-15, atol=0.0)
            assert np.array_equal(ints[:, :, d, s], i)


def test_a_site_with_a_delamination_size_that_is_not_a_number_is_refused_alone(record):
    """A NaN size of site 1 (it gave finite lists with errstat 0): site 1 keeps its fill values in every section,
    site 2 holds its own searches."""
    lst = np.tile(np.arange(1, NPLIES + 1).reshape(NPLIES, 1), (1, 3))
    cs, elastic, angles, thick = sections(ANGLES, THICK, STRENGTHS)
    delamdds = DELAMDDS.copy(order="F")
    delamdds[1, 2, 0] = np.nan
    reals, ints = sub.getbukdatafromdds(delamdds, SHAPES, cs, elastic, angles, thick,
                                        np.asarray(lst, np.int32, order="F"))
    assert record.errstat == -2
    assert message() == "delamdds(2,3,1) not a finite number in GetBukDataFromDDS"
    assert np.all(ints[:, :, 0] == -1) and not np.any(reals[:, :, 0])
    for s in range(3):
        _, r, i = analysis(s, NPLIES, 1)
        np.testing.assert_allclose(reals[:, :, 1, s], r, rtol=1e-15, atol=0.0)
        assert np.array_equal(ints[:, :, 1, s], i)
