"""Damage data sets: stored damage zones, points in them, and zones grown to damaged points."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message

dm = q.damage
dh = q.datahandling
dd = q.damagedata
sd = q.sectiondata
md = q.materialdata
bd = q.bukdata

HUGE = 1.7976931348623157e308
EYE = np.eye(3, order="F")
ORIGIN = np.zeros(3)


@pytest.fixture(autouse=True)
def empty_records(clean_errors):
    """Released records and a clear error record around every test."""
    def reset():
        dh.deallocall()
        dd.ndmg = 0
        sd.nplies = 0
        sd.nsec = 0
    reset()
    yield clean_errors
    reset()


def turned(x, y, degrees):
    """The point (x, y) in axes turned by `degrees`."""
    t = math.radians(degrees)
    return x * math.cos(t) + y * math.sin(t), -x * math.sin(t) + y * math.cos(t)


def frame_about_z(degrees):
    t = math.radians(degrees)
    return np.asfortranarray([[math.cos(t), -math.sin(t), 0.0], [math.sin(t), math.cos(t), 0.0], [0.0, 0.0, 1.0]])


def in_ellipse(x, y, a, b, degrees):
    u, v = turned(x, y, degrees)
    return (u / a) ** 2 + (v / b) ** 2 <= 1.0


def point_in_damage(point, dmgangle=0.0, plyangle=0.0, a=2.0, b=1.0, modeid=1, dmgid=1, layid=1, skip=0,
                    dmgcos=EYE, origin=ORIGIN):
    return dm.pointindamage(point, dmgcos, origin, dmgangle, plyangle, a, b, modeid, dmgid, layid, skip)


# ---- PointInDamage ----------------------------------------------------------------------------------

POINTS = [(1.9, 0.0), (0.0, 1.9), (0.0, 0.9), (1.2, 0.7), (-1.2, 0.7), (0.5, -0.85), (1.41, 1.41), (0.3, 0.3)]


@pytest.mark.parametrize("frame, dmgangle, plyangle", [(0, 0, 0), (0, 90, 0), (0, 30, 60), (0, 45, -45),
                                                       (30, 20, 15), (-60, 0, 100)])
def test_ellipse_turned_by_site_and_ply_angle(frame, dmgangle, plyangle):
    origin = np.array([10.0, -4.0, 2.0])
    dmgcos = frame_about_z(frame)
    results = []
    for x, y in POINTS:
        # the point's own out-of-plane offset does not count
        point = origin + dmgcos @ np.array([x, y, 0.0]) + np.array([0.0, 0.0, 7.0])
        got = point_in_damage(point, dmgangle, plyangle, dmgcos=dmgcos, origin=origin)
        assert got == in_ellipse(x, y, 2.0, 1.0, dmgangle + plyangle)
        results.append(got)
    assert 0 < sum(results) < len(results)


def test_skip_answers_false_without_reading_the_polygons(empty_records):
    assert point_in_damage([0.0, 0.0, 0.0]) == 1
    dd.dmgpoints = np.zeros((12, 1, 1, 1), order="F")
    assert point_in_damage([0.0, 0.0, 0.0], layid=5, modeid=4, dmgid=3, skip=1) == 0
    assert empty_records.errstat == 0


def polygon_table(values, layid=1, kind=2, site=1, shape=(15, 2, 6, 2)):
    table = np.full(shape, HUGE, order="F")
    table[:len(values), layid - 1, kind - 1, site - 1] = values
    dd.dmgpoints = table


# Triplets (unused, x, y): the rectangle [-2, 2] x [-1, 1].
RECTANGLE = [9.0, -2.0, -1.0, 9.0, 2.0, -1.0, 9.0, 2.0, 1.0, 9.0, -2.0, 1.0]


@pytest.mark.parametrize("x, y, inside", [(1.9, 0.95, True), (0.0, 0.0, True), (2.0, 0.5, True),
                                          (2.1, 0.0, False), (0.0, -1.05, False)])
def test_a_polygon_replaces_the_ellipse(x, y, inside):
    polygon_table(RECTANGLE, layid=2, kind=3, site=2)
    # zero semi-axes: only the polygon can hold the point
    assert point_in_damage([x, y, 0.0], a=0.0, b=0.0, modeid=3, dmgid=2, layid=2) == inside
    # another ply, kind or site has no polygon: the ellipse of (2, 1)
    assert point_in_damage([x, y, 0.0], modeid=2, dmgid=2, layid=2) == in_ellipse(x, y, 2.0, 1.0, 0.0)


def test_a_polygon_turns_with_the_site_angle_only():
    polygon_table(RECTANGLE)
    assert point_in_damage([0.0, 1.5, 0.0], dmgangle=90.0, modeid=2) == 1
    assert point_in_damage([1.5, 0.0, 0.0], dmgangle=90.0, modeid=2) == 0
    assert point_in_damage([1.5, 0.0, 0.0], dmgangle=0.0, plyangle=90.0, modeid=2) == 1


def test_five_values_or_fewer_are_no_polygon():
    polygon_table(RECTANGLE[:5])
    assert point_in_damage([1.5, 0.0, 0.0], a=0.0, b=0.0, modeid=2) == 0
    assert point_in_damage([1.5, 0.0, 0.0], modeid=2) == 1


def test_two_triplets_make_a_two_vertex_outline():
    polygon_table(RECTANGLE[:3] + RECTANGLE[6:9])  # (-2, -1) to (2, 1)
    assert point_in_damage([0.0, 0.0, 0.0], a=0.0, b=0.0, modeid=2) == 1
    assert point_in_damage([1.0, 0.5, 0.0], a=0.0, b=0.0, modeid=2) == 1
    assert point_in_damage([1.0, 0.0, 0.0], a=0.0, b=0.0, modeid=2) == 0


@pytest.mark.parametrize("layid, modeid, dmgid", [(3, 1, 1), (1, 7, 1), (1, 1, 3), (0, 1, 1), (1, -1, 1)])
def test_a_polygon_column_outside_the_table_records_an_error(layid, modeid, dmgid, empty_records):
    polygon_table(RECTANGLE)
    assert point_in_damage([0.0, 0.0, 0.0], modeid=modeid, dmgid=dmgid, layid=layid) == 0
    assert empty_records.errstat == -2
    assert message() == "Unsupported ply, kind or site in PointInDamage"


# ---- getextentofprojecteddamage ---------------------------------------------------------------------

@pytest.mark.parametrize("theta", [0.0, 90.0, 30.0, -135.0])
def test_extent_grows_to_the_projected_point(theta):
    refcoords = np.array([1.0, 2.0, -3.0])
    point = refcoords + np.array([3.0, -1.0, 5.0])
    u, v = turned(3.0, -1.0, theta)
    want = [max(0.5, abs(u)), max(0.5, abs(v))]
    got = dm.getextentofprojecteddamage([0.5, 0.5], point, refcoords, EYE, theta, 1.0)
    assert got == pytest.approx(want, abs=1e-14)
    # a frame turned about its normal turns the components with it
    got = dm.getextentofprojecteddamage([0.5, 0.5], refcoords + frame_about_z(theta) @ [3.0, -1.0, 5.0],
                                        refcoords, frame_about_z(theta), 0.0, 2.0)
    assert got == pytest.approx([3.0, 1.0], abs=1e-14)


@pytest.mark.parametrize("point, mdmg", [([4.0, 1.0, 0.0], 0.99), ([1.0, 2.0, 9.0], 1.0), ([4.0, 1.0, 0.0], math.nan)])
def test_extent_stays_below_a_flag_of_one_and_at_the_centre(point, mdmg):
    assert dm.getextentofprojecteddamage([0.25, 0.5], point, [1.0, 2.0, 0.0], EYE, 0.0, mdmg).tolist() == [0.25, 0.5]


def test_extent_never_shrinks():
    got = dm.getextentofprojecteddamage([5.0, 0.1], [1.0, 1.0, 0.0], ORIGIN, EYE, 0.0, 1.0)
    assert got.tolist() == [5.0, 1.0]


# ---- UpdateDDS ------------------------------------------------------------------------------------

def three_ply_section(angles=(0.0, 45.0, 90.0), ndmg=1):
    sd.nplies, sd.nsec, dd.ndmg = len(angles), 1, ndmg
    sd.plyorientation = np.array([angles]).T.copy(order="F")


ZONES = ["generaldds", "fiberdds", "matrixdds", "delamdds", "coredds"]


def zone(name, layer, site=1):
    return getattr(dd, name)[:2, layer - 1, site - 1].tolist()


def test_update_creates_the_damage_records_and_grows_the_flagged_kinds(empty_records):
    three_ply_section()
    gp = [3.0, 1.0, 0.4]
    assert dm.updatedds([1.0, 0.0, 1.0, 2.0, 0.5], gp, ORIGIN, EYE, 1, 1, 1) == 0
    assert dd.damagedds is not None and dd.generaldds.shape == (3, 3, 1) and dd.delamdds.shape == (3, 2, 1)
    assert [zone(n, 1) for n in ZONES] == [[3.0, 1.0], [0.0, 0.0], [3.0, 1.0], [3.0, 1.0], [0.0, 0.0]]
    assert not dd.generaldds[:, 1:, :].any() and not dd.generaldds[2].any()
    assert empty_records.errstat == 0


def test_update_measures_in_the_ply_axes_turned_back_by_the_ply_angle():
    # Expressed in axes turned by 45 degrees and turned back by 45 more: the point turned by -90 degrees.
    three_ply_section()
    dm.updatedds([1.0] * 5, [3.0, 1.0, 0.0], ORIGIN, EYE, 2, 1, 1)
    assert zone("fiberdds", 2) == pytest.approx([1.0, 3.0], abs=1e-14)


@pytest.mark.parametrize("site_angle, ply", [(30.0, 1), (30.0, 2), (-120.0, 3)])
def test_update_measures_along_the_axes_in_which_the_sites_zone_is_tested(empty_records, site_angle, ply):
    """The half-axes lie along the axes of the zone that getdamagefromdds tests: the site's axes turned by the
    site angle plus twice the ply angle (before: twice the ply angle, whatever the site angle). The point is
    measured from refcoords, here the site's centre."""
    three_ply_section()
    dh.allocatedamagedata(3, 1, 1)
    centre = [20.0, -5.0, 0.0]
    plane = np.full((5, 1), -HUGE, order="F")
    plane[:4, 0] = [*centre, site_angle]
    dd.dmgplane = plane
    offset = np.array([3.0, 1.0])
    dm.updatedds([0.0, 0.0, 1.0, 0.0, 0.0], [centre[0] + offset[0], centre[1] + offset[1], 0.4], centre, EYE, ply,
                 1, 1)
    turned = math.radians(site_angle + 2.0 * [0.0, 45.0, 90.0][ply - 1])
    c, s = math.cos(turned), math.sin(turned)
    a, b = abs(offset[0] * c + offset[1] * s), abs(-offset[0] * s + offset[1] * c)
    assert zone("matrixdds", ply) == pytest.approx([a, b], rel=1e-12)
    # just within and just beyond each half-axis along its axis (no delamination zones: no buckling lists)
    dd.delamdds = None
    flags = []
    for x, y in [(0.99 * a * c, 0.99 * a * s), (1.01 * a * c, 1.01 * a * s), (-0.99 * b * s, 0.99 * b * c),
                 (-1.01 * b * s, 1.01 * b * c)]:
        sdv = np.zeros(12)
        dm.getdamagefromdds(sdv, [centre[0] + x, centre[1] + y, 0.0], EYE, ply, 1)
        flags.append(sdv[2])
    assert flags == [1.0, 0.0, 1.0, 0.0]
    assert empty_records.errstat == 0


