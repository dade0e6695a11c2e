"""Crack-band damage of a matrix fracture plane (Bogenfeld and Falzon)."""
import math

import numpy as np
import pytest

import _qwelta as q
from error_support import message

dg = q.degradation

# Voigt (11, 22, 33, 23, 13, 12); on the unturned plane 2 the traction is
# (s22, s12, s23) and the strain (e22, e12, e23).
SVOIGT = np.array([10.0, 30.0, 5.0, 8.0, 2.0, 12.0])
EVOIGT = np.array([0.001, 0.003, 0.0005, 0.0016, 0.0004, 0.0024])
PROPS = np.array([0.0, 0.3, 1.1, 0.8, 0.6])           # phi, then four fracture energies
CEL = np.array([1.0, 0.5, 0.7])


def bogenfeld(sdv, svoigt=SVOIGT, evoigt=EVOIGT, cel=CEL, props=PROPS, mode=3):
    return dg.bogenfelddegradation(np.array(sdv, dtype=float), svoigt, evoigt, cel, props, mode)


def onset_values():
    eps0 = math.sqrt(0.003**2 + 0.0024**2 + 0.0016**2)
    sig = math.sqrt(30**2 + 12**2 + 8**2)
    g = (30**2 * 0.3 + 12**2 * 0.8 + 8**2 * 0.6) / sig**2
    return eps0, sig, g, max(2 * g / (0.5 * sig), 1.2 * eps0)   # crack band 0.5 / cos 0


def test_first_evaluation_sets_the_state():
    d, sdv = bogenfeld([-1.0] * 4)
    assert d == 0.0
    np.testing.assert_allclose(sdv, onset_values(), rtol=1e-14)


def test_later_evaluations_soften_bilinearly():
    eps0, sig, g, eps1 = onset_values()
    _, sdv = bogenfeld([-1.0] * 4)
    assert bogenfeld(sdv)[0] == 0.0
    # the final strain is kept from the first evaluation
    d, later = bogenfeld(sdv, evoigt=3 * EVOIGT)
    np.testing.assert_array_equal(later, sdv)
    assert d == pytest.approx((1 - 1 / 3) * eps1 / (eps1 - eps0), rel=1e-13)


@pytest.mark.parametrize("scale, d", [(2.0, 1.0), (1.5, 2 / 3), (0.5, -2.0)])
def test_damage_is_not_bounded(scale, d):
    eps0, sig, g, _ = onset_values()
    assert bogenfeld([eps0, sig, g, 2 * eps0], evoigt=scale * EVOIGT)[0] == pytest.approx(d, rel=1e-13)


def test_compressive_normal_strain_does_not_count():
    eps0, sig, g, _ = onset_values()
    evoigt = EVOIGT.copy()
    evoigt[1] = -0.05
    shear = math.hypot(0.0024, 0.0016)
    d, _ = bogenfeld([eps0, sig, g, 2 * eps0], evoigt=evoigt)
    assert d == pytest.approx((1 - eps0 / shear) * 2, rel=1e-13)


@pytest.mark.parametrize("phi_d, cel, lm", [
    (0.0, (1.0, 0.5, 2.0), 0.5),
    (60.0, (1.0, 0.5, 2.0), 1.0),                           # 0.5 / cos 60
    (85.0, (1.0, 0.5, 2.0), 2.0 / math.sin(math.radians(85))),   # longer than the diagonal: 2 / sin 85
    (-60.0, (1.0, 1.0, 1.0), 1.0 / math.sin(math.radians(60))),
])
def test_crack_band_length(phi_d, cel, lm):
    # a hydrostatic state has the same traction (p, 0, 0) on every plane
    p, e = 20.0, 0.002
    props = np.array([math.radians(phi_d), 0.3, 1.1, 0.8, 0.6])
    _, sdv = bogenfeld([-1.0] * 4, svoigt=np.array([p, p, p, 0, 0, 0]), evoigt=np.array([e, e, e, 0, 0, 0]),
                       cel=np.array(cel), props=props)
    np.testing.assert_allclose(sdv, [e, p, 0.3, 2 * 0.3 / (lm * p)], rtol=1e-13)


