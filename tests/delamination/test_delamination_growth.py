"""Cycle-by-cycle growth of a compression delamination and of a tension
delamination from a fibre crack."""
import numpy as np
import pytest

import _qwelta
from delamination_support import CFRP, abd, delamination_case, isotropic, q_bar, recorded
from error_support import message

d = _qwelta.delisio

LAYUP = np.array([0, 45, -45, 90, 90, -45, 45, 0.0])
TPLY, LENGTH, WIDTH = 0.125, 150.0, 100.0
STRAIN = np.array([-0.004, 0, 0, 0, 0, 0.0])
NF, CF = CFRP[10], CFRP[11]


def compression(totalcycles, interface=6, props=CFRP, strain=STRAIN, **kw):
    return d.delacompgrowth(LAYUP, TPLY, strain, interface, props, LENGTH, WIDTH, 0.0, 20.0, 30.0, totalcycles, **kw)


def test_compression_start_column():
    res = compression(0)
    assert res.shape == (13, 1)
    nx = abd(CFRP, LAYUP, TPLY)[0, 0] * STRAIN[0]
    expected = [0.0, nx, STRAIN[0] * LENGTH, 30.0, 20.0, 20.0 * 30.0] + [0.0] * 7
    assert res[:, 0] == pytest.approx(expected, rel=1e-13)


def test_compression_cycle_steps_overshoot_to_the_last_step():
    res = compression(10, incyclejump=3)
    assert res.shape == (13, 11)
    assert list(res[0, :5]) == [0.0, 3.0, 6.0, 9.0, 12.0]
    assert not res[:, 5:].any()


def test_compression_growth_integrates_the_paris_rates_by_hand():
    cj = 2
    res = compression(8, incyclejump=cj, dmgincrement_in=0.05)
    length, width = 30.0, 20.0
    # every column's area is its length times its width, the first one too
    assert res[5, 0] == length * width
    for k in range(1, 5):
        gx, gy = res[8, k], res[9, k]
        dadn, dbdn = CF * gx**NF, CF * gy**NF
        assert (res[6, k], res[7, k]) == (pytest.approx(dadn, rel=1e-14), pytest.approx(dbdn, rel=1e-14))
        length, width = length + 2 * cj * dadn, width + 2 * cj * dbdn
        assert res[3:6, k] == pytest.approx([length, width, length * width], rel=1e-14)


def test_compression_rates_are_those_of_the_energy_balance():
    res = compression(1, dmgincrement_in=0.2)
    dof, whole, abdsub, forces = delamination_case(CFRP, LAYUP, TPLY, 6, STRAIN)
    direct = d.energyreleaserate(dof, whole, abdsub, 15.0, 10.0, WIDTH, LENGTH, 0.0, forces, da_in=0.2, db_in=0.2)
    assert res[8:12, 1] == pytest.approx(direct, rel=1e-11)


@pytest.mark.parametrize("interface", [0, 8, 9, -1])
def test_compression_at_an_interface_outside_the_laminate_is_refused(interface):
    """An empty sublaminate (interface 0 or 8 of 8 plies) once recorded "Matrix inverse becomes numerically
    singular!" and left NaN in the table."""
    res = compression(2, interface=interface)
    assert not res.any()
    assert recorded() == (-2, f"Interface {interface} outside the laminate in DelaCompGrowth")


@pytest.mark.parametrize("change", [
    dict(incyclejump=0), dict(incyclejump=-2),
    dict(props=CFRP[:11]), dict(strain=STRAIN[:3]), dict(totalcycles=-1),
])
def test_compression_inputs_outside_their_range_are_refused(change):
    totalcycles = change.pop("totalcycles", 4)
    res = compression(totalcycles, **change)
    assert not res.any()
    assert recorded() == (-2, "Unsupported input in DelaCompGrowth")


def tension(totalcycles, ncrack=4, layup=LAYUP, strain=(0.004,), **kw):
    dof = np.zeros(6)
    dof[: len(strain)] = strain
    return d.delatensiongrowth(layup, TPLY, dof, ncrack, CFRP, LENGTH, WIDTH, 0.0, 20.0, 30.0, 2.0, totalcycles, **kw)


def principal_rate(q, eps, fronts):
    """Energy per front released with the stress along the principal direction."""
    return 0.5 * q * TPLY * eps**2 / fronts


