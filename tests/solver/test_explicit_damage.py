"""Explicit continuum damage routine (vumat_cartesian): a block of points in
the explicit convention, cyclic order (11, 22, 33, 12, 23, 31), tensorial
shear strains."""
import numpy as np
import pytest

import _qwelta
from error_support import message as message_text

tl = _qwelta.toplevel

E11T, E22T, E33, G12, G13, G23 = 150e3, 10e3, 9e3, 5e3, 4.5e3, 3.5e3
NU12, NU13, NU23 = 0.3, 0.28, 0.4
XT, YT, ZT, XC, YC, ZC = 2000.0, 50.0, 45.0, 1200.0, 200.0, 190.0
S12, S13, S23 = 80.0, 75.0, 60.0
E11C, E22C = 130e3, 9.5e3
GC = (100.0, 50.0, 0.3, 4.0, 0.4)          # properties 25-29
LENGTHS = (1.0, 2.0, 0.5)                   # crack-band lengths of directions 1-3


def properties(nu=(NU12, NU13, NU23), es_flag=2, criterion=2, stiff_deg=1, dmgacc=1, comp=0, perm=0):
    p = np.zeros(39)
    p[0:9] = (E11T, E22T, E33, G12, G13, G23, *nu)
    p[9:18] = (XT, YT, ZT, -XC, YC, ZC, S12, S13, S23)
    p[18:20] = (E11C, E22C)
    p[24:29] = GC
    p[32:39] = (es_flag, criterion, perm, comp, dmgacc, stiff_deg, 0)
    return p


def stiffness(e1, e2, e3=E33, nu=(NU12, NU13, NU23)):
    """Cyclic-order stiffness for tensorial shear strains, from the compliance."""
    nu12, nu13, nu23 = nu
    s = np.zeros((6, 6))
    s[:3, :3] = [[1 / e1, -nu12 / e1, -nu13 / e1],
                 [-nu12 / e1, 1 / e2, -nu23 / e2],
                 [-nu13 / e1, -nu23 / e2, 1 / e3]]
    s[3, 3], s[4, 4], s[5, 5] = 1 / (2 * G12), 1 / (2 * G23), 1 / (2 * G13)
    return np.linalg.inv(s)


def call(props, dstrain, *, stateold=None, stressold=None, totaltime=1.0, dt=1e-3, nstatev=82,
         density=None, enerold=None):
    # the strain increment is an in/out argument: a column-major float64 array
    dstrain = np.asfortranarray(np.atleast_2d(np.asarray(dstrain, dtype=float)))
    nb = dstrain.shape[0]
    if stateold is None:
        stateold = np.zeros((nb, nstatev))
        stateold[:, 18] = 1.0
    stressold = np.zeros((nb, 6)) if stressold is None else stressold
    density = np.ones(nb) if density is None else density
    enerold = np.zeros(nb) if enerold is None else enerold
    z = np.zeros
    return tl.vumat_cartesian(
        3, 3, 0, 0.0, totaltime, dt, "QWL_EXPLICIT", z((nb, 3)), np.tile(LENGTHS, (nb, 1)), props, density,
        dstrain, z((nb, 3)), z(nb), z((nb, 6)), z((nb, 9)), z((nb, 1)), stressold, stateold, enerold, z(nb),
        z(nb), z((nb, 6)), z((nb, 9)), z((nb, 1)))


def fresh_state(nb, strain):
    """The state of a point after the first call, at a total strain."""
    st = np.zeros((nb, 82))
    st[:, 18] = 1.0
    st[:, 20:26] = strain
    st[:, 38:44] = strain
    return st


BLOCK = np.array([[1e-3, -2e-4, 3e-4, 1e-4, -5e-5, 2e-4],
                  [-1e-3, 2e-4, -3e-4, -2e-4, 5e-5, 0.0],
                  [0.0, 0.0, 0.0, 0.0, 0.0, 0.0],
                  [2e-4, 1e-3, -1e-4, 3e-4, 1e-4, -1e-4]])


def test_first_call_is_elastic_with_averaged_moduli():
    stressnew, statenew, ein, eel = call(properties(), BLOCK, totaltime=0.0)
    c0 = stiffness((E11T + E11C) / 2, (E22T + E22C) / 2)
    np.testing.assert_allclose(stressnew, BLOCK @ c0.T, rtol=1e-12, atol=1e-9)
    np.testing.assert_array_equal(statenew[:, :18], 0.0)
    np.testing.assert_array_equal(statenew[:, 20:26], BLOCK)
    np.testing.assert_array_equal(statenew[:, 26:38], 0.0)
    np.testing.assert_array_equal(statenew[:, 38:44], BLOCK)
    assert (statenew[:, 18] == 1.0).all()
    # Energies: stress power from zero and the elastic energy of the new stress.
    power = 0.5 * (stressnew[:, :3] * BLOCK[:, :3]).sum(1) + (stressnew[:, 3:] * BLOCK[:, 3:]).sum(1)
    np.testing.assert_allclose(ein, power, rtol=1e-12, atol=1e-18)
    np.testing.assert_allclose(eel, 0.0, atol=1e-12)


def test_undamaged_block_uses_sign_dependent_moduli():
    old = 0.5 * BLOCK
    stressnew, statenew, _, _ = call(properties(), 0.5 * BLOCK, stateold=fresh_state(4, old))
    for k, strain in enumerate(BLOCK):
        e1 = E11T if strain[0] > 0 else E11C        # a zero strain takes the compression modulus
        e2 = E22T if strain[1] > 0 else E22C
        np.testing.assert_allclose(stressnew[k], stiffness(e1, e2) @ strain, rtol=1e-12, atol=1e-9)
    np.testing.assert_allclose(statenew[:, 20:26], BLOCK)
    np.testing.assert_array_equal(statenew[:, 9:18], 0.0)