@pytest.mark.parametrize("cel_mm", [(1.0, 0.5, 0.7), (0.1, 0.02, 0.05)])
def test_same_plane_softens_alike_in_every_unit_system(cel_mm):
    """Element lengths in mm and in m (0.5 mm is 5e-4 m): the onset in N, mm, MPa and in N, m, Pa, then a
    strain three times the onset. The damage is a number without unit; its band has the final strain
    2 Geq / (lm sig) of the lengths in either unit."""
    cel_mm = np.array(cel_mm)
    eps0, sig, g, _ = onset_values()
    eps1 = max(2 * g / (cel_mm[1] * sig), 1.2 * eps0)
    d = (1 - 1 / 3) * eps1 / (eps1 - eps0)
    props_si = PROPS.copy()
    props_si[1:] *= 1e3                                  # N/mm to N/m
    for svoigt, cel, props in ((SVOIGT, cel_mm, PROPS), (SVOIGT * 1e6, cel_mm * 1e-3, props_si)):
        _, sdv = bogenfeld([-1.0] * 4, svoigt=svoigt, cel=cel, props=props)
        assert sdv[3] == pytest.approx(eps1, rel=1e-13)
        assert bogenfeld(sdv, svoigt=svoigt, evoigt=3 * EVOIGT, cel=cel, props=props)[0] == pytest.approx(d, rel=1e-13)


# A plane that carries no strain: the normal strain of plane 2 closing, no shear on it.
UNSTRAINED = np.array([0.001, -0.002, 0.0005, 0.0, 0.0004, 0.0])


@pytest.mark.parametrize("scale", [0.0, 1.0])
def test_a_plane_without_strain_stays_undamaged_and_unset(record, scale):
    """An unset plane without strain of its own took its onset strain 0 and returned d = NaN (0/0), so that
    its next call, at a sixth of the real onset strain, returned d = 1. It is undamaged, with no error, and
    its state stays unset (also with no strain at all); the first strain it carries then sets its onset as
    a first evaluation does: the closed-form onset values, d = 0, and the law beyond."""
    d, sdv = bogenfeld([-1.0] * 4, evoigt=scale * UNSTRAINED)
    assert d == 0.0 and record.errstat == 0
    np.testing.assert_array_equal(sdv, -1.0)
    d, sdv = bogenfeld(sdv, evoigt=EVOIGT / 6)
    assert d == 0.0
    eps0, sig, g, _ = onset_values()
    np.testing.assert_allclose(sdv[:3], [eps0 / 6, sig, g], rtol=1e-14)
    assert sdv[3] == pytest.approx(max(2 * g / (0.5 * sig), 1.2 * eps0 / 6), rel=1e-14)
    eps1 = sdv[3]
    assert bogenfeld(sdv, evoigt=EVOIGT / 3)[0] == pytest.approx((1 - 1 / 2) * eps1 / (eps1 - eps0 / 6), rel=1e-13)
    # the tie split by 1e-12: a strain of its own, however small, is a first evaluation (d = 0, onset set)
    d, sdv = bogenfeld([-1.0] * 4, evoigt=scale * UNSTRAINED + 1e-12 * EVOIGT)
    own = eps0 if scale == 0.0 else math.hypot(0.0024, 0.0016)    # a closing normal strain does not count
    assert d == 0.0 and sdv[0] == pytest.approx(1e-12 * own, rel=1e-9, abs=0.0) and sdv[1] > 0.0


def test_a_started_plane_without_strain_keeps_its_state():
    """A started plane that closes returned d = -inf (1 - eps0 / 0); it returns 0 and keeps its onset values.
    A strain 1e-12 of its onset gives the law's raw (negative) d, no jump back above 0."""
    _, started = bogenfeld([-1.0] * 4)
    d, sdv = bogenfeld(started, evoigt=UNSTRAINED)
    assert d == 0.0
    np.testing.assert_array_equal(sdv, started)
    eps0, eps1 = started[0], started[3]
    d_near = bogenfeld(started, evoigt=1e-12 * EVOIGT)[0]
    assert d_near == pytest.approx((1 - 1e12) * eps1 / (eps1 - eps0), rel=1e-9) and d_near < 0.0


def test_only_a_fully_unset_state_is_initialised():
    d, sdv = bogenfeld([-1.0, -1.0, -1.0, -1.0, 0.0])
    np.testing.assert_array_equal(sdv, [-1.0, -1.0, -1.0, 0.0, 0.0])
    assert d == 0.0


def test_mode_zero_does_nothing(record):
    sdv = [-1.0] * 4
    d, out = bogenfeld(sdv, mode=0)
    assert d == 0.0
    np.testing.assert_array_equal(out, sdv)
    assert record.errstat == 0


