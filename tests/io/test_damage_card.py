"""The damage card: sites, damaged zones per kind and ply, outlines."""
import numpy as np
import pytest

import _qwelta
from error_support import message

io = _qwelta.iohandling
dmg = _qwelta.damagedata
buk = _qwelta.bukdata
LARGEST = np.finfo(np.float64).max


def read(job, text, nplies=3, nsec=2):
    (job / "DamageCard.qwl").write_text(text)
    io.getdamagedatafromfile(_qwelta.jobdata.jobfilepath, _qwelta.jobdata.joboutdir, nplies, nsec)


def unallocated(a):
    return a is None or np.size(a) == 0


def test_sites_positions_and_fibre_zones(job, record):
    read(job, """** two sites
++Begin Damage, DmgID=1
++End Damage
++Begin Damage, DmgID=2
+Position
10.0, 20.0, 0.5, 45.0
+Abstraction, TYPE=Fiber
1, 5.0, 3.0, 0
2, 4.0, 2.0, 0
++End Damage
""")
    assert int(dmg.ndmg) == 2
    assert dmg.dmgplane.shape == (4, 2)
    np.testing.assert_array_equal(dmg.dmgplane[:, 1], [10.0, 20.0, 0.5, 45.0])
    np.testing.assert_array_equal(dmg.dmgplane[:, 0], [-LARGEST] * 4)
    assert dmg.fiberdds.shape == (3, 3, 2)
    np.testing.assert_array_equal(dmg.fiberdds[:, :, 1], [[5.0, 4.0, 0.0], [3.0, 2.0, 0.0], [0.0, 0.0, 0.0]])
    assert not np.any(dmg.fiberdds[:, :, 0])
    for name in ["generaldds", "matrixdds", "delamdds", "coredds", "userdds", "dmgpoints"]:
        assert unallocated(getattr(dmg, name)), name
    assert int(record.errstat) == 0


def test_longest_position_block_sizes_the_plane(job):
    read(job, """++Begin Damage, DmgID=1
+Position
1 2 3
4 5 6
++End Damage
""")
    np.testing.assert_array_equal(dmg.dmgplane[:, 0], [1, 2, 3, 4, 5, 6])


@pytest.mark.parametrize("options", ["TYPE=fiber", "TYPE=FIBER", "TYPE=Nothing"])
def test_kind_words_count_with_their_case(job, options):
    read(job, f"++Begin Damage, DmgID=1\n+Abstraction, {options}\n1 2 3 4\n++End Damage\n")
    for name in ["generaldds", "fiberdds", "matrixdds", "delamdds", "coredds", "userdds"]:
        assert unallocated(getattr(dmg, name)), name


DELAMINATION = "++Begin Damage, DmgID=1\n+Abstraction, TYPE=Delamination\n1 7 8 0\n2 6 5 0\n++End Damage\n"


def test_delamination_per_interface_with_buckling_lists(job):
    read(job, DELAMINATION, nplies=4, nsec=2)
    assert dmg.delamdds.shape == (3, 3, 1)
    np.testing.assert_array_equal(dmg.delamdds[:2, :, 0], [[7, 6, 0], [8, 5, 0]])
    assert buk.bukintdatalist.shape == (4, 3, 1, 2) and not np.any(buk.bukintdatalist)
    assert buk.bukrealdatalist.shape == (12, 3, 1, 2) and not np.any(buk.bukrealdatalist)


def test_delamination_in_a_one_ply_laminate_is_passed_over(job):
    read(job, DELAMINATION, nplies=1, nsec=1)
    assert unallocated(dmg.delamdds)
    assert unallocated(buk.bukintdatalist) and unallocated(buk.bukrealdatalist)