# toughness and crack-band length of each mode (shear modes take property 28)
MODE_GC = (GC[0], GC[1], GC[2], GC[3], GC[4], GC[4], GC[3], GC[3], GC[3])
MODE_LENGTH = tuple(LENGTHS[d - 1] for d in (1, 1, 2, 2, 3, 3, 2, 3, 2))

# mode, cyclic component, sign, strength, modulus acting on the component
MODES = [
    (1, 0, 1, XT, E11T), (2, 0, -1, XC, E11C), (3, 1, 1, YT, E22T), (4, 1, -1, YC, E22C),
    (5, 2, 1, ZT, E33), (6, 2, -1, ZC, E33),
    (7, 3, 1, S12, 2 * G12), (8, 4, 1, S23, 2 * G23), (9, 5, 1, S13, 2 * G13),
]


@pytest.mark.parametrize("mode, comp, sign, strength, modulus", MODES)
def test_damage_starts_at_the_strength(mode, comp, sign, strength, modulus):
    props = properties(nu=(0.0, 0.0, 0.0))
    for ratio, damaged in ((0.999, False), (1.001, True)):
        strain = np.zeros((1, 6))
        strain[0, comp] = sign * ratio * strength / modulus
        stressnew, statenew, _, _ = call(props, strain, stateold=fresh_state(1, 0.0))
        r = statenew[0, 9:18]
        assert (r[mode - 1] > 0.0) == damaged
        others = np.delete(r, mode - 1)
        np.testing.assert_array_equal(others, 0.0)
        if damaged:
            # onset scaled back to the index 1 (an index of degree 1)
            assert statenew[0, 44 + mode] == pytest.approx(abs(strain[0, comp]) / 1.001, rel=1e-12)
            eps0 = strength / modulus
            epsf = max((2.0 if mode <= 6 else 1.0) * MODE_GC[mode - 1] / (strength * MODE_LENGTH[mode - 1]),
                       1.1 * eps0)
            assert r[mode - 1] == pytest.approx(epsf / (epsf - eps0) * (1.0 - 1.0 / 1.001), rel=1e-9)
        else:
            assert statenew[0, 44 + mode] == 0.0
            assert stressnew[0, comp] == pytest.approx(sign * ratio * strength, rel=1e-12)


def drive(props, comp, final_strain, steps):
    """Uniaxial strain loading of one point; the energy after each increment."""
    _, state, _, _ = call(props, np.zeros((1, 6)), totaltime=0.0)
    stress = np.zeros((1, 6))
    energy = np.zeros(1)
    inc = np.zeros((1, 6))
    inc[0, comp] = final_strain / steps
    history = []
    for _ in range(steps):
        stress, state, energy, _ = call(props, inc, stateold=state, stressold=stress, enerold=energy)
        history.append((stress[0, comp], state.copy(), energy[0]))
    return history


@pytest.mark.parametrize("mode, comp, strength, length, gc, shear", [
    (1, 0, XT, LENGTHS[0], GC[0], False),
    (3, 1, YT, LENGTHS[1], GC[2], False),
    (7, 3, S12, LENGTHS[1], GC[3], True),     # shear modes use the toughness of property 28
])
def test_softening_dissipates_fracture_energy_per_length(mode, comp, strength, length, gc, shear):
    props = properties(nu=(0.0, 0.0, 0.0))
    # Final strain of the bilinear law: the triangle under the stress path
    # (shear stress working on twice the tensorial strain) holds gc / length.
    final = (1.0 if shear else 2.0) * gc / (strength * length)
    history = drive(props, comp, final, 4000)
    peak = max(abs(s) for s, _, _ in history)
    assert peak == pytest.approx(strength, rel=2e-3)
    stress, state, energy = history[-1]
    assert state[0, 8 + mode] == pytest.approx(1.0, abs=1e-3)
    assert energy == pytest.approx(gc / length, rel=5e-3)
    # Damage never decreases along the path.
    r = np.array([st[0, 8 + mode] for _, st, _ in history])
    assert (np.diff(r) >= 0.0).all()


def one_increment_scan(criterion, comp, sign, final, count=3000):
    """Fresh points each taken in one increment to a strain of 0 < |strain| <= final on one component
    (indices far past 1 included): the magnitudes of the strains, the stresses and the states."""
    strain = np.linspace(0.0, final, count + 1)[1:]
    inc = np.zeros((count, 6))
    inc[:, comp] = sign * strain
    stress, state, _, _ = call(properties(nu=(0.0, 0.0, 0.0), criterion=criterion), inc,
                               stateold=fresh_state(count, 0.0))
    return strain, sign * stress[:, comp], state


def crack_band_damage(strain, eps0, modulus, gc, length):
    """The mode damage of the crack-band law: elastic to the onset strain eps0, linear softening to the final
    strain whose triangle holds gc / length (at least 1.1 eps0). eps0 may vary point by point."""
    epsf = np.maximum(2.0 * gc / (modulus * eps0 * length), 1.1 * eps0)
    d = np.where(strain > eps0, epsf / (epsf - eps0) * (1.0 - eps0 / np.maximum(strain, eps0)), 0.0)
    return np.minimum(d, 1.0), epsf


def softened(strain, d, modulus, cap, weight=1.0):
    """The stress of a stiffness damage weight * d, held at its cap."""
    return (1.0 - np.minimum(weight * d, cap)) * modulus * strain


# criterion, mode, cyclic component, sign, strength, modulus, crack-band length, toughness, stiffness-damage cap,
# stiffness damage per mode damage. Families 1 and 2 and the fibre tension of family 3 (s11 / Xt) take
# indices of degree 1. The LaRC05 matrix index of family 3 (degree 2) has affine friction denominators, but
# under transverse tension alone its largest plane is theta = 0, where it is (s22 / Yt)^2: homogeneous, so
# its onset scaling is exact. So is Puck's action-plane index of family 6 (degree 1) in transverse tension
# and compression; matrix compression lowers its own stiffness by a third of its mode damage.
CRACK_BAND = [
    *[(c, 1, 0, 1, XT, E11T, LENGTHS[0], GC[0], 0.999, 1.0) for c in (1, 2, 3)],
    *[(c, 3, 1, 1, YT, E22T, LENGTHS[1], GC[2], 0.9999, 1.0) for c in (1, 2, 3, 6)],
    (6, 4, 1, -1, YC, E22C, LENGTHS[1], GC[3], 0.9, 1.0 / 3.0),
]