@pytest.mark.parametrize("sdv, props, text", [
    ([-1.0] * 4, PROPS, "Unknown mode in BogenfeldDegradation"),
])
def test_unknown_mode(sdv, props, text, record):
    d, out = bogenfeld(sdv, props=props, mode=1)
    assert d == 0.0
    np.testing.assert_array_equal(out, sdv)
    assert record.errstat == -2
    assert message() == text


@pytest.mark.parametrize("sdv, props", [([-1.0] * 3, PROPS), ([], PROPS), ([-1.0] * 4, PROPS[:4])])
def test_too_short_state_or_properties(sdv, props, record):
    d, out = bogenfeld(sdv, props=props)
    assert d == 0.0
    np.testing.assert_array_equal(out, sdv)
    assert record.errstat == -2
    assert message() == "Too few state variables or properties in BogenfeldDegradation"


# --- Falzon -------------------------------------------------------------------

# Nye (11, 22, 33, 12, 13, 23): the same state as above
SNYE = SVOIGT[[0, 1, 2, 5, 4, 3]]
ENYE = EVOIGT[[0, 1, 2, 5, 4, 3]]
GC = np.array([0.3, 1.1, 0.8, 0.6])


class Falzon:
    """The caller-held parameters, as 0-d arrays updated in place."""

    def __init__(self, w=0.0, epsi=0.0, epsu=0.0, sigi=0.0, gmix=0.0):
        self.dsix = np.full(6, 7.0)
        self.epsi, self.epsu, self.sigi, self.gmix, self.w = (np.array(float(v)) for v in (epsi, epsu, sigi, gmix, w))

    def __call__(self, stress=SNYE, strain=ENYE, phi=0.0, cel=CEL):
        assert dg.falzondegradationparameters(stress, strain, phi, self.dsix, self.epsi, self.epsu, self.sigi,
                                              self.gmix, self.w, GC, cel) is None
        return self


def test_falzon_first_evaluation():
    f = Falzon()()
    eps0, sig, g, _ = onset_values()
    assert float(f.epsi) == pytest.approx(eps0, rel=1e-14)
    assert float(f.sigi) == pytest.approx(sig, rel=1e-14)
    assert float(f.gmix) == pytest.approx(g, rel=1e-14)
    assert float(f.epsu) == pytest.approx(max(2 * g / (sig * 0.5), 1.1 * eps0), rel=1e-14)
    assert float(f.w) == 0.0
    np.testing.assert_allclose(f.dsix, [7.0, 1, 1, 1, 1, 1], rtol=1e-14)   # dsix(1) untouched


def test_falzon_final_strain_is_at_least_ten_percent_beyond_onset():
    f = Falzon()(cel=np.array([1.0, 1e6, 1e6]))
    assert float(f.epsu) == pytest.approx(1.1 * float(f.epsi), rel=1e-15)


@pytest.mark.parametrize("phi", [0.4, -1.3, 2.5])
def test_falzon_undamaged_ratios_are_one_on_any_plane(phi):
    f = Falzon()(phi=phi)
    np.testing.assert_allclose(f.dsix[1:], 1.0, rtol=1e-12)


def test_falzon_softening_of_a_tensile_plane():
    f = Falzon(w=1e-12, epsi=0.002, epsu=0.006)(strain=ENYE * 2 * 0.002 / math.sqrt(0.003**2 + 0.0024**2 + 0.0016**2))
    w = (1 - 1 / 2) * 0.006 / 0.004                          # the strain is twice the onset strain
    assert float(f.w) == pytest.approx(w, rel=1e-12)
    # plane 2: s22, s12, s23 soften; s33 is untouched
    np.testing.assert_allclose(f.dsix[1:], [1 - w, 1, 1 - w, 1, 1 - w], rtol=1e-12)


def test_falzon_compressive_normal_traction_passes():
    stress = SNYE.copy()
    stress[1] = -30.0
    f = Falzon(w=1.0, epsi=0.002, epsu=0.006)(stress=stress)
    np.testing.assert_allclose(f.dsix[1:], [1, 1, 1, 1, 1], rtol=1e-12)


def test_falzon_fully_damaged_turned_plane():
    stress = np.array([0.0, 5.0, 10.0, 0.0, 0.0, 0.0])   # plane 2 turned by 90 deg is plane 3
    f = Falzon(w=1.0, epsi=0.002, epsu=0.006)(stress=stress, phi=math.pi / 2)
    np.testing.assert_allclose(f.dsix[1:], [1, 0, 1, 0, 0], atol=1e-12)