@pytest.mark.parametrize("options", ["TYPE=Core, LayID=2", "LayID=2, TYPE=Core", "Layer=2,TYPE=Core"])
def test_outline_of_a_layer_and_kind(job, options):
    read(job, f"""++Begin Damage, DmgID=1
+Table, {options}
0 0 0 1 1 0
++End Damage
++Begin Damage, DmgID=2
+Table, TYPE=User, LayID=3
1 2 3 4 5 6 7 8 9
++End Damage
""")
    assert dmg.dmgpoints.shape == (9, 3, 6, 2)
    np.testing.assert_array_equal(dmg.dmgpoints[:6, 1, 4, 0], [0, 0, 0, 1, 1, 0])
    np.testing.assert_array_equal(dmg.dmgpoints[6:, 1, 4, 0], [LARGEST] * 3)
    np.testing.assert_array_equal(dmg.dmgpoints[:, 2, 5, 1], np.arange(1, 10))
    assert np.count_nonzero(dmg.dmgpoints != LARGEST) == 15


def test_user_zones_without_general_ones(job):
    read(job, "++Begin Damage, DmgID=1\n+Abstraction, TYPE=User\n1 0.5 0.25 9\n++End Damage\n")
    np.testing.assert_array_equal(dmg.userdds[:2, 0, 0], [0.5, 0.25])
    assert unallocated(dmg.generaldds)


def test_keywords_outside_a_block_are_passed_over(job, record):
    read(job, "+Position\n1 2 3 4\n++Begin Damage, DmgID=1\n++End Damage\n+Abstraction, TYPE=Matrix\n1 2 3 4\n")
    assert int(dmg.ndmg) == 1
    assert unallocated(dmg.dmgplane) and unallocated(dmg.matrixdds)
    # read by no block: the first is noted (they were lost unsaid)
    assert int(record.errstat) == -1
    assert message() == "DamageCard.qwl line 1, +Position: outside every block; not read."


@pytest.mark.parametrize("card, errstat", [
    # layers outside 1..nplies, no kind word at the sixth character (a kind the card does not know: noted)
    ("++Begin Damage, DmgID=1\n+Table, TYPE=Core, LayID=9\n1 2 3\n++End Damage\n", 0),
    ("++Begin Damage, DmgID=1\n+Table, TYPE=Core, LayID=-1\n1 2 3\n++End Damage\n", 0),
    ("++Begin Damage, DmgID=1\n+Table, KIND=Cork, LayID=1\n1 2 3\n++End Damage\n", -1),
])
def test_layers_outside_the_arrays_write_nothing(job, record, card, errstat):
    read(job, card)
    assert unallocated(dmg.dmgpoints) or np.all(dmg.dmgpoints == LARGEST)
    assert int(record.errstat) == errstat
    if errstat:
        assert message() == "DamageCard.qwl line 2, +Table: 'KIND=Cork, LayID=1' passed over."
        assert record.errintv[:2].tolist() == [2, 1]


@pytest.mark.parametrize("site, text", [
    (5, "++Begin Damage, DmgID=5\n+Position\n1 2 3 4\n+Abstraction, TYPE=General\n1 2 3 4\n++End Damage\n"),
    (0, "++Begin Damage, DmgID=0\n+Table, TYPE=Core, LayID=1\n1 2 3\n++End Damage\n"),
    (-7, "++Begin Damage, DmgID=-7\n+Position\n1 2 3 4\n++End Damage\n"),
    (1000000, "++Begin Damage, DmgID=1000000\n+Abstraction, TYPE=Fiber\n1 2 3 4\n++End Damage\n"),
])
def test_sites_outside_one_to_ndmg_are_recorded_and_write_nothing(job, record, site, text):
    # A valid site first, so the faulty one is not the only block of the card.
    read(job, "++Begin Damage, DmgID=1\n+Position\n9 9 9 9\n++End Damage\n" + text)
    assert int(dmg.ndmg) == 2
    assert int(record.errstat) == -2
    # named by the block's line, first in the record's integers, then the site
    assert message() == f"DamageCard.qwl line 5, ++Begin Damage: site {site} outside 1 to 2."
    assert record.errintv[:2].tolist() == [5, site]
    np.testing.assert_array_equal(dmg.dmgplane[:, 0], [9, 9, 9, 9])
    assert np.all(dmg.dmgplane[:, 1] == -LARGEST)
    for name in ["generaldds", "fiberdds", "dmgpoints"]:
        a = getattr(dmg, name)
        assert unallocated(a) or np.all((a == 0) | (a == LARGEST)), name