def test_update_keeps_larger_zones_and_unflagged_kinds():
    three_ply_section(ndmg=2)
    dh.allocatedamagedata(3, 1, 2)
    dd.matrixdds[:2, 0, 1] = [5.0, 0.5]
    dm.updatedds([0.999, 0.0, 1.0, 0.0, 0.0], [3.0, 1.0, 0.0], ORIGIN, EYE, 1, 1, 2)
    assert zone("matrixdds", 1, 2) == [5.0, 1.0]
    assert zone("generaldds", 1, 2) == [0.0, 0.0]


def test_update_of_the_top_ply_never_writes_the_interfaces(empty_records):
    three_ply_section()
    dm.updatedds([1.0] * 5, [3.0, 1.0, 0.0], ORIGIN, EYE, 3, 1, 1)
    assert not dd.delamdds.any()
    assert zone("coredds", 3) == pytest.approx([3.0, 1.0], abs=1e-14)  # 90 + 90 degrees
    assert empty_records.errstat == 0


@pytest.mark.parametrize("ilay, isec, idmg, text", [
    (4, 1, 1, "Unsupported ply or section index in UpdateDDS"),
    (1, 2, 1, "Unsupported ply or section index in UpdateDDS"),
    (0, 1, 1, "Unsupported ply or section index in UpdateDDS"),
    (1, 1, 2, "Damage records too small for the ply or site in UpdateDDS"),
    (1, 1, 0, "Damage records too small for the ply or site in UpdateDDS"),
])
def test_update_outside_the_records_records_an_error_and_writes_nothing(ilay, isec, idmg, text, empty_records):
    three_ply_section()
    dh.allocatedamagedata(3, 1, 1)
    assert dm.updatedds([1.0] * 5, [3.0, 1.0, 0.0], ORIGIN, EYE, ilay, isec, idmg) == 0
    assert empty_records.errstat == -2 and message() == text
    assert not any(getattr(dd, n).any() for n in ZONES)


