"""Explicit action-plane damage routine (vumat_bogenfeld): fibre damage with
bilinear softening and inter-fibre damage on the fracture plane of Wiegand's
criterion; cyclic order (11, 22, 33, 12, 23, 31), tensorial shear strains."""
import numpy as np
import pytest

import _qwelta
from error_support import message

tl = _qwelta.toplevel

E1, E2, E3, G12, G13, G23 = 150e3, 10e3, 9e3, 5e3, 4.5e3, 3.5e3
XT, YT, XC, YC, S12, S13 = 2000.0, 50.0, 1200.0, 200.0, 80.0, 75.0
GC = (100.0, 50.0, 0.3, 1.0, 0.8)      # properties 25-29
LENGTHS = (1.0, 2.0, 0.5)


def properties(nu=(0.3, 0.28, 0.4)):
    p = np.zeros(29)
    p[0:9] = (E1, E2, E3, G12, G13, G23, *nu)
    p[9], p[10], p[12], p[13], p[15], p[16] = XT, YT, -XC, YC, S12, S13
    p[24:29] = GC
    return p


def compliance(nu=(0.3, 0.28, 0.4)):
    """Cyclic-order compliance for engineering shear strains."""
    nu12, nu13, nu23 = nu
    s = np.zeros((6, 6))
    s[:3, :3] = [[1 / E1, -nu12 / E1, -nu13 / E1],
                 [-nu12 / E1, 1 / E2, -nu23 / E2],
                 [-nu13 / E1, -nu23 / E2, 1 / E3]]
    s[3, 3], s[4, 4], s[5, 5] = 1 / G12, 1 / G23, 1 / G13
    return s


def engineering(strain):
    e = np.array(strain, dtype=float)
    e[..., 3:] *= 2.0
    return e


def call(props, dstrain, *, stateold=None, stressold=None, totaltime=1.0, ndir=3, nshr=3, nstatev=47,
         enerold=None):
    dstrain = np.asfortranarray(np.atleast_2d(np.asarray(dstrain, dtype=float)))
    nb, ntens = dstrain.shape
    if stateold is None:
        stateold = np.zeros((nb, nstatev))
        stateold[:, 18] = 1.0
    stressold = np.zeros((nb, ntens)) if stressold is None else stressold
    enerold = np.zeros(nb) if enerold is None else enerold
    z = np.zeros
    out = tl.vumat_bogenfeld(
        ndir, nshr, 0, 0.0, totaltime, 1e-3, "QWL_EXPLICIT", z((nb, 3)), np.tile(LENGTHS, (nb, 1)), props,
        np.ones(nb), dstrain, z((nb, nshr)), z(nb), z((nb, ntens)), z((nb, ntens + nshr)), z((nb, 1)),
        stressold, stateold, enerold, z(nb), z(nb), z((nb, ntens)), z((nb, ntens + nshr)), z((nb, 1)))
    return out, dstrain


BLOCK = np.array([[1e-3, -2e-4, 3e-4, 1e-4, -5e-5, 2e-4],
                  [-1e-3, 2e-4, -3e-4, -2e-4, 5e-5, 0.0],
                  [2e-4, 1e-3, -1e-4, 3e-4, 1e-4, -1e-4]])


def packed_lower(c):
    return np.concatenate([c[i, :i + 1] for i in range(6)])


def nye_from_cyclic(c):
    order = [0, 1, 2, 3, 5, 4]          # Nye (11, 22, 33, 12, 13, 23) from cyclic
    return c[np.ix_(order, order)]


@pytest.fixture
def ply_record():
    """The one-value property form reads the constants of ply 1, section 2."""
    md = _qwelta.materialdata
    _qwelta.datahandling.deallocall()
    pe = np.zeros((9, 1, 2), order="F")
    pe[:, 0, 1] = properties()[:9]
    md.peprops = pe
    yield
    _qwelta.datahandling.deallocall()


@pytest.mark.parametrize("form", ["long", "nine", "packed", "record"])
def test_elastic_block_returns_old_stress_plus_increment(form, request):
    stateold = np.random.default_rng(1).uniform(-1, 1, (3, 50))
    stateold[:, 20], stateold[:, 21] = 1.0, 2.0          # ply 1, section 2
    stressold = np.random.default_rng(2).uniform(-5, 5, (3, 6))
    c = np.linalg.inv(compliance())
    props = {"long": properties(), "nine": properties()[:9], "packed": packed_lower(nye_from_cyclic(c)),
             "record": np.array([1.0])}[form]
    if form == "record":
        request.getfixturevalue("ply_record")
    (stressnew, statenew, ein, eel), _ = call(props, BLOCK, stateold=stateold, stressold=stressold,
                                              totaltime=0.0 if form == "long" else 2.0, nstatev=50)
    np.testing.assert_allclose(stressnew, stressold + engineering(BLOCK) @ c.T, rtol=1e-10, atol=1e-9)
    np.testing.assert_array_equal(statenew, stateold)
    power = (0.5 * (stressnew + stressold) * engineering(BLOCK)).sum(1)
    delta = stateold[:, 18]
    np.testing.assert_allclose(ein, delta * power, rtol=1e-12)
    np.testing.assert_array_equal(eel, ein)