@pytest.mark.parametrize("ply, q_index", [(1, 0), (4, 1)])
def test_tension_rates_of_plies_along_the_load_axes(ply, q_index):
    # A 0 (90) ply under uniaxial strain: the principal direction is the fibre
    # (transverse) one, its stiffness Q11 (Q22); nothing is released across it.
    eps = 0.004
    res = tension(0, ncrack=ply, strain=(eps,))
    fronts = 1 if ply == 1 else 2
    g1 = principal_rate(q_bar(CFRP, 0.0)[q_index, q_index], eps, fronts)
    assert res[6, 0] == pytest.approx(g1, rel=1e-12)
    assert res[8, 0] == pytest.approx(0.0, abs=1e-12 * g1)
    nx = abd(CFRP, LAYUP, TPLY)[0, 0] * eps
    assert res[:6, 0] == pytest.approx([0.0, nx, eps, 30.0, 20.0, np.pi / 4 * 20.0 * 30.0], rel=1e-13)
    assert res[9, 0] == 1.0   # onset (1/G1)^0 without onset parameters


def principal_angle(angle, eps):
    """Principal direction (degrees) of the in-plane stress of a ply."""
    sx, sy, sxy = q_bar(CFRP, angle) @ eps
    return 0.5 * np.degrees(np.arctan(2 * sxy / (sx - sy)))


def test_tension_growth_integrates_the_rates_by_hand():
    eps = np.array([0.004, 0.001, 0.002])
    res = tension(6, ncrack=1, strain=eps, incyclejump=2, paris_ng=[2.0, 3.0])
    g1, g2 = res[6, 0], res[8, 0]
    r1, r2 = CF * g1**NF, CF * g2**NF
    phi = np.radians(0.0 - principal_angle(0.0, eps))
    l1, l2 = np.cos(phi) * 2.0, np.sin(phi) * 2.0
    assert res[7, 0] == pytest.approx(2 * l1 * r1, rel=1e-13)
    assert res[9, 0] == pytest.approx((2.0 / g1) ** 3, rel=1e-14)
    area = np.pi / 4 * 600.0
    for k, cycle in enumerate([2.0, 4.0, 6.0], start=1):
        area += 2 * (2 * l1 * r1 + 2 * l2 * r2)
        assert res[0, k] == cycle
        assert res[3:6, k] == pytest.approx([30.0 + r1 * cycle, 20.0 + r2 * cycle, area], rel=1e-13)
        assert (res[6, k], res[8, k], res[9, k]) == (g1, g2, 0.0)
    assert not res[:, 4:].any()


@pytest.mark.parametrize("ncrack, fronts", [(1, 1), (2, 2)])
def test_tension_with_equal_ply_stresses_takes_the_ply_axes(ncrack, fronts):
    # Equibiaxial strain of an isotropic ply: equal normal stresses without shear,
    # every direction is principal. Along either axis the released energy is
    # 0.5 eps^2 (A11 + A12) = 0.5 eps^2 t E / (1 - nu) per front.
    e, nu, eps = 70e3, 0.3, 0.004
    props = isotropic(e, nu)
    res = d.delatensiongrowth(np.zeros(4), TPLY, np.array([eps, eps, 0, 0, 0, 0.0]), ncrack, props,
                              LENGTH, WIDTH, 0.0, 20.0, 30.0, 2.0, 4)
    g = 0.5 * eps**2 * TPLY * e / (1 - nu) / fronts
    assert (res[6, 0], res[8, 0]) == (pytest.approx(g, rel=1e-12), pytest.approx(g, rel=1e-12))
    # the crack lies along the ply axis: its whole length grows the area along it
    assert res[7, 0] == pytest.approx(2 * 2.0 * props[11] * g ** props[10], rel=1e-12)
    assert np.isfinite(res).all()
    assert recorded()[0] == 0


def equibiaxial_growth(angle, strain, ncrack=2, e=70e3, nu=0.3):
    layup = np.full(4, float(angle))
    dof = np.zeros(6)
    dof[:3] = strain
    return d.delatensiongrowth(layup, TPLY, dof, ncrack, isotropic(e, nu), LENGTH, WIDTH, 0.0, 20.0, 30.0, 2.0, 4)


def rotated_strain(eps, angle):
    """In-plane strain (engineering shear) in axes turned by angle degrees."""
    c, s = np.cos(np.radians(angle)), np.sin(np.radians(angle))
    r = np.array([[c, -s], [s, c]])
    tensor = r.T @ np.array([[eps[0], eps[2] / 2], [eps[2] / 2, eps[1]]]) @ r
    return np.array([tensor[0, 0], tensor[1, 1], 2 * tensor[0, 1]])