@pytest.mark.parametrize("criterion, mode, comp, sign, strength, modulus, length, gc, cap, weight", CRACK_BAND)
def test_one_increment_past_onset_lands_on_the_crack_band_law(criterion, mode, comp, sign, strength, modulus,
                                                             length, gc, cap, weight):
    """Fresh points each taken to their strain in one increment trace the closed-form crack-band law:
    elastic to the strength, linear softening to the final strain that holds gc / length. Where the
    stiffness takes the whole mode damage, the area under the stress along these points is gc / length."""
    eps0 = strength / modulus
    epsf = max(2.0 * gc / (strength * length), 1.1 * eps0)
    strain, stress, state = one_increment_scan(criterion, comp, sign, 1.2 * epsf)
    d, _ = crack_band_damage(strain, eps0, modulus, gc, length)
    np.testing.assert_allclose(state[:, 8 + mode], d, rtol=1e-9, atol=1e-12)
    np.testing.assert_allclose(stress, softened(strain, d, modulus, cap, weight), rtol=1e-9, atol=1e-9 * strength)
    damaged = strain > eps0
    np.testing.assert_allclose(state[damaged, 44 + mode], eps0, rtol=1e-12)
    np.testing.assert_allclose(state[damaged, 53 + mode], epsf, rtol=1e-12)
    if weight == 1.0:
        inside = strain <= epsf
        area = np.trapz(np.r_[0.0, stress[inside]], np.r_[0.0, strain[inside]])
        assert area == pytest.approx(gc / length, rel=2e-3)


def test_camanho_matrix_onset_follows_its_degree_one_scaling():
    """Family 4, mode 3: under transverse tension alone Camanho's index is largest on the plane theta = 0,
    where it is sqrt(a^2 + k a), a = s22 / S23 and k = (S23^2 - Yt^2) / (Yt S23): 1 at the strength, but
    not homogeneous. The onset taken back by the degree 1 (strain / index) lies past the strength, by about
    (strain / strength)^(1 - n) with the local degree n = (1 + (Yt / S23)^2) / 2 = 0.85; at most 1.5 / index
    = 1.055 over this scan, to 1.5 Yt. The crack-band law then holds about that onset, point by point."""
    mode, comp, gc, length, cap = 3, 1, GC[2], LENGTHS[1], 0.9999
    eps_strength = YT / E22T
    strain, stress, state = one_increment_scan(4, comp, 1, 1.5 * eps_strength)
    a = E22T * strain / S23
    index = np.sqrt(a * a + (S23 ** 2 - YT ** 2) / (YT * S23) * a)
    damaged = index >= 1.0
    np.testing.assert_array_equal(state[:, 8 + mode] > 0.0, damaged)
    np.testing.assert_allclose(state[:, 72 + mode - 1], index, rtol=1e-12)
    eps0 = np.where(damaged, strain / index, eps_strength)
    d, epsf = crack_band_damage(strain, eps0, E22T, gc, length)
    np.testing.assert_allclose(stress, softened(strain, d, E22T, cap), rtol=1e-9, atol=1e-9 * YT)
    np.testing.assert_allclose(state[damaged, 44 + mode], eps0[damaged], rtol=1e-12)
    np.testing.assert_allclose(state[damaged, 53 + mode], epsf[damaged], rtol=1e-12)
    late = state[damaged, 44 + mode] / eps_strength
    assert (late >= 1.0).all() and late.max() == pytest.approx(1.0552, abs=1e-4)


def test_kinking_onset_is_approximate():
    """Family 3, mode 2 (fibre compression past half of Xc): the kinking index, calibrated on the ply's own Xc
    and shear strengths, reaches 1 at Xc under compression alone (it once read Yc as Xc and a shear strength of
    70 written in the code: onset at 0.74 Xc), so the first point of the scan that initiates lies within one
    spacing past Xc / E11c. The index is taken as of degree 2 but grows faster than the square of the stress
    past its onset (the fibre misalignment grows with the stress, the friction denominators are affine), so
    an onset taken back from far past it lands early. What holds: for points at most 5 % past the onset, the
    index of the onset strain (a fresh point taken there in one increment) lies within 4 % of 1; far past the
    onset only the crack-band law about the stored onset and final strains."""
    mode, comp, gc, length, cap = 2, 0, GC[1], LENGTHS[0], 0.99
    strain, stress, state = one_increment_scan(3, comp, -1, 1.2 * XC / E11C)
    damaged = state[:, 8 + mode] > 0.0
    first = strain[damaged].min()                      # the onset, to the spacing of the scan (0.05 %)
    spacing = strain[1] - strain[0]
    assert XC / E11C <= first <= XC / E11C + spacing
    np.testing.assert_array_equal(damaged, strain >= first)
    np.testing.assert_array_equal(state[:, 72 + mode - 1] >= 1.0, damaged)
    eps0, epsf = state[damaged, 44 + mode], state[damaged, 53 + mode]
    d, epsf_law = crack_band_damage(strain[damaged], eps0, E11C, gc, length)
    np.testing.assert_allclose(state[damaged, 8 + mode], d, rtol=1e-9)
    np.testing.assert_allclose(stress[damaged], softened(strain[damaged], d, E11C, cap), rtol=1e-9, atol=1e-9 * XC)
    np.testing.assert_allclose(epsf, epsf_law, rtol=1e-12)
    near = strain[damaged] <= 1.05 * first
    _, onset_state, _, _ = call(properties(nu=(0.0, 0.0, 0.0), criterion=3),
                                np.outer(-eps0[near], np.eye(6)[comp]), stateold=fresh_state(near.sum(), 0.0))
    index_at_onset = onset_state[:, 72 + mode - 1]
    assert (np.abs(index_at_onset - 1.0) < 0.04).all()