def test_plane_stress_block_receives_the_thickness_strain():
    nu = (0.3, 0.28, 0.4)
    inc = np.array([[1e-3, -2e-4, 0.0, 1e-4], [-4e-4, 5e-4, 0.0, -3e-4]])
    (stressnew, _, _, _), written = call(properties(nu), inc, ndir=3, nshr=1)
    q = np.linalg.inv(compliance(nu)[np.ix_([0, 1, 3], [0, 1, 3])])
    dsig = engineering(inc)[:, [0, 1, 3]] @ q.T
    np.testing.assert_allclose(stressnew[:, [0, 1, 3]], dsig, rtol=1e-12)
    np.testing.assert_array_equal(stressnew[:, 2], 0.0)
    thickness = -(nu[1] * dsig[:, 0] / E1 + nu[2] * dsig[:, 1] / E2)
    np.testing.assert_allclose(written[:, 2], thickness, rtol=1e-12)


NO_POISSON = (0.0, 0.0, 0.0)


def bilinear(eps0, epsf, epseq):
    return epsf / (epsf - eps0) * (1.0 - eps0 / epseq)


def test_fibre_tension_onset():
    """An increment past onset puts the onset back at the strength: the index
    is of degree 1 in the stress."""
    ff = 1.25
    strain = ff * XT / E1
    (stress, state, _, _), _ = call(properties(NO_POISSON), [[strain, 0, 0, 0, 0, 0]])
    eps0 = XT / E1
    epsf = max(2 * GC[0] / (LENGTHS[0] * XT), 1.2 * eps0)
    d = bilinear(eps0, epsf, strain)
    assert state[0, [12, 13, 14, 44, 17]] == pytest.approx([eps0, epsf, GC[0], XT, ff], rel=1e-12)
    assert state[0, 0] == pytest.approx(d, rel=1e-12)
    assert stress[0, 0] == pytest.approx((1 - d) * E1 * strain, rel=1e-12)
    assert state[0, 18] == 1.0 and state[0, 3] == 0.0


def test_fibre_compression_onset_caps_and_deletes():
    ff = 16.0
    strain = -ff * XC / E1
    (stress, state, ein, eel), _ = call(properties(NO_POISSON), [[strain, 0, 0, 0, 0, 0]],
                                        enerold=np.array([2.5]))
    eps0 = XC / E1                                     # back at the strength
    epsf = max(2 * GC[1] / (LENGTHS[0] * XC), 1.5 * eps0)
    assert state[0, [15, 16, 45, 19]] == pytest.approx([eps0, epsf, XC, ff], rel=1e-12)
    assert bilinear(eps0, epsf, -strain) > 0.97
    assert state[0, 1] == 0.97
    assert state[0, 18] == 0.0
    assert ein[0] == 2.5 and eel[0] == 2.5


def crack_band_stress(strain, modulus, strength, gc, length, floor, cap):
    """The closed-form crack-band law in uniaxial strain: elastic to the
    strength, then linear softening to the final strain that holds gc / length
    (at least `floor` times the onset strain), with the damage capped."""
    eps0 = strength / modulus
    epsf = max(2.0 * gc / (strength * length), floor * eps0)
    d = np.where(strain > eps0, epsf / (epsf - eps0) * (1.0 - eps0 / np.maximum(strain, eps0)), 0.0)
    return (1.0 - np.minimum(d, cap)) * modulus * strain, epsf


@pytest.mark.parametrize("sign, strength, gc, floor, cap", [(1, XT, GC[0], 1.2, 0.999), (-1, XC, GC[1], 1.5, 0.97)])
def test_one_increment_past_onset_lands_on_the_crack_band_law(sign, strength, gc, floor, cap):
    """Fresh points each taken to their strain in one increment trace the
    law that fine loading follows, and its area is the fracture energy per
    crack-band length."""
    _, epsf = crack_band_stress(0.0, E1, strength, gc, LENGTHS[0], floor, cap)
    strain = np.linspace(0.0, 1.2 * epsf, 3001)[1:]
    inc = np.zeros((len(strain), 6))
    inc[:, 0] = sign * strain
    (stress, state, _, _), _ = call(properties(NO_POISSON), inc)
    law, _ = crack_band_stress(strain, E1, strength, gc, LENGTHS[0], floor, cap)
    np.testing.assert_allclose(sign * stress[:, 0], law, rtol=1e-9, atol=1e-9 * strength)
    if sign > 0:
        inside = strain <= epsf
        area = np.trapz(np.r_[0.0, stress[inside, 0]], np.r_[0.0, strain[inside]])
        assert area == pytest.approx(gc / LENGTHS[0], rel=2e-3)


