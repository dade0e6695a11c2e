"""The section card: sections, plies and through-thickness coordinates."""
import numpy as np
import pytest

import _qwelta
from error_support import card_record, message

io = _qwelta.iohandling
sec = _qwelta.sectiondata
mat = _qwelta.materialdata
FILL = 2147483647


def read(job, text):
    (job / "SectionCard.qwl").write_text(text)
    io.getsectiondatafromfile(_qwelta.jobdata.jobfilepath, _qwelta.jobdata.joboutdir)


QUASI_ISOTROPIC = """** one section
++Begin Section, SecID=7
+Material
1
+Orientation
0, 45, -45, 90
+Thickness
0.125
+Extension
1 2
+Strength
  500.0
++End Section
"""


def test_one_section_of_four_plies(job):
    read(job, QUASI_ISOTROPIC)
    assert (int(sec.nsec), int(sec.nplies)) == (1, 4)
    np.testing.assert_array_equal(mat.matidlist, [[1], [1], [1], [1]])
    np.testing.assert_array_equal(sec.plyorientation[:, 0], [0, 45, -45, 90])
    np.testing.assert_array_equal(sec.plythickness[:, 0], [0.125] * 4)
    np.testing.assert_allclose(sec.plyzcoord[:, 0], np.linspace(-0.25, 0.25, 9), atol=1e-15)
    np.testing.assert_array_equal(sec.secidlist, [7])
    np.testing.assert_array_equal(sec.seflags, [[1], [2]])
    np.testing.assert_array_equal(sec.xcstrength, [500.0])
    assert sec.sehmatrix.shape == (2, 2, 1) and sec.sefmatrix.shape == (9, 4, 1)


def test_two_sections_of_four_and_two_plies(job):
    read(job, """++Begin Section, SecID=1
+Material
1 2 2 1
+Orientation
0 90 90 0
+Thickness
0.1 0.2 0.2 0.1
++End Section
++Begin Section, SecID=2
+Material
3, 3
+Orientation
45 -45
+Thickness
0.5
++End Section
""")
    assert (int(sec.nsec), int(sec.nplies)) == (2, 4)
    np.testing.assert_array_equal(mat.matidlist, [[1, 3], [2, 3], [2, FILL], [1, FILL]])
    np.testing.assert_array_equal(sec.secidlist, [1, 2])
    np.testing.assert_allclose(sec.plyzcoord[:, 0], [-0.3, -0.25, -0.2, -0.1, 0, 0.1, 0.2, 0.25, 0.3], atol=1e-15)
    # two plies of 0.5: five coordinates, the rest left at zero
    np.testing.assert_allclose(sec.plyzcoord[:, 1], [-0.5, -0.25, 0, 0.25, 0.5, 0, 0, 0, 0], atol=1e-15)


def test_single_ply_without_material_keeps_material_one(job):
    read(job, "++Begin Section, SecID=3\n+Orientation\n30\n+Thickness\n2.0\n++End Section\n")
    np.testing.assert_array_equal(mat.matidlist, [[1]])
    np.testing.assert_allclose(sec.plyzcoord[:, 0], [-1, 0, 1])
    assert int(_qwelta.errorhandling.errstat) == 0


@pytest.mark.parametrize("card, number, column", [
    ("++Begin Section, SecID=4\n+Orientation\n0 90\n+Thickness\n0.5\n++End Section\n", 4, 1),
    ("++Begin Section, SecID=1\n+Material\n2\n+Orientation\n0 90 0\n++End Section\n"
     "++Begin Section, SecID=9\n+Orientation\n45 -45\n++End Section\n", 9, 2),
    # a material block after the end line belongs to no section
    ("++Begin Section, SecID=1\n+Material\n2\n+Orientation\n0 90\n++End Section\n"
     "++Begin Section, SecID=2\n+Orientation\n45\n++End Section\n+Material\n3\n", 2, 2),
])
def test_section_without_material_is_recorded(job, card, number, column):
    read(job, card)
    assert card_record() == (-1, f"SectionCard.qwl: section {number} has plies but no material.", [number, column])
    assert mat.matidlist[0, column - 1] == FILL


def test_section_without_material_names_an_unknown_keyword_of_its_block(job):
    read(job, "++Begin Section, SecID=4\n+Materal\n1\n+Orientation\n0 90\n+Strength\n5\n++End Section\n")
    assert card_record() == (-1, "SectionCard.qwl line 2: '+Materal' is not a keyword of this card.", [2, 4])


@pytest.mark.parametrize("lists, text, intv", [
    ("+Material\n+Orientation\n0 90\n", "line 2, +Material: 0 values for 2 plies; 1 or 2 expected.", [2, 0]),
    ("+Orientation\n0 90 0\n+Material\n1 2\n", "line 4, +Material: 2 values for 3 plies; 1 or 3 expected.",
     [4, 2]),
    ("+Orientation\n0 90\n+Thickness\n1 1 1\n", "line 4, +Thickness: 3 values for 2 plies; 1 or 2 expected.",
     [4, 3]),
])
def test_per_ply_list_of_another_length_is_refused(job, lists, text, intv):
    read(job, f"++Begin Section, SecID=4\n{lists}++End Section\n")
    assert card_record() == (-2, "SectionCard.qwl " + text, intv)