def test_damage_is_kept_on_unloading():
    props = properties(nu=(0.0, 0.0, 0.0))
    history = drive(props, 0, 1.5 * XT / E11T, 60)
    _, state, _ = history[-1]
    r = state[0, 9]
    assert 0.0 < r < 1.0
    strain = state[0, 20:26].copy()
    inc = np.zeros((1, 6))
    inc[0, 0] = -0.5 * strain[0]
    stress, new, _, _ = call(props, inc, stateold=state, stressold=np.zeros((1, 6)))
    assert new[0, 9] == r
    assert stress[0, 0] == pytest.approx((1.0 - new[0, 0]) * E11T * 0.5 * strain[0], rel=1e-12)


def test_without_stiffness_degradation_the_stiffness_stays():
    props = properties(nu=(0.0, 0.0, 0.0), stiff_deg=0)
    history = drive(props, 0, 2.0 * XT / E11T, 40)
    stress, state, _ = history[-1]
    assert state[0, 9] > 0.0
    np.testing.assert_array_equal(state[0, :9], 0.0)
    assert stress == pytest.approx(E11T * 2.0 * XT / E11T, rel=1e-12)


def test_failed_fibres_delete_the_point():
    props = properties(nu=(0.0, 0.0, 0.0))
    state = fresh_state(1, 0.0)
    state[0, 9:11] = 1.0                       # both fibre modes fully damaged
    state[0, 45:47] = (XT / E11T, XC / E11C)
    state[0, 54:56] = (0.1, 0.1)
    stress, new, ein, eel = call(props, [[1e-3, 0, 0, 0, 0, 0]], stateold=state, enerold=np.array([3.0]))
    assert new[0, 0] + new[0, 1] >= 1.7901
    assert new[0, 18] == 0.0
    assert ein[0] == 3.0 and eel[0] == 3.0


def test_short_state_is_refused(record):
    """A state shorter than the routine's layout is not its state: every output zero."""
    stressnew, statenew, ein, eel = call(properties(), BLOCK, nstatev=81)
    assert record.errstat == -2
    for out in (stressnew, statenew, ein, eel):
        np.testing.assert_array_equal(out, 0.0)


@pytest.mark.parametrize("props, totaltime, text", [
    (np.zeros(38), 1.0, "Unsupported block, state or property size in vumat_cartesian."),
    (np.zeros(39), 0.0, "No material data in the properties in vumat_cartesian."),
    (np.zeros(39), 1.0, "No material data in the properties in vumat_cartesian."),
])
def test_unusable_properties_are_refused(record, props, totaltime, text):
    """Too few properties, or all-zero ones with no stiffness to divide by: zero stress and
    energies and a record, never NaN, and the state as it came (a zero state deletes every point)."""
    state = fresh_state(4, 1e-4)
    state[:, 0:3] = (0.1, 0.2, 0.3)
    stressnew, statenew, ein, eel = call(props, BLOCK, stateold=state.copy(), totaltime=totaltime)
    assert record.errstat == -2
    assert message_text() == text
    for out in (stressnew, ein, eel):
        np.testing.assert_array_equal(out, 0.0)
    np.testing.assert_array_equal(statenew, state)


@pytest.mark.parametrize("totaltime", [np.nan, np.inf, -np.inf])
def test_total_time_not_finite_refuses_the_block(record, totaltime):
    """The total time tells the first call from an increment: a NaN one took the increment's path."""
    state = fresh_state(4, 1e-4)
    stressnew, statenew, ein, eel = call(properties(), BLOCK, stateold=state.copy(), totaltime=totaltime)
    assert record.errstat == -2
    assert message_text() == "Non-finite input in vumat_cartesian."
    for out in (stressnew, ein, eel):
        np.testing.assert_array_equal(out, 0.0)
    np.testing.assert_array_equal(statenew, state)


def test_quadratic_family_weights_the_shear_partners():
    """Family 1: modes 1 and 4 ignore their shear partners, mode 3 takes them fully."""
    props = properties(nu=(0.0, 0.0, 0.0), criterion=1)
    strain = np.array([[0.5 * XT / E11T, 0.3 * YT / E22T, 0.0, 0.4 * S12 / (2 * G12), 0.2 * S23 / (2 * G23), 0.0]])
    _, state, _, _ = call(props, strain, stateold=fresh_state(1, 0.0))
    fi = state[0, 72:78]
    assert fi[0] == pytest.approx(0.5, rel=1e-12)
    assert fi[2] == pytest.approx(np.sqrt(0.3 ** 2 + 0.2 ** 2 + 0.4 ** 2), rel=1e-12)
    # Mode 2 (fibre compression) sees only its quarter-weighted partners.
    assert fi[1] == pytest.approx(np.sqrt(0.25) * 0.4, rel=1e-12)
    np.testing.assert_array_equal(state[0, 9:18], 0.0)


@pytest.mark.parametrize("ratio, at_least", [(0.4, False), (0.6, True)])
def test_fibre_compression_rule_of_the_kinking_families(ratio, at_least):
    props = properties(nu=(0.0, 0.0, 0.0), criterion=3)
    strain = np.array([[-ratio * XC / E11C, 0, 0, 0, 0, 0]])
    _, state, _, _ = call(props, strain, stateold=fresh_state(1, 0.0))
    if at_least:
        assert state[0, 73] >= ratio - 1e-12
    else:
        assert state[0, 73] == pytest.approx(ratio, rel=1e-12)