@pytest.mark.parametrize("kind, groups, text, intv", [
    # more groups than plies (interfaces)
    ("Matrix", "1 1 1 0\n2 2 2 0\n3 3 3 0\n4 4 4 0\n", "line 2, +Abstraction: 4 groups for 2 plies.", [2, 4]),
    ("Delamination", "1 1 1 0\n2 2 2 0\n", "line 2, +Abstraction: 2 groups for 1 interface.", [2, 2]),
    # a group whose first value names another ply (interface) than its position
    ("Fiber", "1 1 1 0\n\n1 2 2 0\n", "line 5, +Abstraction: group 2 names ply 1.", [5, 2]),
    ("Fiber", "2, 1, 1, 0, 2, 2, 2, 0\n", "line 3, +Abstraction: group 1 names ply 2.", [3, 1]),
    ("User", "-1 1 1 0\n", "line 3, +Abstraction: group 1 names ply -1.", [3, 1]),
])
def test_groups_out_of_place_are_refused_and_not_stored(job, record, kind, groups, text, intv):
    read(job, f"++Begin Damage, DmgID=1\n+Abstraction, TYPE={kind}\n{groups}++End Damage\n", nplies=2)
    assert int(record.errstat) == -2
    assert message() == "DamageCard.qwl " + text
    assert record.errintv[:2].tolist() == intv
    dds = getattr(dmg, {"Delamination": "delamdds"}.get(kind, kind.lower() + "dds"))
    assert not np.any(dds)


def test_groups_in_place_or_naming_none_are_stored(job, record):
    read(job, "++Begin Damage, DmgID=1\n+Abstraction, TYPE=Matrix\n1 1.5 2.5 0\n0 3.5 4.5 0\n++End Damage\n",
         nplies=2)
    assert int(record.errstat) == 0
    np.testing.assert_array_equal(dmg.matrixdds[:2, :, 0], [[1.5, 3.5], [2.5, 4.5]])


def test_block_opened_inside_another_is_a_fault(job, record):
    read(job, "++Begin Damage, DmgID=1\n+Position\n1 2 3 4\n++Begin Damage, DmgID=2\n+Position\n5 6 7 8\n"
              "++End Damage\n")
    assert int(record.errstat) == -2
    assert message() == "DamageCard.qwl line 4, ++Begin Damage: site 1 not closed by ++End Damage."
    assert record.errintv[:2].tolist() == [4, 1]
    np.testing.assert_array_equal(dmg.dmgplane, [[1, 5], [2, 6], [3, 7], [4, 8]])


def test_later_reading_writes_into_existing_arrays(job):
    read(job, "++Begin Damage, DmgID=1\n+Position\n1 2 3 4\n++End Damage\n")
    read(job, "++Begin Damage, DmgID=1\n++End Damage\n++Begin Damage, DmgID=2\n+Position\n5 6 7 8 9\n++End Damage\n")
    assert int(dmg.ndmg) == 2
    assert dmg.dmgplane.shape == (4, 1)
    np.testing.assert_array_equal(dmg.dmgplane[:, 0], [1, 2, 3, 4])


def test_no_card_and_no_fallback_change_nothing(job, record):
    dmg.ndmg = 5
    io.getdamagedatafromfile(str(job / "nothing"), str(job / "nowhere"), 3, 1)
    assert int(dmg.ndmg) == 5


def test_fallback_file(job):
    (job / "deck.inp").write_text("*Heading\n++Begin Damage, DmgID=1\n+Position\n1 2 3 4\n++End Damage\n")
    io.getdamagedatafromfile(str(job / "deck.inp"), str(job / "nowhere"), 3, 1)
    np.testing.assert_array_equal(dmg.dmgplane[:, 0], [1, 2, 3, 4])