def test_update_with_a_zone_array_smaller_than_the_ply(empty_records):
    three_ply_section()
    dh.allocatedamagedata(3, 1, 1)
    dd.coredds = np.zeros((3, 1, 1), order="F")
    dm.updatedds([1.0] * 5, [3.0, 1.0, 0.0], ORIGIN, EYE, 2, 1, 1)
    assert message() == "Damage records too small for the ply or site in UpdateDDS"
    assert not dd.generaldds.any()


# ---- GetDamageFromDDS: zones of the plies --------------------------------------------------------

def damage_records(angles=(0.0, 45.0, 90.0), ndmg=1, site_angles=(0.0,)):
    """A one-section laminate with damage records; no delamination zones unless asked for."""
    three_ply_section(angles, ndmg)
    dh.allocatedamagedata(len(angles), 1, ndmg)
    plane = np.full((6, ndmg), -HUGE, order="F")
    plane[:3] = 0.0
    plane[3] = site_angles
    dd.dmgplane = plane
    dd.delamdds = None


def state(*flags, knockdown=0.8):
    sdv = np.zeros(12)
    sdv[:len(flags)] = flags
    sdv[11] = knockdown
    return sdv


@pytest.mark.parametrize("name, flag", [("generaldds", 0), ("fiberdds", 1), ("matrixdds", 2), ("coredds", 4)])
def test_a_point_in_a_ply_zone_raises_its_flag(name, flag, empty_records):
    damage_records()
    getattr(dd, name)[:2, 0, 0] = [2.0, 1.0]
    sdv = state()
    dm.getdamagefromdds(sdv, [1.5, 0.0, 0.3], EYE, 1, 1)
    want = state()
    want[flag] = 1.0
    assert sdv.tolist() == want.tolist()
    # outside, and on another ply
    for point, ply in [([0.0, 1.5, 0.0], 1), ([1.5, 0.0, 0.0], 2)]:
        sdv = state()
        dm.getdamagefromdds(sdv, point, EYE, ply, 1)
        assert sdv.tolist() == state().tolist()
    assert empty_records.errstat == 0