def test_exponential_shear_law_on_first_loading():
    alpha = 20.0
    props = properties(nu=(0.0, 0.0, 0.0))
    props[20:23] = (alpha, G12, 1)                    # alpha_sh, g_ini, nls_flag 1
    gammas = np.array([2e-3, -4e-3, 8e-3])
    strain = np.zeros((3, 6))
    strain[:, 3] = gammas
    stress, state, _, _ = call(props, strain, stateold=fresh_state(3, 0.0))
    tau = 2 * G12 * gammas * np.exp(-2 * alpha * np.abs(gammas))
    np.testing.assert_allclose(stress[:, 3], tau, rtol=1e-12)
    np.testing.assert_allclose(state[:, 35], np.abs(tau), rtol=1e-12)         # largest shear stress
    np.testing.assert_allclose(state[:, 41], np.abs(gammas), rtol=1e-12)      # strain memory
    np.testing.assert_allclose(state[:, 29], gammas - tau / (2 * G12), rtol=1e-12)


def test_strain_rate_terms():
    props = properties(nu=(0.0, 0.0, 0.0))
    props[29:32] = (1e-4, 1e-9, 0.0)
    dt = 1e-6                                          # increments stay below the shear strength
    c = stiffness(E11T, E22T, nu=(0.0, 0.0, 0.0))
    rows = []
    for rate in (400.0, 6000.0, 7000.0):
        inc = np.zeros((1, 6))
        inc[0, 3] = rate * dt
        stress, _, _, _ = call(props, inc, stateold=fresh_state(1, 0.0), dt=dt)
        x = min(max(rate - 500.0, 0.0), 5000.0)
        expected = c @ (inc[0] + 1e-4 * inc[0] / dt + 1e-9 * np.sign(inc[0]) * x ** 2 * (inc[0] != 0))
        np.testing.assert_allclose(stress[0], expected, rtol=1e-12, atol=1e-9)
        rows.append(stress[0, 3] - c[3, 3] * (inc[0, 3] + 1e-4 * rate))
    assert rows[0] == pytest.approx(0.0, abs=1e-9)
    assert rows[1] == pytest.approx(rows[2], rel=1e-12)     # the quadratic term stops growing


def test_zero_time_increment_forms_no_strain_rate():
    """A block driven from its first call through an increment of no time (a strain jump, or none) and then an
    ordinary one, with all three rate coefficients: in no time no strain rate can be formed, so the stress is
    that of the strain alone; the next increment has its rate terms again. The rate terms were 0/0 = NaN in
    every stress component with errstat 0."""
    props = properties(nu=(0.0, 0.0, 0.0))
    props[29:32] = (1e-6, 1e-12, 1e-16)
    jump = np.array([[2e-3, 1e-3, -1e-3, 2e-3, 1e-3, -2e-3], [0.0] * 6])     # below every strength
    _, state, energy, _ = call(props, np.zeros((2, 6)), totaltime=0.0)
    stress, state, energy, _ = call(props, jump, stateold=state, stressold=np.zeros((2, 6)), enerold=energy, dt=0.0)
    assert _qwelta.errorhandling.errstat == 0
    c = stiffness(E11T, E22T, nu=(0.0, 0.0, 0.0))                       # e11 > 0, e22 > 0 take the tension moduli
    np.testing.assert_allclose(stress[0], c @ jump[0], rtol=1e-13)
    c_zero = stiffness(E11C, E22C, nu=(0.0, 0.0, 0.0))                  # a zero strain counts as compression
    np.testing.assert_array_equal(stress[1], c_zero @ jump[1])
    assert np.isfinite(state).all() and np.isfinite(energy).all()
    # then 1e-6 s with a rate of 1000 in e11: the three rate terms on top of the total strain's stress
    dt, inc = 1e-6, np.array([[1e-3, 0, 0, 0, 0, 0], [1e-3, 0, 0, 0, 0, 0]])
    stress, *_ = call(props, inc, stateold=state, stressold=stress, enerold=energy, dt=dt)
    x = 1000.0 - 500.0
    rate_terms = c @ np.array([1e-6 * 1000.0 + 1e-12 * x**2 + 1e-16 * x**2 * 1000.0, 0, 0, 0, 0, 0])
    np.testing.assert_allclose(stress[0], c @ (jump[0] + inc[0]) + rate_terms, rtol=1e-12)


def drive_block(props, increments):
    """Drive a block as an explicit solver does from its first call, state, stress and energy carried
    (increments: (steps, nb, 6)); the stresses and states after each increment."""
    steps, nb, _ = increments.shape
    _, state, _, _ = call(props, np.zeros((nb, 6)), totaltime=0.0)
    stress, energy = np.zeros((nb, 6)), np.zeros(nb)
    stresses, states = np.zeros((steps, nb, 6)), np.zeros((steps, nb, 82))
    for k in range(steps):
        stress, state, energy, _ = call(props, increments[k], stateold=state, stressold=stress, enerold=energy)
        stresses[k], states[k] = stress, state
    return stresses, states


# The law of each mode alone: onset strain (its strength on its modulus), final strain (its triangle
# holds gc / length, shear stresses working on twice the tensorial strain; at least 1.1 times the onset).
OWN_ONSET = np.array([m[3] / m[4] for m in MODES])
OWN_FINAL = np.maximum(np.array([(2.0 if z <= 6 else 1.0) * MODE_GC[z - 1] / (m[3] * MODE_LENGTH[z - 1])
                                 for z, m in zip(range(1, 10), MODES)]), 1.1 * OWN_ONSET)
OWN_STRENGTH = np.array([m[3] for m in MODES])