@pytest.mark.parametrize("angle", [30.0, 45.0, 60.0, -75.0, 90.0])
def test_equibiaxial_ply_up_to_rounding_takes_the_ply_axes(angle):
    # An isotropic ply turned in the stack under equibiaxial strain: its stress is equibiaxial but for
    # rounding. The ply axes are principal (theta 0, phi = the ply angle), so the crack of length 2 projects
    # as 2 cos(phi) and 2 sin(phi); the energies are those of the equal stresses, 0.5 eps^2 t E / (1 - nu)
    # per front of an inner ply.
    e, nu, eps = 70e3, 0.3, 0.004
    props = isotropic(e, nu)
    res = equibiaxial_growth(angle, (eps, eps, 0.0))
    g = 0.5 * eps**2 * TPLY * e / (1 - nu) / 2
    rate = props[11] * g ** props[10]
    phi = np.radians(angle)
    assert res[6, 0] == pytest.approx(g, rel=1e-12) and res[8, 0] == pytest.approx(g, rel=1e-12)
    assert res[7, 0] == pytest.approx(2 * 2.0 * np.cos(phi) * rate, rel=1e-10, abs=1e-12 * rate)
    # one cycle adds 2 l1 r1 + 2 l2 r2 to an area of about 471 (rounding of the sum about 1e-13)
    assert res[5, 1] - res[5, 0] == pytest.approx(2 * 2.0 * (np.cos(phi) + np.sin(phi)) * rate, abs=1e-12)


@pytest.mark.parametrize("frame", [17.0, 37.0, 111.0])
def test_equibiaxial_strain_in_turned_axes_grows_alike(frame):
    # The same equibiaxial strain given in axes turned by `frame` (equal up to rounding): the growth table
    # is that of the state given in the ply axes.
    eps = (0.004, 0.004, 0.0)
    ref = equibiaxial_growth(0.0, eps)
    turned = rotated_strain(eps, frame)
    assert turned[2] != 0.0 or turned[0] != turned[1]      # the rounding is there
    np.testing.assert_allclose(equibiaxial_growth(0.0, turned), ref, rtol=1e-12, atol=1e-14)


def test_a_real_shear_keeps_its_principal_direction():
    # Equal normal strains with a small but real shear: principal axes at 45 degrees, whatever its size,
    # as a shear a thousand times larger shows. The rates of the 0 ply then follow its 45 degree projections.
    eps = 0.004
    small, large = (equibiaxial_growth(0.0, (eps, eps, k * eps)) for k in (1e-9, 1e-6))
    equal = equibiaxial_growth(0.0, (eps, eps, 0.0))
    np.testing.assert_allclose(small[[6, 7, 8], 0], large[[6, 7, 8], 0], rtol=1e-5)
    assert small[7, 0] == pytest.approx(equal[7, 0] * np.cos(np.radians(45.0)), rel=1e-5)


def test_outer_ply_releases_twice_the_energy_of_an_inner_one():
    stack = np.zeros(4)
    outer, inner = tension(0, ncrack=4, layup=stack), tension(0, ncrack=2, layup=stack)
    assert outer[6, 0] == pytest.approx(2 * inner[6, 0], rel=1e-14)


def test_off_axis_ply_rates_in_its_principal_axes():
    res = tension(0, ncrack=2, strain=(0.003, 0.001, 0.002))
    # Stress of the 45 ply, its principal direction and the energies released
    # along and across it, from the stiffness in those axes.
    eps = np.array([0.003, 0.001, 0.002])
    theta = principal_angle(45.0, eps)
    c, s = np.cos(np.radians(theta)), np.sin(np.radians(theta))
    e11 = c * c * eps[0] + s * s * eps[1] + s * c * eps[2]
    e22 = s * s * eps[0] + c * c * eps[1] - s * c * eps[2]
    g12 = -2 * s * c * eps[0] + 2 * s * c * eps[1] + (c * c - s * s) * eps[2]
    er = np.array([e11, e22, g12])
    ar = q_bar(CFRP, 45.0 - theta) * TPLY
    assert res[6, 0] == pytest.approx(0.5 * er[0] * (ar @ er)[0] / 2, rel=1e-10)
    assert res[8, 0] == pytest.approx(0.5 * er[1] * (ar @ er)[1] / 2, rel=1e-10)


def test_tension_table_holds_999_steps_of_one_cycle():
    res = tension(999)
    assert res[0, 999] == 999.0


@pytest.mark.parametrize("change", [
    dict(totalcycles=1000), dict(incyclejump=0), dict(ncrack=0), dict(ncrack=9),
])
def test_tension_inputs_outside_their_range_are_refused(change):
    totalcycles = change.pop("totalcycles", 5)
    res = tension(totalcycles, **change)
    assert not res.any()
    assert recorded() == (-2, "Unsupported input in delaTension, called by delatensiongrowth")