@pytest.mark.parametrize("w_old, strain_scale, epsu, w_new", [
    (0.6, 1.1, 0.006, 0.6),        # never decreases
    (0.5, 50.0, 0.006, 1.0),       # never above 1
    (-0.5, 1.0, 0.006, 0.0),       # never below 0
    (0.3, 1.0, 0.002, 0.3),        # 0/0: not a number leaves it unchanged
])
def test_falzon_damage_bounds(w_old, strain_scale, epsu, w_new):
    onset = math.sqrt(0.003**2 + 0.0024**2 + 0.0016**2)
    f = Falzon(w=w_old, epsi=0.002, epsu=epsu)(strain=ENYE * strain_scale * 0.002 / onset)
    assert float(f.w) == pytest.approx(w_new, rel=1e-15)


def test_falzon_damage_grows_past_onset_and_is_kept():
    # a fresh (all-zero) state followed along a loading path
    f = Falzon()()
    eps0 = onset_values()[0]
    epsu = float(f.epsu)
    assert float(f.w) == 0.0
    grow = epsu / (epsu - eps0)
    # unloading (scale 1) keeps the damage; the last strain lies beyond the final strain
    for scale, w in [(2.0, 0.5 * grow), (1.0, 0.5 * grow), (4.0, 0.75 * grow), (2 * epsu / eps0, 1.0)]:
        f(strain=scale * ENYE)
        assert float(f.w) == pytest.approx(w, rel=1e-13), scale
        # the onset values stay those of the first evaluation
        assert (float(f.epsi), float(f.epsu)) == (pytest.approx(eps0, rel=1e-14), epsu)


# (an onset strain that is not finite is refused, see test_nonfinite_inputs.py)
@pytest.mark.parametrize("epsi", [0.0, -1.0])
def test_falzon_first_evaluation_while_no_onset_strain_is_stored(epsi):
    f = Falzon(w=0.3, epsi=epsi)(strain=2 * ENYE)
    assert float(f.epsi) == pytest.approx(2 * onset_values()[0], rel=1e-14)
    assert float(f.w) == 0.3   # the damage never falls


@pytest.mark.parametrize("s22, s33, ratios", [
    (30.0, 0.0, [0.6, 1.0, 0.6, 0.6, 0.6]),    # plane stress
    (0.0, 5.0, [1.0, 1.0, 0.6, 1.0, 1.0]),
    (0.0, 0.0, [1.0, 1.0, 0.6, 0.6, 1.0]),
    (-30.0, 0.0, [1.0, 1.0, 1.0, 0.6, 1.0]),   # a closed crack keeps its normal stiffness
])
def test_falzon_ratios_where_an_undamaged_stress_is_zero(s22, s33, ratios):
    # damage 0.4 kept from an earlier call, the plane of the ply (phi 0)
    stress = SNYE.copy()
    stress[1], stress[2] = s22, s33
    f = Falzon(w=0.4, epsi=onset_values()[0], epsu=0.006)(stress=stress)
    assert float(f.w) == 0.4
    np.testing.assert_allclose(f.dsix, [7.0] + ratios, rtol=1e-14)


# Transverse shear on the crack plane: s23 = 8 with the plane normal to axis 2 (phi 0), and the same state
# turned by 90 degrees about the fibre, where the plane is normal to axis 3 (s22 <-> s33, s12 <-> s13, s23 -> -s23).
CRACK_PLANES = [(np.array([0.0, 50.0, 0.0, 10.0, 0.0, 8.0]), 0.0),
                (np.array([0.0, 0.0, 50.0, 0.0, -10.0, -8.0]), math.pi / 2)]


@pytest.mark.parametrize("stress, phi", CRACK_PLANES)
@pytest.mark.parametrize("w", [0.0, 0.3, 0.556, 1.0])
def test_falzon_crack_plane_shear_follows_the_damage(stress, phi, w):
    # Damage w kept from an earlier call; the degraded traction of the plane is (1 - w) times the undamaged
    # one, so the transverse shear on the crack plane retains 1 - w of its stiffness, down to 0 at full damage.
    f = Falzon(w=w, epsi=onset_values()[0], epsu=0.006)(stress=stress, phi=phi)
    assert float(f.w) == w
    assert f.dsix[5] == pytest.approx(1.0 - w, rel=1e-12, abs=1e-12)
    np.testing.assert_allclose(sorted(f.dsix[1:3]), [1.0 - w, 1.0], rtol=1e-12, atol=1e-12)