@pytest.mark.parametrize("criterion", [1, 2, 3, 4, 5, 6])
def test_mode_reaching_its_index_with_no_strain_of_its_own_takes_the_onset_of_its_law(record, criterion):
    """Stress-based criterion inputs, a ply held laterally under a fibre strain ramp: its Poisson
    stresses pass Zt (s33) and Yt (s22) while the transverse strains stay zero. Those modes initiate
    with the onset and final strains of their own laws (formerly an infinite or NaN final strain, and
    the whole block refused from the next increment), keep a zero damage while they carry no strain, and
    the stress stays elastic (a zero strain takes the compression modulus); a healthy neighbour in the
    block stays elastic."""
    steps = 640                                       # to 0.0128, below the fibre onset
    increments = np.zeros((steps, 2, 6))
    increments[:, 0, 0] = 2e-5
    increments[:, 1] = (1e-6, 2e-7, 1e-7, 3e-7, -1e-7, 2e-7)
    stress, state = drive_block(properties(criterion=criterion), increments)
    assert record.errstat == 0
    assert np.isfinite(stress).all() and np.isfinite(state).all()

    strain = 2e-5 * np.arange(1, steps + 1)
    held = stiffness(E11T, E22C)
    np.testing.assert_allclose(stress[:, 0], strain[:, None] * held[:, 0], rtol=1e-12)
    total = np.cumsum(increments[:, 1], axis=0)
    np.testing.assert_allclose(stress[:, 1], total @ stiffness(E11T, E22T).T, rtol=1e-12)
    np.testing.assert_array_equal(state[:, 0, 9:18], 0.0)

    onset, final, onset_stress = state[:, 0, 45:54], state[:, 0, 54:63], state[:, 0, 63:72]
    started = onset != 0.0
    assert started[-1, 2]                             # transverse tension (s22 past Yt) in every family
    if criterion in (1, 2, 5):                        # the indices of s22 / Yt and s33 / Zt
        first = np.argmax(held[1, 0] * strain >= YT)
        np.testing.assert_array_equal(started[:, 2], np.arange(steps) >= first)
        np.testing.assert_array_equal(started[:, 4], held[2, 0] * strain >= ZT)
    assert not started[:, [0, 1, 5, 6, 7, 8]].any()     # (Puck's compression mode of family 6 may start)
    rows, modes = np.nonzero(started)
    np.testing.assert_allclose(onset[rows, modes], OWN_ONSET[modes], rtol=1e-14)
    np.testing.assert_allclose(final[rows, modes], OWN_FINAL[modes], rtol=1e-14)
    if criterion != 2:
        np.testing.assert_allclose(onset_stress[rows, modes], OWN_STRENGTH[modes], rtol=1e-14)
    # The triangle of the law under its strength holds gc / length.
    assert 0.5 * YT * OWN_FINAL[2] * LENGTHS[1] == pytest.approx(GC[2], rel=1e-14)


def damaged_stiffness(e1, e2, e3=E33, retention=(1.0, 1.0, 1.0), nu=(NU12, NU13, NU23)):
    """Normal block of Matzenmiller's damaged stiffness: the inverse of the undamaged compliance whose diagonal
    terms are divided by their retentions 1 - d."""
    nu12, nu13, nu23 = nu
    s = np.array([[1 / (retention[0] * e1), -nu12 / e1, -nu13 / e1],
                  [-nu12 / e1, 1 / (retention[1] * e2), -nu23 / e2],
                  [-nu13 / e1, -nu23 / e2, 1 / (retention[2] * e3)]])
    return np.linalg.inv(s)


STEP = 2.0 ** -16       # ramps of this step sum exactly, so a ramp and its reverse end at a zero strain


@pytest.mark.parametrize("criterion", [1, 2])
def test_fired_mode_takes_its_onset_afresh_when_its_own_strain_opens(record, criterion):
    """A held ply fires transverse tension (mode 3) under the Poisson stress of its fibre strain with no strain
    of its own, and keeps a zero damage. Its fibre strain then goes back to zero, and its own strain opens to
    full damage with the fibre and thickness strains held at zero. The mode is undamaged until then, so the
    onset is taken where its index reaches 1 on this path (not the values stored when it fired, Yt / E2): the
    stress is the closed-form law, elastic in C22 to Yt, then the bilinear damage of final strain
    2 Gc / (Yt L) in both families (family 2 once kept the area of the mode's own triangle under uniaxial
    stress instead, 2 Gc E2 / (Yt C22 L)) on Matzenmiller's stiffness; its work is the area under that law."""
    fire = int(np.ceil(0.0128 / STEP))
    eps0 = YT / damaged_stiffness(E11C, E22T)[1, 1]          # a zero fibre strain takes the compression modulus
    epsf = max(OWN_FINAL[2], 1.1 * eps0)
    opening = int(np.ceil(1.02 * epsf / (STEP / 64)))
    increments = np.zeros((2 * fire + opening, 1, 6))
    increments[:fire, 0, 0] = STEP
    increments[fire:2 * fire, 0, 0] = -STEP
    increments[2 * fire:, 0, 1] = STEP / 64
    stress, state = drive_block(properties(criterion=criterion), increments)
    assert record.errstat == 0 and np.isfinite(stress).all() and np.isfinite(state).all()
    fired = state[fire - 1, 0]
    assert fired[47] == OWN_ONSET[2] and fired[11] == 0.0          # fired at no strain of its own, undamaged
    assert state[2 * fire - 1, 0, 20] == 0.0

    strain = np.cumsum(increments[2 * fire:, 0, 1])
    r = np.where(strain > eps0, epsf / (epsf - eps0) * (1.0 - eps0 / np.maximum(strain, eps0)), 0.0)
    r = np.clip(r, 0.0, 1.0)
    law = np.array([damaged_stiffness(E11C, E22T, retention=(1.0, 1.0 - min(d, 0.9999), 1.0))[1, 1] * e
                    for d, e in zip(r, strain)])
    opened = stress[2 * fire:, 0]
    np.testing.assert_allclose(opened[:, 1], law, rtol=1e-9, atol=1e-9 * YT)
    np.testing.assert_allclose(state[2 * fire:, 0, 11], r, rtol=1e-9, atol=1e-12)
    assert state[-1, 0, 47] == pytest.approx(eps0, rel=1e-12)
    assert state[-1, 0, 56] == pytest.approx(epsf, rel=1e-12)
    assert opened[:, 1].max() == pytest.approx(YT, rel=5e-3)
    inside = strain <= epsf
    work = np.trapz(np.r_[0.0, opened[inside, 1]], np.r_[0.0, strain[inside]])
    assert work == pytest.approx(np.trapz(np.r_[0.0, law[inside]], np.r_[0.0, strain[inside]]), rel=1e-9)