# The same specimen in metres and pascals (lengths 1e-3, stresses 1e6 times those in millimetres and megapascals).
METRES, PASCALS = 1e-3, 1e6


def compression_in_metres(totalcycles, **kw):
    props = CFRP.copy()
    props[[0, 1, 2, 6, 7, 8]] *= PASCALS
    props[11] *= METRES / (PASCALS * METRES) ** props[10]   # da/dN in metres from G in N/m: inside the specimen
    return d.delacompgrowth(LAYUP, TPLY * METRES, STRAIN, 6, props, LENGTH * METRES, WIDTH * METRES, 0.0,
                            20.0 * METRES, 30.0 * METRES, totalcycles, **kw)


def test_compression_increment_given_in_metres_gives_the_same_rates(record):
    mm, m = compression(1, dmgincrement_in=0.2), compression_in_metres(1, dmgincrement_in=0.2 * METRES)
    # Energy release rates (N/m against N/mm), the force per width, the end displacement.
    np.testing.assert_allclose(m[8:12, 1], mm[8:12, 1] * PASCALS * METRES, rtol=1e-9)
    assert m[1:3, 0] == pytest.approx([mm[1, 0] * PASCALS * METRES, mm[2, 0] * METRES], rel=1e-12)
    assert record.errstat == 0


def growth(width, length, strain, totalcycles=1, metres=False, **kw):
    """The growth table of a delamination width by length (millimetres) under the axial strain, computed in
    millimetres or in metres."""
    props, unit = CFRP.copy(), 1.0
    if metres:
        props[[0, 1, 2, 6, 7, 8]] *= PASCALS
        props[11] *= METRES / (PASCALS * METRES) ** props[10]   # da/dN = cf G^nf: a length from N/m
        unit = METRES
    return d.delacompgrowth(LAYUP, TPLY * unit, np.array([strain, 0, 0, 0, 0, 0.0]), 6, props, LENGTH * unit,
                            WIDTH * unit, 0.0, width * unit, length * unit, totalcycles, **kw)


# Delaminations (width, length, strain) that buckle, one only 1.9 long: a step of fixed length would not suit it.
GROWING = [(20.0, 30.0, -0.004), (20.0, 1.9, -0.01), (2.0, 20.0, -0.03)]


@pytest.mark.parametrize("width, length, strain", GROWING)
def test_compression_without_an_increment_gives_the_rates_given_increments_tend_to(width, length, strain, record):
    """The rates of every column lie within 0.5 % of the limit that given increments of a tenth, a hundredth and
    a thousandth of the smaller half-size approach, closer than the smallest of them."""
    half = min(width, length) / 2
    steps = [growth(width, length, strain, 3, dmgincrement_in=f * half)[8:12, 1:] for f in (1e-1, 1e-2, 1e-3)]
    limit = growth(width, length, strain, 3, dmgincrement_in=1e-6 * half)[8:12, 1:]
    scale = np.abs(limit).max()
    errors = [np.abs(x - limit).max() for x in steps]
    assert errors[2] < 0.2 * errors[1] < 0.04 * errors[0]
    default = growth(width, length, strain, 3)[8:12, 1:]
    assert np.abs(default - limit).max() <= min(5e-3 * scale, 0.2 * errors[2])
    assert record.errstat == 0


@pytest.mark.parametrize("width, length, strain", GROWING + [(1.9, 30.0, -0.004), (20.0, 1.9, -0.004)])
def test_compression_without_an_increment_gives_the_same_table_in_metres_and_millimetres(width, length, strain,
                                                                                         record):
    mm, m = growth(width, length, strain, 3), growth(width, length, strain, 3, metres=True)
    assert record.errstat == 0
    # Lengths, widths, areas and growth rates per cycle in metres; energy release rates in N/m against N/mm.
    np.testing.assert_allclose(m[3:5], mm[3:5] * METRES, rtol=1e-8)
    if np.abs(mm[8:12]).max() < 1e-5:
        # Nothing buckles: rates of the rounding of the energy balance, as small in either system.
        assert np.abs(m[8:12]).max() < 1e-5 * PASCALS * METRES
    else:
        # A release rate is a difference quotient of the specimen's energy: it carries the rounding of that
        # energy over the energy a step releases, up to a few 1e-7 for the narrow delamination.
        np.testing.assert_allclose(m[8:12], mm[8:12] * PASCALS * METRES, rtol=1e-6)