def test_zero_fibre_stress_keeps_fibre_damage():
    state = np.zeros((1, 47))
    state[0, 18] = 1.0
    state[0, [0, 1]] = (0.3, 0.1)
    state[0, 20] = 1e-3                               # total fibre strain, unloaded stress
    (stress, new, _, _), _ = call(properties(NO_POISSON), np.zeros((1, 6)), stateold=state)
    assert new[0, 0] == 0.3 and new[0, 1] == 0.1
    # With no old fibre stress, the reduction takes the compression damage.
    assert stress[0, 0] == pytest.approx(0.9 * E1 * 1e-3, rel=1e-12)


def test_inter_fibre_onset_then_damage_on_the_fracture_plane():
    props = properties(NO_POISSON)
    strain = 1.2 * YT / E2
    (stress, state, _, _), _ = call(props, [[0, strain, 0, 0, 0, 0]])
    assert state[0, 9] == pytest.approx(1.2, rel=1e-6)
    assert state[0, 2] == 0.0                          # no damage in the onset increment
    assert stress[0, 1] == pytest.approx(E2 * strain, rel=1e-12)
    assert (state[0, [6, 7, 8, 10]] != -1.0).all()
    frozen = state[0, [6, 7, 8, 10]].copy()

    (stress2, state2, _, _), _ = call(props, [[0, 0.5 * strain, 0, 0, 0, 0]], stateold=state, stressold=stress)
    assert 0.0 < state2[0, 2] <= 0.99
    assert state2[0, 46] == 1.0                        # open crack
    assert abs(stress2[0, 1]) < E2 * 1.5 * strain
    np.testing.assert_array_equal(state2[0, [6, 7, 8, 10]], frozen)
    assert state2[0, 11] == state[0, 11]

    # A compressive normal traction in the old stress closes the crack.
    closing = np.zeros((1, 6))
    closing[0, 1] = -10.0
    (_, state3, _, _), _ = call(props, [[0, -2 * strain, 0, 0, 0, 0]], stateold=state2, stressold=closing)
    assert state3[0, 46] == -1.0
    assert state3[0, 3] == 0.0


def test_short_state_is_refused(record):
    (stressnew, statenew, ein, eel), _ = call(properties(), BLOCK, nstatev=46)
    assert record.errstat == -2
    for out in (stressnew, statenew, ein, eel):
        np.testing.assert_array_equal(out, 0.0)


@pytest.mark.parametrize("ply, section", [
    (2, 1), (1, 1),                          # ply 2 does not exist; section 1 has no material
    (1e30, 2), (1, 2.0**32 + 2), (np.nan, 2), (1, -np.inf),   # never a whole number of the record
])
def test_unknown_ply_of_the_one_value_form_is_refused(record, ply_record, ply, section):
    state = np.zeros((3, 47))
    state[:, 20], state[:, 21] = ply, section
    (stressnew, _, _, _), _ = call(np.array([1.0]), BLOCK, stateold=state)
    assert record.errstat == -2
    np.testing.assert_array_equal(stressnew, 0.0)


def test_ply_and_section_of_the_one_value_form_are_truncated(record, ply_record):
    """1.7 and 2.9 name ply 1 of section 2, as 1 and 2 do."""
    c = np.linalg.inv(compliance())
    state = np.zeros((3, 47))
    state[:, 20], state[:, 21] = 1.7, 2.9
    (stressnew, _, _, _), _ = call(np.array([1.0]), BLOCK, stateold=state, totaltime=2.0)
    assert record.errstat == 0
    np.testing.assert_allclose(stressnew, engineering(BLOCK) @ c.T, rtol=1e-10, atol=1e-9)


@pytest.mark.parametrize("props", [np.zeros(9), np.zeros(29)], ids=["nine", "long"])
def test_empty_properties_are_refused(record, props):
    """Without elastic constants the stiffness would divide by zero."""
    (stressnew, statenew, ein, eel), _ = call(props, BLOCK)
    assert record.errstat == -2
    for out in (stressnew, statenew, ein, eel):
        np.testing.assert_array_equal(out, 0.0)


@pytest.mark.parametrize("count", [10, 20, 22, 28])
def test_long_form_short_of_entries_is_refused(record, count):
    """The long form reads 29 entries; a shorter vector used to read the missing ones (strengths,
    toughnesses) as 0 and go on. 21 values are the packed stiffness, a form of its own."""
    (stressnew, statenew, ein, eel), _ = call(properties()[:count], BLOCK)
    assert record.errstat == -2
    assert message().startswith("Unsupported block, state or property size")
    for out in (stressnew, statenew, ein, eel):
        np.testing.assert_array_equal(out, 0.0)


def test_empty_block_returns_empty_outputs(record):
    (stressnew, statenew, ein, eel), _ = call(properties(), np.zeros((0, 6)))
    assert stressnew.shape == (0, 6) and statenew.shape == (0, 47) and ein.shape == (0,)
    assert record.errstat == 0