@pytest.mark.parametrize("criterion", [1, 2])
def test_opening_a_held_ply_is_continuous_across_the_firing_of_its_mode(criterion):
    """A held ply whose Poisson stress s22 ends just below Yt (its mode starts on its own strain) and one whose
    stress ends just past it (the mode fired with no strain of its own), each opened in s22 with the fibre
    strain held: the two soften alike. The fired mode takes its onset where its own strain first opens, as the
    other does; keeping the values stored when it fired (onset Yt / E2) would add the Poisson stress to the
    elastic rise and more than double the peak stress and the energy. Neither peak passes the held stress."""
    held = stiffness(E11T, E22C)
    fire_strain = YT / held[1, 0]
    results = []
    for share in (0.999, 1.001):
        ramp, opening = 600, 6000
        increments = np.zeros((ramp + opening, 1, 6))
        increments[:ramp, 0, 0] = share * fire_strain / ramp
        increments[ramp:, 0, 1] = 0.012 / opening
        props = properties(criterion=criterion)
        _, state, _, _ = call(props, np.zeros((1, 6)), totaltime=0.0)
        stress, energy = np.zeros((1, 6)), np.zeros(1)
        peak = 0.0
        for k in range(ramp + opening):
            stress, state, energy, inelastic = call(props, increments[k], stateold=state, stressold=stress,
                                                    enerold=energy)
            if k == ramp - 1:
                held_stress = stress[0, 1]
            elif k >= ramp:
                peak = max(peak, stress[0, 1])
        assert state[0, 11] > 0.999
        results.append((held_stress, peak, inelastic[0]))
    (below, peak_below, energy_below), (past, peak_past, energy_past) = results
    assert below < YT <= past
    assert peak_below <= below and peak_past <= past
    assert energy_past == pytest.approx(energy_below, rel=1e-2)


# --- the same path in two unit systems: N, mm, MPa and N, m, Pa ---------------------------------------------

UNITS = {"mm": (1.0, 1.0, 1.0), "m": (1e6, 1e-3, 1e3)}       # stress, length and toughness factors


def unit_properties(unit, es_flag, criterion, s12=S12, s13=S13):
    stress, _, toughness = UNITS[unit]
    p = properties(es_flag=es_flag, criterion=criterion)
    p[[0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 18, 19]] *= stress
    p[15:18] = np.array([s12, s13, S23]) * stress
    p[24:29] *= toughness
    return p


def one_point_step(props, lengths, inc, state, stress, energy, totaltime=1.0):
    """One increment of a single point: stress, state, internal and inelastic energy."""
    z = np.zeros
    return tl.vumat_cartesian(
        3, 3, 0, 0.0, totaltime, 1e-3, "QWL_EXPLICIT", z((1, 3)), np.array([lengths]), props, np.ones(1),
        np.asfortranarray([inc]), z((1, 3)), z(1), z((1, 6)), z((1, 9)), z((1, 1)), stress, state, energy,
        z(1), z(1), z((1, 6)), z((1, 9)), z((1, 1)))


def ramp(props, increments, lengths):
    """One point driven through the increments (steps, 6) as a solver drives it, stress, state and energy
    carried: the stresses, states and inelastic energies after each increment."""
    def step(inc, state, stress, energy, totaltime=1.0):
        return one_point_step(props, lengths, inc, state, stress, energy, totaltime)
    start = np.zeros((1, 82))
    start[0, 18] = 1.0
    stress, state, energy, _ = step(np.zeros(6), start, np.zeros((1, 6)), np.zeros(1), totaltime=0.0)
    history = []
    for inc in increments:
        stress, state, energy, inelastic = step(inc, state, stress, energy)
        history.append((stress[0].copy(), state[0].copy(), inelastic[0]))
    return history


@pytest.mark.parametrize("unit", list(UNITS))
@pytest.mark.parametrize("s12, s13, early", [(S12, S13, 1e-12), (100.0, 60.0, 1e-12), (60.0, 90.0, 2e-3)])
@pytest.mark.parametrize("es_flag", [1, 2])
@pytest.mark.parametrize("criterion", [2, 3, 4, 5, 6])
def test_uniaxial_fibre_compression_starts_at_xc(criterion, es_flag, s12, s13, early, unit):
    """Uniaxial stress (lateral strains -nu12 and -nu13 times the fibre strain: the strain signs take E11c,
    E22t and E33, whose compliance gives s22 = s33 = 0) ramped in fibre compression. The kinking families
    read Yc as Xc and Xc as Yt, exchanged S13 and S23, and calibrated the misalignment on a shear strength of
    70 written in the code: onset at -885 (0.74 Xc) in MPa, 0.999 Xc in Pa. With the ply's own strengths
    (the strengths themselves where the inputs are strains) they start at -Xc in every family and unit: to
    the ramp's step: the onset strain stored is Xc / E11c to rounding, but for the blend S13 cos^2(phi) +
    S12 sin^2(phi) of the kink's misalignment of a few degrees, which starts a ply weaker in S12 than in S13
    slightly early (0.16 % at S12 = 2/3 S13)."""
    stress_unit, length_unit, _ = UNITS[unit]
    props = unit_properties(unit, es_flag, criterion, s12, s13)
    onset = XC / E11C
    d = np.array([-1.0, NU12, NU13, 0.0, 0.0, 0.0])
    steps = 0.9 * onset * d, *[2.5e-4 * onset * d] * 480     # to 1.02 Xc
    history = ramp(props, np.array(steps), np.array(LENGTHS) * length_unit)
    stress = np.array([h[0] for h in history]) / stress_unit
    started = np.array([h[1][46] != 0.0 for h in history])
    k = np.argmax(started)
    assert k > 0 and started[k:].all()
    np.testing.assert_allclose(stress[:k, 1:3], 0.0, atol=1e-9 * XC)      # uniaxial until the onset
    trial = -E11C * np.array([h[1][20] for h in history])    # the undamaged |s11| of each increment
    assert -stress[k - 1, 0] == pytest.approx(trial[k - 1], rel=1e-12)
    assert (1.0 - early) * XC <= trial[k] and trial[k - 1] <= XC * (1.0 + 1e-12)
    assert (1.0 - early) * onset <= history[k][1][46] <= (1.0 + 1e-12) * onset