def test_the_site_angle_is_the_last_value_before_the_unset_entries():
    damage_records(ndmg=2, site_angles=(0.0, 0.0))
    dd.dmgplane[:, 1] = [5.0, 5.0, 0.0, 12.0, 90.0, -HUGE]   # site 2 at (5, 5), turned by 90 degrees
    dd.generaldds[:2, 0, 1] = [2.0, 1.0]
    for point, inside in [([5.0, 6.5, 0.0], 1.0), ([6.5, 5.0, 0.0], 0.0)]:
        sdv = state()
        dm.getdamagefromdds(sdv, point, EYE, 1, 1)
        assert sdv[0] == inside


@pytest.mark.parametrize("column, turned", [
    ([0.0, 0.0, 90.0, -HUGE, -HUGE, -HUGE], False),   # the centre alone: its z-coordinate is no angle
    ([0.0, 0.0, 90.0], False),                         # no row for an angle at all
    ([0.0, 0.0, 90.0, 90.0, -HUGE, -HUGE], True),      # an angle after the centre turns the zone
    ([0.0, 0.0, 0.0, 90.0, 90.0, 90.0], True),         # no unset entry: the last value
])
def test_a_site_without_an_angle_is_not_turned(column, turned):
    damage_records()
    dd.dmgplane = np.array(column, order="F").reshape(-1, 1)
    dd.generaldds[:2, 0, 0] = [2.0, 1.0]                 # a along x unless the site turns it
    for point, along_a in [([1.5, 0.0, 0.0], True), ([0.0, 1.5, 0.0], False)]:
        sdv = state()
        dm.getdamagefromdds(sdv, point, EYE, 1, 1)
        assert sdv[0] == (1.0 if along_a != turned else 0.0)


