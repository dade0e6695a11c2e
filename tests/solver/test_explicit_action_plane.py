"""Explicit action-plane damage routine (vumat_bogenfeld): fibre damage with
bilinear softening and inter-fibre damage on the fracture plane of Wiegand's
criterion; cyclic order (11, 22, 33, 12, 23, 31), tensorial shear strains."""
import math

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
         enerold=None, lengths=LENGTHS):
    dstrain = np.asfortranarray(np.atleast_2d(np.asarray(dstrain, dtype=float)))
    nb, ntens = dstrain.shape
    if stateold is None:
        stateold = np.zeros((nb, nstatev))
        stateold[:, 18] = 1.0
    stressold = np.zeros((nb, ntens)) if stressold is None else stressold
    enerold = np.zeros(nb) if enerold is None else enerold
    z = np.zeros
    out = tl.vumat_bogenfeld(
        ndir, nshr, 0, 0.0, totaltime, 1e-3, "QWL_EXPLICIT", z((nb, 3)), np.tile(lengths, (nb, 1)), props,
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


@pytest.fixture
def carried_state():
    """A state as a running analysis passes it: points active (entry 19), some damage and history."""
    state = np.zeros((3, 47))
    state[:, 18] = 1.0
    state[:, 2] = (0.1, 0.2, 0.3)
    state[:, 30:36] = 1e-4
    return state


@pytest.mark.parametrize("props", [np.zeros(9), np.zeros(29)], ids=["nine", "long"])
def test_empty_properties_are_refused(record, carried_state, props):
    """Without elastic constants the stiffness would divide by zero: the block is refused as a bad
    property refuses it, zero stress and energies and the state as it came (a zero state would
    delete every point)."""
    (stressnew, statenew, ein, eel), _ = call(props, BLOCK, stateold=carried_state.copy())
    assert record.errstat == -2
    for out in (stressnew, ein, eel):
        np.testing.assert_array_equal(out, 0.0)
    np.testing.assert_array_equal(statenew, carried_state)


@pytest.mark.parametrize("count", [10, 20, 22, 28])
def test_long_form_short_of_entries_is_refused(record, carried_state, count):
    """The long form reads 29 entries; a shorter vector used to read the missing ones (strengths,
    toughnesses) as 0 and go on. 21 values are the packed stiffness, a form of its own."""
    (stressnew, statenew, ein, eel), _ = call(properties()[:count], BLOCK, stateold=carried_state.copy())
    assert record.errstat == -2
    assert message().startswith("Unsupported block, state or property size")
    for out in (stressnew, ein, eel):
        np.testing.assert_array_equal(out, 0.0)
    np.testing.assert_array_equal(statenew, carried_state)


def test_empty_block_returns_empty_outputs(record):
    (stressnew, statenew, ein, eel), _ = call(properties(), np.zeros((0, 6)))
    assert stressnew.shape == (0, 6) and statenew.shape == (0, 47) and ein.shape == (0,)
    assert record.errstat == 0



# A transversely isotropic ply (E2 = E3, nu12 = nu13) held laterally: under a fibre strain alone its
# Poisson stresses s22 = s33 put the same traction on every plane through the fibres, and no such plane
# strains. N, mm, MPa.
HELD_E = (140e3, 9e3, 9e3, 5e3, 5e3, 3.1e3)          # E1, E2, E3, G12, G13, G23
HELD_NU = (0.3, 0.3, 0.45)
HELD_XT, HELD_YT = 2000.0, 50.0


def held_properties(stress_unit=1.0, toughness_unit=1.0):
    """The ply in N, mm, MPa, or with stresses and toughnesses in other units (Pa: 1e6, N/m: 1e3)."""
    p = np.zeros(29)
    p[0:6] = np.array(HELD_E) * stress_unit
    p[6:9] = HELD_NU
    p[[9, 10, 12, 13, 15, 16]] = np.array([HELD_XT, HELD_YT, -XC, YC, S12, S13]) * stress_unit
    p[24:29] = np.array(GC) * toughness_unit
    return p


def held_stiffness():
    """Cyclic-order stiffness of the held ply for engineering shear strains, from its compliance."""
    e1, e2, e3, g12, g13, g23 = HELD_E
    nu12, nu13, nu23 = HELD_NU
    s = np.zeros((6, 6))
    s[:3, :3] = [[1 / e1, -nu12 / e1, -nu13 / e1], [-nu12 / e1, 1 / e2, -nu23 / e2], [-nu13 / e1, -nu23 / e2, 1 / e3]]
    s[3, 3], s[4, 4], s[5, 5] = 1 / g12, 1 / g23, 1 / g13
    return np.linalg.inv(s)


def drive_block(props, increments, lengths):
    """Drive a block as an explicit solver does, state, stress and energy carried from increment to
    increment (increments: (steps, nb, 6)); the stresses, states and internal energies after each."""
    steps, nb, _ = increments.shape
    state = np.zeros((nb, 47))
    state[:, 18] = 1.0
    stress, energy = np.zeros((nb, 6)), np.zeros(nb)
    z = np.zeros
    out = np.zeros((steps, nb, 6)), np.zeros((steps, nb, 47)), np.zeros((steps, nb))
    for k in range(steps):
        stress, state, energy, _ = tl.vumat_bogenfeld(
            3, 3, 0, 0.0, 1.0, 1e-3, "QWL_EXPLICIT", z((nb, 3)), np.tile(lengths, (nb, 1)), props, np.ones(nb),
            np.asfortranarray(increments[k]), z((nb, 3)), z(nb), z((nb, 6)), z((nb, 9)), z((nb, 1)), stress, state,
            energy, z(nb), z(nb), z((nb, 6)), z((nb, 9)), z((nb, 1)))
        out[0][k], out[1][k], out[2][k] = stress, state, energy
    return out


def fibre_band(strain, c11, strength, gc, length, floor=1.2, cap=0.999):
    """Fibre tension damage of the crack-band law along a fibre strain held laterally: onset where the
    fibre stress c11 strain reaches the strength, final strain 2 gc / (length strength)."""
    eps0 = strength / c11
    epsf = max(2.0 * gc / (length * strength), floor * eps0)
    d = np.where(strain > eps0, epsf / (epsf - eps0) * (1.0 - eps0 / np.maximum(strain, eps0)), 0.0)
    return np.clip(d, 0.0, cap), epsf


def test_laterally_held_ply_under_fibre_strain_stays_on_its_law(record):
    """The fibre strain of a held ply ramped in steps of 1e-5, 1e-8 across the inter-fibre onset
    (formerly a NaN stress and state at 0.00998) and on to the end of the fibre crack band; a healthy
    neighbour shares the block. The stress is the closed form of the law all along: elastic, and the
    fibre band once s11 reaches Xt (fibre damage lowers C11, C21, C31). The inter-fibre onset fixes its
    plane (the ply plane of an exact tie), which carries no strain: its four-value state stays unset
    (-1) and its damage 0 for as long as it does not strain, so no onset strain of 0 (a 0/0 damage) is
    ever taken. The work of s11 is the band's Gc / L."""
    c = held_stiffness()
    lengths = np.array([1.0, 2.0, 0.5])
    gc_ft = GC[0]
    epsf_fibre = 2.0 * gc_ft / (lengths[0] * HELD_XT)
    steps = np.concatenate([np.full(990, 1e-5), np.full(20000, 1e-8), np.full(int(1.05 * epsf_fibre / 1e-5), 1e-5)])
    neighbour = np.array([2e-7, -1e-7, 5e-8, 1e-7, -3e-8, 4e-8])
    increments = np.zeros((len(steps), 2, 6))
    increments[:, 0, 0] = steps
    increments[:, 1] = neighbour
    stress, state, energy = drive_block(held_properties(), increments, lengths)
    assert record.errstat == 0
    assert np.isfinite(stress).all() and np.isfinite(state).all() and np.isfinite(energy).all()

    strain = np.cumsum(steps)
    d, _ = fibre_band(strain, c[0, 0], HELD_XT, gc_ft, lengths[0])
    law = (1.0 - d)[:, None] * c[:3, 0] * strain[:, None]
    np.testing.assert_allclose(stress[:, 0, :3], law, rtol=1e-9, atol=1e-9 * HELD_XT)
    np.testing.assert_array_equal(stress[:, 0, 3:], 0.0)
    np.testing.assert_allclose(state[:, 0, 0], d, rtol=1e-9, atol=1e-12)
    np.testing.assert_array_equal(state[:, 0, 1:4], 0.0)
    # No jump through the fine steps about the former NaN state.
    fine = slice(985, 990 + 20000 + 5)
    jumps = np.abs(np.diff(stress[fine, 0, :3], axis=0))
    assert (jumps <= np.abs(c[:3, 0]) * steps[fine][1:, None] * (1 + 1e-6) + 1e-9).all()

    onset = np.argmax(c[1, 0] * strain >= HELD_YT)         # Wiegand's index on every plane: s22 / Yt
    assert strain[onset] == pytest.approx(0.00998, abs=2e-5)
    assert (state[:onset, 0, 9] < 1.0).all() and (state[onset:, 0, 9] >= 1.0).all()
    np.testing.assert_array_equal(state[:onset, 0, [6, 7, 8, 10]], 0.0)
    np.testing.assert_array_equal(state[onset:, 0, [6, 7, 8, 10]], -1.0)
    np.testing.assert_array_equal(state[onset:, 0, 11], 90.0)

    # The neighbour is elastic and never refused.
    total = np.cumsum(increments[:, 1], axis=0)
    np.testing.assert_allclose(stress[:, 1], engineering(total) @ c.T, rtol=1e-9, atol=1e-12)

    # Work of the fibre stress over the band (the lateral stresses do none): Gc / L.
    inside = strain <= epsf_fibre
    work = np.trapz(np.r_[0.0, stress[inside, 0, 0]], np.r_[0.0, strain[inside]])
    assert work == pytest.approx(gc_ft / lengths[0], rel=2e-3)
    deleted = state[:, 0, 18] == 0.0
    assert deleted[-1] and energy[-1, 0] == pytest.approx(gc_ft / lengths[0], rel=2e-3)


@pytest.mark.parametrize("comp", [0, 1], ids=["fibre tension", "inter-fibre plane"])
def test_same_model_in_millimetres_and_metres_softens_alike(record, comp):
    """A 0.5 mm band given in metres (5e-4) softens as in millimetres: the ply in N, mm, MPa and in
    N, m, Pa (stresses 1e6, toughness 1e3, lengths 1e-3) strained along one axis, in fine steps to ten
    times its onset strain (the fibre on to the end of its band). Damage and strains agree to rounding,
    stresses by 1e6, and both follow the closed-form law: the fibre band of Xt (work Gc / L), the plane
    band from the traction and strain of its onset increment (normal 2, final strain 2 Gc / (L s22))."""
    c = held_stiffness()
    lengths_mm = np.array([0.5, 0.5, 0.5])
    modulus = c[comp, comp]
    strength = (HELD_XT, HELD_YT)[comp]
    gc = GC[0] if comp == 0 else GC[2]
    eps_onset = strength / modulus
    # (the onset falls between two steps, not on one)
    end = max(10.0 * eps_onset, 1.05 * 2 * gc / (0.5 * strength)) if comp == 0 else 10.07 * eps_onset
    steps = np.full(2000, end / 2000)
    increments = np.zeros((len(steps), 1, 6))
    increments[:, 0, comp] = steps
    mm = drive_block(held_properties(), increments, lengths_mm)
    si = drive_block(held_properties(1e6, 1e3), increments, lengths_mm * 1e-3)
    assert record.errstat == 0
    np.testing.assert_allclose(si[0], 1e6 * mm[0], rtol=1e-9, atol=1e-9 * 1e6 * strength)
    np.testing.assert_allclose(si[1][..., :4], mm[1][..., :4], rtol=1e-9, atol=1e-12)
    np.testing.assert_allclose(si[1][..., [6, 10, 12, 13, 20, 21]], mm[1][..., [6, 10, 12, 13, 20, 21]], rtol=1e-9)

    strain = np.cumsum(steps)
    if comp == 0:
        d, epsf = fibre_band(strain, modulus, strength, gc, 0.5)
        damage = mm[1][:, 0, 0]
        inside = strain <= epsf
        for run, unit in ((mm, 1.0), (si, 1e6)):
            work = np.trapz(np.r_[0.0, run[0][inside, 0, 0]], np.r_[0.0, strain[inside]])
            assert work == pytest.approx(unit * gc / 0.5, rel=2e-3)
    else:
        onset = np.argmax(modulus * strain >= strength)
        eps0, sig_f = strain[onset], modulus * strain[onset]
        epsf = max(2 * gc / (0.5 * sig_f), 1.2 * eps0)
        d = np.where(np.arange(len(strain)) > onset, epsf / (epsf - eps0) * (1 - eps0 / strain), 0.0)
        d = np.clip(d, 0.0, 0.99)
        damage = mm[1][:, 0, 2]
        np.testing.assert_array_equal(mm[1][:, 0, 11], np.where(np.arange(len(strain)) >= onset, 180.0, 0.0))
    np.testing.assert_allclose(damage, d, rtol=1e-9, atol=1e-12)
    assert damage[-1] > 0.9
    law = (1.0 - d)[:, None] * c[:3, comp] * strain[:, None]
    np.testing.assert_allclose(mm[0][:, 0, :3], law, rtol=1e-9, atol=1e-9 * strength)


def opened_held_ply(e11, e33, fired):
    """Closed-form stress of the held ply (fibre strain e11, lateral strains 0) opened through the
    thickness along e33 (one value per increment). Its fracture plane is the one normal to axis 3: its
    index s33 / Yt is largest there. A plane fired before the opening starts at the first increment
    that strains it; one that was not fires where s33 first reaches Yt. Its onset is the strain and
    traction of that increment, final strain 2 Gc / (L3 s33), and the open crack scales every stiffness
    term with an index 3 by 1 - d."""
    c = held_stiffness()
    elastic = c[:3, 0] * e11 + c[:3, 2] * e33[:, None]
    start = 0 if fired else np.argmax(elastic[:, 2] >= HELD_YT)
    eps0, sig_f = e33[start], elastic[start, 2]
    epsf = max(2 * GC[2] / (0.5 * sig_f), 1.2 * eps0)
    d = np.where(np.arange(len(e33)) > start, epsf / (epsf - eps0) * (1 - eps0 / e33), 0.0)
    d = np.clip(d, 0.0, 0.99)
    stress = c[:3, 0] * e11 + (1 - d)[:, None] * c[:3, 2] * e33[:, None]
    stress[:, 2] = (1 - d) * elastic[:, 2]
    return stress, d, [eps0, sig_f, GC[2], epsf]


@pytest.mark.parametrize("gap, step", [(1e-3, 1e-5), (1e-4, 1e-6)])
def test_opening_a_held_ply_is_continuous_across_the_firing_of_its_plane(record, gap, step):
    """A held ply whose Poisson stress s33 = s22 ends just below Yt (its plane fires on a strain of its own
    once s33 is opened) and one whose stress ends just past it (the plane fired with no strain of its own),
    each then opened in e33 with the fibre strain held: both follow the closed-form law and soften alike.
    The fired plane takes its onset where its own strain first opens, as the other does (here both in the
    first opening increment, which spans the gap in s33). An onset taken at the firing would add the held
    stress to the elastic rise of the opening: a peak of more than twice Yt and many times the work."""
    c = held_stiffness()
    lengths = np.array([1.0, 2.0, 0.5])
    ramp, opening = 100, 300
    results = []
    for share in (1 - gap, 1 + gap):
        increments = np.zeros((ramp + opening, 1, 6))
        increments[:ramp, 0, 0] = share * HELD_YT / c[1, 0] / ramp
        increments[ramp:, 0, 2] = step
        stress, state, energy = drive_block(held_properties(), increments, lengths)
        assert record.errstat == 0
        assert np.isfinite(stress).all() and np.isfinite(state).all() and np.isfinite(energy).all()
        e11 = np.cumsum(increments[:ramp, 0, 0])[-1]
        fired = share > 1
        assert (state[ramp - 1, 0, 9] >= 1.0) == fired
        e33 = np.cumsum(increments[ramp:, 0, 2])
        law, d, plane = opened_held_ply(e11, e33, fired)
        opened = stress[ramp:, 0]
        np.testing.assert_allclose(opened[:, :3], law, rtol=1e-9, atol=1e-9 * HELD_YT)
        np.testing.assert_allclose(state[ramp:, 0, 2], d, rtol=1e-9, atol=1e-12)
        np.testing.assert_allclose(state[-1, 0, [6, 7, 8, 10]], plane, rtol=1e-9)
        assert state[-1, 0, 11] == 90.0 and d[-1] == 0.99
        held = stress[ramp - 1, 0, 2]
        work = np.trapz(np.r_[held, law[:, 2]], np.r_[0.0, e33])
        assert energy[-1, 0] - energy[ramp - 1, 0] == pytest.approx(work, rel=1e-9)
        results.append((opened[:, 2].max(), work))
    (peak_below, work_below), (peak_past, work_past) = results
    assert HELD_YT <= peak_below <= HELD_YT + c[2, 2] * step             # at most one increment past Yt
    assert abs(peak_past - peak_below) <= 2 * gap * HELD_YT * (1 + 1e-9)   # the gap in the held stress
    assert work_past == pytest.approx(work_below, rel=5 * gap)


# Initial states that seed a damaged region: a damage entry and nothing else (no onset or final strains,
# no plane state, index or angle). Entry (counted from 0) and the onset values the point derives, by the law
# of each mode: a fibre mode where a fibre stress alone reaches its strength (strain strength / E1, final
# strain of the crack band over L1; the onset of a uniaxial fibre stress, see seeded_fibre_onset); the
# fracture plane (stored angle 0: the plane
# normal to axis 2) where Yt alone opens it (strain Yt / E2, toughness G_I, band over L2).
SEEDS = {
    "fibre tension": (0, [12, 13, 14, 44], [XT / E1, max(2 * GC[0] / (LENGTHS[0] * XT), 1.2 * XT / E1), GC[0], XT]),
    "fibre compression": (1, [15, 16, 45], [XC / E1, max(2 * GC[1] / (LENGTHS[0] * XC), 1.5 * XC / E1), XC]),
    "plane": (2, [6, 7, 8, 10], [YT / E2, YT, GC[2], max(2 * GC[2] / (LENGTHS[1] * YT), 1.2 * YT / E2)]),
}
# Unit strain increments (tensorial shear) of the three loads.
LOADS = {"tension": [1, 0, 0, 0, 0, 0], "compression": [-1, 0, 0, 0, 0, 0], "shear": [0, 0, 0, 1, 0, 0],
         "transverse": [0, 1, 0, 0, 0, 0], "mixed": [1, -0.2, 0.3, 0.1, -0.05, 0.2]}


def seeded_fibre_onset(seed, inc, nu=(0.3, 0.28, 0.4)):
    """The onset values a seeded fibre mode takes in its first increment inc (one point, tensorial shear, from
    rest): those of a point loaded from rest along inc, where the trial fibre stress reaches the strength, at the
    equivalent strain epseq / index (the mode's epseq: e11 of its sign with the shears 12 and 31)."""
    e = np.asarray(inc, float).ravel()
    s11 = (np.linalg.inv(compliance(nu)) @ engineering(e))[0]
    strength, gc, floor = (XT, GC[0], 1.2) if seed == "fibre tension" else (XC, GC[1], 1.5)
    axial = e[0] if seed == "fibre tension" else max(-e[0], 0.0)
    eps0 = math.hypot(axial, e[3], e[5]) / (abs(s11) / strength)     # no squares that underflow
    epsf = max(2 * gc / (LENGTHS[0] * strength), floor * eps0)
    return [eps0, epsf, gc, strength] if seed == "fibre tension" else [eps0, epsf, strength]


def seeded_state(seed, damage, nb=1):
    state = np.zeros((nb, 47))
    state[:, 18] = 1.0
    state[:, SEEDS[seed][0]] = damage
    return state


def degraded_stiffness(w1, d3, nu=(0.3, 0.28, 0.4)):
    """Cyclic stiffness (engineering shear) with the fibre reduction w1 (1 - w1 on C11, C12, C13, C21, C31,
    1 - 2 w1 / 3 on G12, G31) and the open crack of damage d3 on the plane normal to axis 2 (1 - d3 on every
    tensor component with an index 2: row and column 2, G12, G23)."""
    c = np.linalg.inv(compliance(nu))
    c[0, :3] *= 1 - w1
    c[1:3, 0] *= 1 - w1
    c[3, 3] *= 1 - 2 * w1 / 3
    c[5, 5] *= 1 - 2 * w1 / 3
    c[1, :] *= 1 - d3
    c[[0, 2], 1] *= 1 - d3
    c[3, 3] *= 1 - d3
    c[4, 4] *= 1 - d3
    return c


# (seed, load, fibre reduction): the fibre mode of the load's sign reduces by its own damage; with no old
# fibre stress, a load that starts no fibre mode (tension below Xt, shear) takes the compression damage.
@pytest.mark.parametrize("seed, load, w1", [
    ("fibre tension", "tension", 0.1), ("fibre tension", "compression", 0.0), ("fibre tension", "shear", 0.0),
    ("fibre compression", "tension", 0.1), ("fibre compression", "compression", 0.1),
    ("fibre compression", "shear", 0.1), ("fibre compression", "mixed", 0.1),
    ("plane", "transverse", 0.0), ("plane", "compression", 0.0), ("plane", "shear", 0.0), ("plane", "mixed", 0.0),
])
@pytest.mark.parametrize("size", [1e-300, 1e-12, 1e-6, 1e-4])
def test_seeded_damage_is_read_with_the_onset_of_its_mode(record, seed, load, w1, size):
    """A state holding a damage of 0.1 and nothing else (formerly NaN stress, state and energies for every
    increment size, recorded as a non-finite stress in MCrckWiegand) keeps that damage and answers with the
    stiffness it degrades, below every onset; the onset values it lacked are those of its mode: a fibre
    mode's those of a point loaded from rest along the increment, the plane's taken from the ply."""
    entry, onset_entries, onset = SEEDS[seed]
    inc = size * np.array([LOADS[load]])
    (stress, state, ein, eel), _ = call(properties(), inc, stateold=seeded_state(seed, 0.1))
    assert record.errstat == 0
    for out in (stress, state, ein, eel):
        assert np.isfinite(out).all()
    assert state[0, entry] == 0.1 and state[0, [0, 1, 2][:entry] + [0, 1, 2][entry + 1:]].sum() == 0.0
    expected = engineering(inc) @ degraded_stiffness(w1, 0.1 if seed == "plane" else 0.0).T
    np.testing.assert_allclose(stress, expected, rtol=1e-10, atol=1e-12 * np.abs(expected).max())
    # The onset of the seeded mode, where the update reads it (a fibre mode under its sign, the plane always).
    if seed == "plane" or {"fibre tension": 1, "fibre compression": -1}[seed] * inc[0, 0] > 0:
        if seed != "plane":
            onset = seeded_fibre_onset(seed, inc)
        np.testing.assert_allclose(state[0, onset_entries], onset, rtol=1e-12)
        if seed == "plane":
            assert state[0, 9] == 1.0 and state[0, 11] == 0.0     # the index reached, the plane kept
    power = (0.5 * stress * engineering(inc)).sum()
    assert ein[0] == pytest.approx(power, rel=1e-10, abs=1e-300)


def drive_point(props, strains, stateold=None, stressold=None):
    """One point taken through the total strains `strains` (rows), one increment each, from rest or from
    `stateold` (its total strain in entries 21-26) and `stressold`; its stresses and states after each."""
    state = seeded_state("plane", 0.0) if stateold is None else stateold
    stress = np.zeros((1, 6)) if stressold is None else stressold
    total = state[0, 20:26].copy()
    out = []
    for eps in strains:
        (stress, state, _, _), _ = call(props, [np.asarray(eps) - total], stateold=state, stressold=stress)
        total = np.asarray(eps, dtype=float)
        out.append((stress.copy(), state.copy()))
    return out


# (seed, strain component, sign, the onset strain of the mode in the ply without Poisson coupling)
FROM_REST = [("fibre tension", 0, 1, XT / E1), ("fibre compression", 0, -1, XC / E1), ("plane", 1, 1, YT / E2)]


@pytest.mark.parametrize("seed, comp, sign, eps_onset", FROM_REST)
@pytest.mark.parametrize("further", [1.1, 0.6], ids=["loaded further", "unloaded"])
def test_seeded_damage_continues_as_the_point_driven_to_it(record, seed, comp, sign, eps_onset, further):
    """A point driven from rest past its onset to a damage d_a, then loaded further or unloaded, and a point
    seeded with d_a alone (no strain, no onset values) taken to the same strain in one increment: the same
    stress, and the same damage, which grows on loading and is kept on unloading. The stress is the closed
    form of the law: (1 - d) on the stiffness terms of the mode."""
    props = properties(NO_POISSON)
    entry = SEEDS[seed][0]

    def strain(e):
        v = np.zeros(6)
        v[comp] = sign * e
        return v

    eps_a = 1.04 * eps_onset if seed == "plane" else 1.5 * eps_onset
    # The plane takes its onset in the increment where its index reaches 1: an increment that ends there.
    path = [eps_onset * (1 + 1e-10), eps_a] if seed == "plane" else [eps_a]
    rest = drive_point(props, [strain(e) for e in path])
    d_a = rest[-1][1][0, entry]
    assert 0.1 < d_a < 0.9
    eps_b = further * eps_a
    continued = drive_point(props, [strain(eps_b)], stateold=rest[-1][1], stressold=rest[-1][0])[0]
    seeded = drive_point(props, [strain(eps_b)], stateold=seeded_state(seed, d_a))[0]
    assert record.errstat == 0

    modulus = (E1, E2)[comp]
    eps0, epsf = SEEDS[seed][2][0], SEEDS[seed][2][1 if seed != "plane" else 3]
    d_b = max(d_a, epsf / (epsf - eps0) * (1 - eps0 / eps_b))
    assert (d_b > d_a) == (further > 1)
    law = sign * (1 - d_b) * modulus * eps_b
    for stress, state in (continued, seeded):
        assert state[0, entry] == pytest.approx(d_b, rel=1e-6)
        assert stress[0, comp] == pytest.approx(law, rel=1e-6)
        np.testing.assert_allclose(np.delete(stress[0], comp), 0.0, atol=1e-12 * abs(law))   # plane at 180 deg
    assert seeded[0][0, comp] == pytest.approx(continued[0][0, comp], rel=1e-6)


def scaled_properties(stress_unit, length_unit):
    """The ply of properties() in another unit system: stresses and moduli over stress_unit, toughnesses over
    stress_unit * length_unit."""
    p = properties()
    p[0:6] /= stress_unit
    p[9:17] /= stress_unit
    p[24:29] /= stress_unit * length_unit
    return p


def drive_path(seed, damage, strains, stress_unit=1.0, length_unit=1.0):
    """A point seeded with `damage` of the mode (0: from rest) taken through the total strains, one increment
    each; its stresses in MPa."""
    props, lengths = scaled_properties(stress_unit, length_unit), np.asarray(LENGTHS) / length_unit
    state, stress, total, out = seeded_state(seed, damage), np.zeros((1, 6)), np.zeros(6), []
    for eps in strains:
        (stress, state, _, _), _ = call(props, [eps - total], stateold=state, stressold=stress, lengths=lengths)
        total = eps
        out.append(stress[0] * stress_unit)
    return np.array(out), state


# Proportional strain paths (tensorial shear) that take a fibre mode from rest past its onset, with Poisson
# coupling: the trial fibre stress is not E1 times the strain.
SEEDED_PATHS = [("fibre tension", [1.0, 0.0, 0.0, 0.0, 0.0, 0.0], XT / E1),
                ("fibre tension", [1.0, -0.3, -0.3, 0.0, 0.0, 0.0], XT / E1),
                ("fibre compression", [-1.0, 0.0, 0.0, 0.0, 0.0, 0.0], XC / E1),
                ("fibre compression", [-1.0, -0.3, -0.3, 0.0, 0.0, 0.0], XC / E1)]


@pytest.mark.parametrize("seed, direction, onset", SEEDED_PATHS)
def test_a_seeded_fibre_damage_answers_as_the_point_loaded_from_rest(record, seed, direction, onset):
    """A point seeded with a fibre damage of 1e-12 and nothing else, and the same point from rest (seed 0),
    taken along the same strain path past onset: the same stresses and damage, to the seed's size (the onset
    taken along the increment, not at |X| / E1, which left 2 % to 4 % of the peak stress between the two);
    and in m and Pa the same stresses. A point driven to a damage d_a and a point seeded with d_a alone,
    taken to the same strain in one increment: the same stress and damage."""
    entry = SEEDS[seed][0]
    strains = [np.asarray(direction) * onset * f for f in np.linspace(0.2, 3.0, 15)]
    rest, rest_state = drive_path(seed, 0.0, strains)
    peak = np.abs(rest).max()
    tied, tied_state = drive_path(seed, 1e-12, strains)
    si, si_state = drive_path(seed, 1e-12, strains, stress_unit=1e6, length_unit=1e3)
    assert record.errstat == 0
    assert 0.3 < rest_state[0, entry] < 0.99
    np.testing.assert_allclose(tied, rest, rtol=0, atol=1e-9 * peak)
    assert tied_state[0, entry] == pytest.approx(rest_state[0, entry], rel=1e-9)
    np.testing.assert_allclose(si, tied, rtol=0, atol=1e-12 * peak)
    assert si_state[0, entry] == pytest.approx(tied_state[0, entry], rel=1e-12)
    # Seeded with the damage of the path's tenth point, taken at once to its last strain.
    part, part_state = drive_path(seed, 0.0, strains[:10])
    seeded, seeded_state_ = drive_path(seed, part_state[0, entry], strains[-1:])
    np.testing.assert_allclose(seeded[-1], rest[-1], rtol=0, atol=1e-9 * peak)
    assert seeded_state_[0, entry] == pytest.approx(rest_state[0, entry], rel=1e-9)


def test_seeded_damage_without_a_derivable_onset_refuses_its_point(record):
    """A seeded fibre compression damage in a ply of zero compressive strength has no onset to derive
    (onset strain 0): its point is refused by name, zero stress and energies and the state as it came, and
    the block's other point is updated as alone."""
    props = properties(NO_POISSON)
    props[12] = 0.0
    state = seeded_state("fibre compression", 0.1, nb=2)
    state[0, 1] = 0.0
    inc = np.array([[1e-3, 0, 0, 0, 0, 0], [-1e-3, 0, 0, 0, 0, 0]])
    (stress, new, ein, eel), _ = call(props, inc, stateold=state.copy())
    assert record.errstat == -2
    assert message() == "Damaged state without derivable onset at point 2 in vumat_bogenfeld."
    np.testing.assert_array_equal(stress[1], 0.0)
    np.testing.assert_array_equal(new[1], state[1])
    assert ein[1] == 0.0 and eel[1] == 0.0
    assert stress[0, 0] == pytest.approx(E1 * 1e-3, rel=1e-12) and np.isfinite(new).all()


@pytest.mark.parametrize("totaltime", [math.nan, math.inf, -math.inf])
def test_total_time_not_finite_refuses_the_block(record, totaltime):
    """The total time switches the damage part on: a NaN one left it off without a word."""
    stateold = np.zeros((3, 47))
    stateold[:, 18] = 1.0
    stressold = np.random.default_rng(2).uniform(-5, 5, (3, 6))
    (stressnew, statenew, ein, eel), _ = call(properties(), BLOCK, stateold=stateold.copy(), stressold=stressold,
                                              totaltime=totaltime)
    assert record.errstat == -2
    assert message() == "Non-finite input in vumat_bogenfeld."
    for out in (stressnew, ein, eel):
        np.testing.assert_array_equal(out, 0.0)
    np.testing.assert_array_equal(statenew, stateold)