@pytest.mark.parametrize("es_flag", [1, 2])
def test_onset_of_fibre_compression_is_the_same_in_either_unit(es_flag):
    onsets = []
    for unit in UNITS:
        d = np.array([-1.0, NU12, NU13, 0.0, 0.0, 0.0]) * 2.5e-4 * XC / E11C
        history = ramp(unit_properties(unit, es_flag, 3), np.array([d] * 4040),
                       np.array(LENGTHS) * UNITS[unit][1])
        started = [k for k, h in enumerate(history) if h[1][46] != 0.0]
        onsets.append((started[0], history[started[0]][1][46], history[started[0]][1][55]))
    assert onsets[0][0] == onsets[1][0]
    np.testing.assert_allclose(onsets[0][1:], onsets[1][1:], rtol=1e-9)


def transverse_tension_to_full_damage(props, held, stress_unit=1.0, steps=1500):
    """Transverse tension (mode 3, crack band L2 = 1) ramped to full damage as one point of a solid: held
    laterally (uniaxial strain: the fibre and thickness strains zero) or free (uniaxial stress: the fibre and
    thickness strains of each increment solved for s11 = s33 = 0 by Newton's method on the undamaged
    lateral stiffness). The inelastic energy at full damage and the mode's onset and final strains."""
    lengths = np.array([1.0, 1.0, 1.0]) * (1e-3 if stress_unit != 1.0 else 1.0)

    def step(inc, state, stress, energy, totaltime=1.0):
        return one_point_step(props, lengths, inc, state, stress, energy, totaltime)

    start = np.zeros((1, 82))
    start[0, 18] = 1.0
    stress, state, energy, _ = step(np.zeros(6), start, np.zeros((1, 6)), np.zeros(1), totaltime=0.0)
    lateral = stiffness(E11C, E22T)[np.ix_([0, 2], [0, 2])] * stress_unit
    inc = np.zeros(6)
    for _ in range(steps):
        inc[1] = 1.3 * 2.0 * GC[2] / YT / steps
        if not held:
            for _ in range(50):
                trial = step(inc, state, stress, energy)[0][0, [0, 2]]
                if np.abs(trial).max() <= 1e-11 * YT * stress_unit:
                    break
                inc[[0, 2]] -= np.linalg.solve(lateral, trial)
        stress, state, energy, inelastic = step(inc, state, stress, energy)
        if state[0, 11] >= 1.0:
            return inelastic[0] / stress_unit, state[0, 47], state[0, 56]
    raise AssertionError("the mode was not fully damaged")


@pytest.mark.parametrize("es_flag", [1, 2])
def test_every_family_dissipates_alike_in_transverse_tension(es_flag):
    """Family 2 took the final strain of its mode from the strength over the uniaxial-stress modulus, so a
    laterally held element (as every element inside a solid is), whose onset stress is not the strength's,
    dissipated 0.333 (es_flag 2) and 0.339 (es_flag 1) against Gc / L = 0.3 (+11 %, +13 %). It takes the final
    strain from the mode's stress at onset, as the other families do: under uniaxial stress Gc / L to the
    ramp's step; under uniaxial strain what family 1 dissipates, which a closed form gives: elastic in C22 to
    the onset strain (Yt / C22 for stress inputs, Yt / E22t for strain inputs), then the bilinear damage d of
    final strain 2 Gc / (s0 L), s0 the stress at onset, on Matzenmiller's stiffness, whose C22 falls convexly
    in d, so that the held element dissipates less than Gc / L (5.6 % with es_flag 2, 3.9 % with 1)."""
    gc_per_length = GC[2] / 1.0
    free = {c: transverse_tension_to_full_damage(properties(es_flag=es_flag, criterion=c), held=False)
            for c in (1, 2)}
    for energy, _, _ in free.values():
        assert energy == pytest.approx(gc_per_length, rel=1e-3)
    held = {c: transverse_tension_to_full_damage(properties(es_flag=es_flag, criterion=c), held=True)
            for c in (1, 2)}
    for got, want in zip(held[2], held[1]):
        assert got == pytest.approx(want, rel=1e-12)

    c22 = stiffness(E11C, E22T)[1, 1]
    eps0 = YT / c22 if es_flag == 2 else YT / E22T
    epsf = 2.0 * GC[2] / (c22 * eps0 * 1.0)
    strain = np.linspace(eps0, epsf, 200001)
    d = epsf / (epsf - eps0) * (1.0 - eps0 / strain)
    law = np.array([damaged_stiffness(E11C, E22T, retention=(1.0, 1.0 - min(x, 0.9999), 1.0))[1, 1]
                    for x in d[::100]])
    law = np.interp(strain, strain[::100], law) * strain
    closed_form = 0.5 * c22 * eps0 ** 2 + np.trapz(law, strain)
    energy, onset, final = held[2]
    assert onset == pytest.approx(eps0, rel=2e-3) and final == pytest.approx(epsf, rel=2e-3)
    assert energy == pytest.approx(closed_form, rel=3e-3)
    assert energy < 0.97 * gc_per_length


def test_a_held_element_dissipates_alike_in_either_unit():
    mm = transverse_tension_to_full_damage(unit_properties("mm", 2, 2), held=True)
    m = transverse_tension_to_full_damage(unit_properties("m", 2, 2), held=True, stress_unit=1e6)
    np.testing.assert_allclose(m, mm, rtol=1e-9)