def test_flags_never_drop():
    damage_records()
    sdv = state(1.0, 0.0, 1.0, 1.0, 1.0, 1.0, knockdown=0.3)
    dm.getdamagefromdds(sdv, [50.0, 50.0, 0.0], EYE, 2, 1)
    assert sdv.tolist() == state(1.0, 0.0, 1.0, 1.0, 1.0, 1.0, knockdown=0.3).tolist()


def test_no_sites_no_change(empty_records):
    sdv = state(0.0, 1.0, knockdown=2.0)
    dm.getdamagefromdds(sdv, [0.0, 0.0, 0.0], EYE, 7, 9)
    assert sdv.tolist() == state(0.0, 1.0, knockdown=2.0).tolist()
    assert empty_records.errstat == 0


# ---- GetDamageFromDDS: delamination and buckling ------------------------------------------------

def with_buckling_lists(records):
    """Interface 1 governs plies 2..3 (its own zone); interface 2 holds no record. Plies at 0 degrees."""
    damage_records(angles=(0.0, 0.0, 0.0))
    dh.allocatedamagedata(3, 1, 1)
    dd.delamdds[:2, 0, 0] = [2.0, 1.0]
    bd.bukintdatalist[:, :, 0, 0] = np.array(records, np.int32).T
    bd.bukrealdatalist[1, :, 0, 0] = [0.6, 0.9]


@pytest.mark.parametrize("ply, point, flags, knockdown", [
    (2, [1.5, 0.0, 0.0], (0, 0, 0, 0, 0, 1), 0.6),   # in the buckling sublaminate of interface 1
    (3, [1.5, 0.0, 0.0], (0, 0, 0, 0, 0, 1), 0.6),
    (1, [1.5, 0.0, 0.0], (0, 0, 0, 1, 0, 0), 0.8),   # the delamination of its own interface
    (2, [0.0, 1.5, 0.0], (0, 0, 0, 0, 0, 0), 0.8),   # outside
])
def test_delamination_and_buckling_zones(ply, point, flags, knockdown, empty_records):
    with_buckling_lists([[1, 2, 3, 0], [-1, -1, -1, -1]])
    sdv = state()
    dm.getdamagefromdds(sdv, point, EYE, ply, 1)
    assert sdv.tolist() == state(*flags, knockdown=knockdown).tolist()
    assert empty_records.errstat == 0


def test_a_buckling_zone_takes_the_angle_of_its_governing_ply():
    with_buckling_lists([[1, 2, 3, 0], [-1, -1, -1, -1]])
    sd.plyorientation[1, 0] = 90.0
    # Ply 2's axes are turned by 90 degrees; the zone of interface 1 by the angle of ply 1 (0 degrees).
    for point, inside in [([0.0, 1.5, 0.0], 1.0), ([1.5, 0.0, 0.0], 0.0)]:
        sdv = state()
        dm.getdamagefromdds(sdv, point, EYE, 2, 1)
        assert sdv[5] == inside


def test_the_knockdown_is_capped_at_one_when_delaminations_exist():
    with_buckling_lists([[1, 2, 3, 0], [-1, -1, -1, -1]])
    sdv = state(knockdown=1.7)
    dm.getdamagefromdds(sdv, [9.0, 9.0, 0.0], EYE, 1, 1)
    assert sdv[11] == 1.0
    # a buckling ratio above 1 is capped as well
    bd.bukrealdatalist[1, 0, 0, 0] = 1.3
    dm.getdamagefromdds(sdv, [1.5, 0.0, 0.0], EYE, 2, 1)
    assert sdv[11] == 1.0 and sdv[5] == 1.0


def test_a_one_ply_section_caps_the_knockdown():
    sd.nplies, sd.nsec, dd.ndmg = 1, 1, 1
    sd.plyorientation = np.zeros((1, 1), order="F")
    dh.allocatedamagedata(1, 1, 1)
    for before, after in [(1.5, 1.0), (0.7, 0.7)]:
        sdv = state(knockdown=before)
        dm.getdamagefromdds(sdv, [0.0, 0.0, 0.0], EYE, 1, 1)
        assert sdv.tolist() == state(knockdown=after).tolist()