def test_insitu_strength_reads_no_value(job):
    read(job, "++Begin Section, SecID=1\n+Strength, TYPE=INSITU\n123.0\n+Orientation\n0\n++End Section\n")
    assert sec.xcstrength[0] == 0.0
    np.testing.assert_array_equal(sec.plyorientation, [[0.0]])
    # the value under it is read by no keyword: noted, naming its line
    assert card_record() == (-1, "SectionCard.qwl line 3: values passed over; no keyword reads them.", [3, 1])


def test_strength_without_value_is_noted_as_none_given_and_keeps_end_line(job):
    # a strength of no values is no strength: 0, as a section without "+Strength" has, noted
    read(job, "++Begin Section, SecID=4\n+Strength\n\n++End Section\n")
    assert card_record() == (-1, "SectionCard.qwl line 2, +Strength: no values.", [2, 0])
    assert sec.xcstrength.tolist() == [0.0]
    np.testing.assert_array_equal(sec.secidlist, [4])  # the end line was still read as a keyword


@pytest.mark.parametrize(
    "opening, expected",
    [
        ("++Begin Section, SecID=12", [12]),
        ("++Begin Section, XXXXXX12", [12]),  # six characters skipped whatever they are
    ],
)
def test_section_number(job, opening, expected):
    read(job, f"++Begin Section, SecID=5\n++End Section\n{opening}\n++End Section\n")
    assert int(sec.nsec) == 2
    np.testing.assert_array_equal(sec.secidlist, [5] + expected)


@pytest.mark.parametrize("opening, text, intv", [
    # no integer, or no label at all: no number, never the previous block's
    ("++Begin Section, SecID=ab", "line 3, ++Begin Section: no section number.", [3, 0]),
    ("++Begin Section", "line 3, ++Begin Section: no section number.", [3, 0]),
    ("\t++Begin Section,", "line 3, ++Begin Section: no section number.", [3, 0]),
    # the number of an earlier block
    ("++Begin Section, SecID=5", "line 3, ++Begin Section: section 5 also on line 1.", [3, 5]),
])
def test_section_without_a_number_of_its_own_is_refused(job, opening, text, intv):
    read(job, f"++Begin Section, SecID=5\n++End Section\n{opening}\n++End Section\n")
    assert card_record() == (-2, "SectionCard.qwl " + text, intv)


def test_orientation_with_options_counts_and_reads_its_plies(job):
    read(job, "++Begin Section, SecID=1\n+Orientation, X=1\n0 90\n++End Section\n")
    assert int(sec.nplies) == 2
    np.testing.assert_array_equal(sec.plyorientation[:, 0], [0.0, 90.0])
    # the option is none the card uses: noted, naming it
    assert int(_qwelta.errorhandling.errstat) == -1
    assert message() == "SectionCard.qwl line 2, +Orientation: option 'X=1' not used."


def test_plies_are_counted_by_the_orientations_the_blocks_read(job):
    # one outside a block is read by nothing, and counts no ply
    read(job, "+Orientation\n1 2 3 4 5\n++Begin Section, SecID=1\n+Orientation\n0 90\n++End Section\n")
    assert int(sec.nplies) == 2
    np.testing.assert_array_equal(sec.plyorientation[:, 0], [0.0, 90.0])


def test_more_end_lines_than_sections_store_nothing_beyond(job):
    read(job, "++Begin Section, SecID=1\n+Orientation\n10\n++End Section\n"
              "+Orientation\n20\n++End Section\n++End Section\n")
    assert int(sec.nsec) == 1
    np.testing.assert_array_equal(sec.plyorientation, [[10.0]])
    np.testing.assert_array_equal(sec.secidlist, [1])


def test_second_reading_writes_into_existing_tables(job):
    read(job, QUASI_ISOTROPIC)
    read(job, QUASI_ISOTROPIC.replace("0, 45, -45, 90", "90 90 0 0").replace("SecID=7", "SecID=8"))
    assert sec.plyorientation.shape == (4, 1)
    np.testing.assert_array_equal(sec.plyorientation[:, 0], [90, 90, 0, 0])
    np.testing.assert_array_equal(sec.secidlist, [8])


def test_no_card_and_no_fallback_change_nothing(job):
    io.getsectiondatafromfile(str(job / "none.inp"), str(job / "nowhere"))
    assert (int(sec.nsec), int(sec.nplies)) == (1, 1)
    assert sec.plyorientation is None and mat.matidlist is None


def test_fallback_file_is_read(job):
    (job / "job.inp").write_text(QUASI_ISOTROPIC)
    io.getsectiondatafromfile(str(job / "job.inp"), str(job / "nowhere"))
    assert int(sec.nplies) == 4


def test_a_directory_named_like_the_card_does_not_open(job):
    (job / "SectionCard.qwl").mkdir()
    io.getsectiondatafromfile(_qwelta.jobdata.jobfilepath, _qwelta.jobdata.joboutdir)
    assert sec.plyorientation is None