def test_a_governing_interface_outside_the_records_is_skipped_with_an_error(empty_records):
    with_buckling_lists([[7, 2, 3, 0], [-1, -1, -1, -1]])
    sdv = state()
    dm.getdamagefromdds(sdv, [1.5, 0.0, 0.0], EYE, 2, 1)
    assert sdv.tolist() == state().tolist()
    assert message() == "Unsupported interface in the buckling list in GetDamageFromDDS"


@pytest.mark.parametrize("ilay, isec, text", [
    (4, 1, "Unsupported ply or section index in GetDamageFromDDS"),
    (1, 2, "Unsupported ply or section index in GetDamageFromDDS"),
    (0, 1, "Unsupported ply or section index in GetDamageFromDDS"),
])
def test_a_ply_outside_the_section_records_an_error_and_changes_nothing(ilay, isec, text, empty_records):
    damage_records()
    dd.generaldds[:2] = 5.0
    sdv = state()
    dm.getdamagefromdds(sdv, [0.0, 0.0, 0.0], EYE, ilay, isec)
    assert sdv.tolist() == state().tolist()
    assert empty_records.errstat == -2 and message() == text


@pytest.mark.parametrize("shrink", [
    lambda: setattr(dd, "fiberdds", np.ones((3, 1, 1), order="F")),
    lambda: setattr(dd, "dmgplane", np.zeros((2, 1), order="F")),
    lambda: setattr(dd, "dmgpoints", np.full((6, 3, 2, 1), HUGE, order="F")),
    lambda: (dh.allocatedamagedata(3, 1, 1), setattr(bd, "bukintdatalist", np.ones((4, 1, 1, 1), np.int32, order="F"))),
    lambda: (dh.allocatedamagedata(3, 1, 1), setattr(dd, "delamdds", np.ones((3, 1, 1), order="F"))),
])
def test_records_smaller_than_the_ply_record_an_error_and_change_nothing(shrink, empty_records):
    damage_records()
    dd.generaldds[:2] = 5.0
    shrink()
    sdv = state()
    dm.getdamagefromdds(sdv, [0.0, 0.0, 0.0], EYE, 2, 1)
    assert sdv.tolist() == state().tolist()
    assert message() == "Damage records too small for the ply or section in GetDamageFromDDS"


# ---- GetDamageFromDDS: buckling lists computed on first use --------------------------------------

CFRP = np.array([140e9, 10e9, 10e9, 0.3, 0.3, 0.45, 5e9, 5e9, 3.5e9])
LAMINATE = [0.0, 45.0, -45.0, 90.0]
THICK = [0.1e-3, 0.2e-3, 0.2e-3, 0.4e-3]
ZONES_OF_SITE = [[0.02, 0.01, 0.015], [0.015, 0.01, 0.01]]


def job_records(peprops_rows=9, nsec=1, ndmg=1):
    n = len(LAMINATE)
    sd.nplies, sd.nsec, dd.ndmg = n, nsec, ndmg
    sd.plyorientation = np.tile(np.array([LAMINATE]).T, (1, nsec)).copy(order="F")
    sd.plythickness = np.tile(np.array([THICK]).T, (1, nsec)).copy(order="F")
    sd.xcstrength = np.full(nsec, 500e6)
    blocks = np.tile(CFRP, peprops_rows // 9 + 1)[:peprops_rows]
    blocks[9:] *= 0.5  # a second temperature that must not count
    md.peprops = np.tile(blocks.reshape(-1, 1, 1), (1, n, nsec)).copy(order="F")
    md.matidlist = np.tile(np.arange(1, n + 1, dtype=np.int32).reshape(n, 1), (1, nsec)).copy(order="F")
    dh.allocatedamagedata(n, nsec, ndmg)
    plane = np.full((5, ndmg), -HUGE, order="F")
    plane[:4] = 0.0
    dd.dmgplane = plane
    for site in range(ndmg):
        dd.delamdds[:2, :, site] = ZONES_OF_SITE
        dd.delamdds[2, :, site] = 33.0


def expected_lists(ndmg=1):
    n = len(LAMINATE)
    delam = np.zeros((3, n - 1, ndmg), order="F")
    for site in range(ndmg):
        delam[:2, :, site] = ZONES_OF_SITE
        delam[2, :, site] = LAMINATE[:n - 1]
    return q.sublaminate.getbukdatafromdds(
        delam, np.ones((n - 1, ndmg), np.int32, order="F"), [500e6], np.tile(CFRP.reshape(9, 1, 1), (1, n, 1)),
        np.array([LAMINATE]).T.copy(order="F"), np.array([THICK]).T.copy(order="F"),
        np.arange(1, n + 1, dtype=np.int32).reshape(n, 1).copy(order="F"))


@pytest.mark.parametrize("rows", [9, 18])
def test_buckling_lists_are_computed_on_first_use(rows, empty_records):
    job_records(peprops_rows=rows)
    reals, ints = expected_lists()
    sdv = state()
    dm.getdamagefromdds(sdv, [0.0, 0.0, 0.0], EYE, 2, 1)
    assert np.array_equal(bd.bukrealdatalist, reals) and np.array_equal(bd.bukintdatalist, ints)
    # the zone orientation starts as the angle of the interface's lower ply
    assert dd.delamdds[2, :, 0].tolist() == LAMINATE[:3]
    # ply 2 lies in the sublaminate that buckles over interface 2, whose governing zone holds the centre
    i = next(k for k in range(3) if ints[1, k, 0, 0] <= 2 <= ints[2, k, 0, 0])
    assert sdv[5] == 1.0 and sdv[11] == reals[1, i, 0, 0] < 1.0
    assert empty_records.errstat == 0


def test_buckling_lists_are_kept_once_computed():
    job_records()
    dm.getdamagefromdds(state(), [0.0, 0.0, 0.0], EYE, 1, 1)
    bd.bukrealdatalist[1] = 0.25
    sdv = state()
    dm.getdamagefromdds(sdv, [0.0, 0.0, 0.0], EYE, 1, 1)
    assert sdv[11] == 0.25


def test_every_site_lies_along_the_lower_plies_of_the_section_searched(empty_records):
    """Three sites and two sections of different lay-ups: the lists of every site and section are those of a
    search of that section alone with the delaminations along the lower ply of each interface of that section.
    Site s used to take the angles of section s (site 3, past the last section, kept 33 degrees), so a point's
    damage depended on where its site stood among the sites."""
    job_records(nsec=2, ndmg=3)
    other = [90.0, -45.0, 45.0, 0.0]
    sd.plyorientation = np.array([LAMINATE, other]).T.copy(order="F")
    dm.getdamagefromdds(state(), [0.0, 0.0, 0.0], EYE, 1, 1)
    assert empty_records.errstat == 0
    n = len(LAMINATE)
    for section, angles in enumerate((LAMINATE, other)):
        delam = np.zeros((3, n - 1, 1), order="F")
        delam[:2, :, 0] = ZONES_OF_SITE
        delam[2, :, 0] = angles[:n - 1]
        reals, ints = q.sublaminate.getbukdatafromdds(
            delam, np.ones((n - 1, 1), np.int32, order="F"), [500e6], np.tile(CFRP.reshape(9, 1, 1), (1, n, 1)),
            np.array([angles]).T.copy(order="F"), np.array([THICK]).T.copy(order="F"),
            np.arange(1, n + 1, dtype=np.int32).reshape(n, 1).copy(order="F"))
        assert ints[0, :, 0, 0].max() >= 1   # something buckles
        for site in range(3):
            np.testing.assert_allclose(bd.bukrealdatalist[:, :, site, section], reals[:, :, 0, 0], rtol=1e-13)
            np.testing.assert_array_equal(bd.bukintdatalist[:, :, site, section], ints[:, :, 0, 0])
    # the zones keep the orientation of their interface in the first section
    for site in range(3):
        assert dd.delamdds[2, :, site].tolist() == LAMINATE[:3]


def test_missing_section_records_for_the_buckling_lists(empty_records):
    job_records()
    md.matidlist = None
    sdv = state()
    dm.getdamagefromdds(sdv, [0.0, 0.0, 0.0], EYE, 1, 1)
    assert sdv.tolist() == state().tolist() and not bd.bukrealdatalist.any()
    assert message() == "Damage records too small for the ply or section in GetDamageFromDDS"
