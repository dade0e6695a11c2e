"""The resin material point: laws, failure criteria, state and fatigue cycles."""
import pathlib
import shutil

import numpy as np
import pytest

import _qwelta as q
from error_support import message
from support.frames import rotation, tensor, tensor_norm, turned_strain, turned_stress, vector
from plasticity_support import radial_return
from support.umat_arguments import umat_args

HUGE = 1.7976931348623157e308
E, NU, XT, XC_RATIO, NP, DEGR = 3000.0, 0.35, 80.0, 1.5, 1.0, 0.5
A_W, EXP_W = 1.0, -0.1


def resin_props(gamma=0.0, num=0.0):
    """Two equal property sets at 293.15 K and 353.15 K: no temperature dependence."""
    one = [E, NU, num, XT, NP, gamma, XC_RATIO, A_W, EXP_W]
    return np.array([*one, 293.15, *one, 353.15, DEGR])


def iso_stiffness(e=E, nu=NU):
    lam, mu = e * nu / ((1 + nu) * (1 - 2 * nu)), e / (2 * (1 + nu))
    c = np.zeros((6, 6))
    c[:3, :3] = lam
    c[range(3), range(3)] += 2 * mu
    c[range(3, 6), range(3, 6)] = mu
    return c


def name(tag="", at=10, fatigue=False):
    n = "RESIN".ljust(at - 1) + tag
    if fatigue:
        n = n.ljust(28) + "_FATIGUE"
    return n


@pytest.fixture(autouse=True)
def records(record):
    q.materialdata.modelid = 1
    q.materialdata.regularization = np.array([0.2, 0.0])
    q.shokriehdata.cycleprops = np.zeros((10, 1), order="F")
    yield
    q.materialdata.modelid = 0
    q.materialdata.regularization = None
    q.materialdata.r_crit = None
    q.shokriehdata.cycleprops = None
    q.shokriehdata.dnf = 0.0
    q.jobdata.nsteps = 0
    q.debugdata.edebug = 0


def umat(stran, dstran, statev=None, stress=None, kinc=1, materl=None, time=(0.5, 0.5), nstatv=22, **kw):
    n = len(stran)
    stress = np.zeros(n) if stress is None else np.array(stress, float)
    statev = np.zeros(nstatv) if statev is None else statev
    args = umat_args(stress, statev, stran, dstran, resin_props(), kinc=kinc, time=time,
                     name=name() if materl is None else materl, **kw)
    out = q.toplevel.umat_resin(*args)
    return dict(zip(("statev", "tangente", "sse", "spd", "scd", "pnewdt"), out), stress=args[0])


STRAN = np.array([1e-3, -2e-4, 3e-4, 5e-4, -1e-4, 2e-4])
DSTRAN = np.array([1e-4, 1e-4, 0.0, 0.0, 2e-5, 0.0])


def test_linear_range_gives_isotropic_stress_and_tangent():
    r = umat(STRAN, DSTRAN)
    c = iso_stiffness()
    np.testing.assert_allclose(r["stress"], c @ (STRAN + DSTRAN), rtol=1e-12)
    np.testing.assert_allclose(r["tangente"], c, rtol=1e-6, atol=1e-6 * E)
    s = r["statev"]
    # the incoming tangent is zero from Python: half the new tangent's work
    assert s[9] == pytest.approx(0.5 * (STRAN + DSTRAN) @ r["tangente"] @ DSTRAN, rel=1e-12)
    assert (s[0], s[19], s[15], s[3], s[16]) == (1.0, 1.0, XT, E, 0.2)
    eq = np.zeros(())
    q.fatigue.getequivalentfatiguestress(r["stress"], XT, XT * XC_RATIO, NP, eq)
    assert s[21] == pytest.approx(eq) and s[7] == s[18] == pytest.approx(eq / XT)
    assert r["sse"] == 0.0 and r["pnewdt"] == 1.0      # not the routine's business


def test_marker_state_is_initialised_like_a_zero_state():
    s = np.zeros(30)
    s[-1] = HUGE
    a = umat(STRAN, DSTRAN, statev=s, nstatv=30)["statev"]
    b = umat(STRAN, DSTRAN, nstatv=30)["statev"]
    np.testing.assert_array_equal(a, b)
    assert a[-1] == 0.0


def test_four_components_return_the_plane_block():
    r = umat(STRAN[:4], DSTRAN[:4], ndi=3)
    c = iso_stiffness()
    e = np.concatenate([STRAN[:4] + DSTRAN[:4], [0.0, 0.0]])
    assert r["tangente"].shape == (4, 4)
    np.testing.assert_allclose(r["tangente"], c[:4, :4], rtol=1e-6, atol=1e-6 * E)
    np.testing.assert_allclose(r["stress"], (c @ e)[:4], rtol=1e-12)


def test_state_goes_on_from_the_previous_increment():
    first = umat(STRAN, DSTRAN)
    second = umat(STRAN + DSTRAN, DSTRAN, statev=first["statev"].copy(), stress=first["stress"], kinc=2)
    s1, s2 = first["statev"], second["statev"]
    assert s2[9] > s1[9]                                  # energy grows
    assert s2[7] >= s1[7] and s2[18] <= s1[18]            # cycle extremes only widen


def test_too_short_state_warns_and_is_refused(capfd):
    r = umat(STRAN, DSTRAN, nstatv=21, kinc=1)
    out = capfd.readouterr().out
    assert "WARNING: Too less nstatev allocated for material " + name().ljust(80) in out
    assert q.errorhandling.errstat == -2
    np.testing.assert_array_equal(r["statev"], 0.0)
    np.testing.assert_array_equal(r["stress"], 0.0)
    q.errorhandling.rsxerr(1)
    umat(STRAN, DSTRAN, nstatv=21, kinc=2)
    assert "WARNING" not in capfd.readouterr().out


@pytest.mark.parametrize("modelid, ncomp", [(8, 6), (-1, 6), (1, 3)])
def test_unknown_law_or_component_count_is_refused(modelid, ncomp):
    q.materialdata.modelid = modelid
    r = umat(STRAN[:ncomp], DSTRAN[:ncomp], ndi=2 if ncomp == 3 else 3)
    assert q.errorhandling.errstat == -2
    np.testing.assert_array_equal(r["tangente"], 0.0)


@pytest.mark.parametrize("modelid, nprops", [(1, 20), (7, 20), (0, 24), (4, 24)])
@pytest.mark.parametrize("statev", [np.zeros(22), np.r_[np.zeros(21), HUGE], np.arange(1.0, 23.0)],
                         ids=["zero", "marker", "in use"])
def test_properties_too_short_for_the_law_are_refused_with_the_state_as_it_came(modelid, nprops, statev):
    """Two sets with their temperatures and the residual factor: 21 values, 25 for the plastic layout of
    laws 0 and 4. A shorter vector used to initialise the state and leave a NaN in entry 22, so that every
    later call with that state was refused as non-finite input."""
    q.materialdata.modelid = modelid
    stress = np.full(6, 5.0)
    args = umat_args(stress, statev.copy(), STRAN, DSTRAN, np.ones(nprops), kinc=1, name=name())
    new_statev, tangente = q.toplevel.umat_resin(*args)[:2]
    assert q.errorhandling.errstat == -2
    assert message() == "umat_resin: property vector too short for the resin law."
    np.testing.assert_array_equal(new_statev, statev)
    np.testing.assert_array_equal(args[0], 0.0)
    np.testing.assert_array_equal(tangente, 0.0)


@pytest.mark.parametrize("place, text", [
    (2, "Non-finite property 3 in umat_resin."),          # num of the first set
    (3, "Non-finite property 4 in umat_resin."),          # a strength: no longer "Strength xt not a positive ..."
    (20, "Non-finite property 21 in umat_resin."),        # the residual factor
])
def test_a_property_that_is_not_finite_is_refused_by_its_place(place, text):
    props = resin_props()
    props[place] = np.nan
    statev = np.arange(1.0, 23.0)
    args = umat_args(np.full(6, 5.0), statev.copy(), STRAN, DSTRAN, props, kinc=2, name=name())
    new_statev, tangente = q.toplevel.umat_resin(*args)[:2]
    assert (q.errorhandling.errstat, message()) == (-2, text)
    assert q.errorhandling.errintv[0] == place + 1
    np.testing.assert_array_equal(new_statev, statev)
    assert not args[0].any() and not tangente.any()


def test_raghava_index_never_decreases():
    big, small = 10 * STRAN, 0.1 * STRAN
    first = umat(big, DSTRAN, materl=name("_GPRA"))
    d1 = first["statev"][2]
    second = umat(small, DSTRAN, statev=first["statev"].copy(), kinc=2, materl=name("_GPRA"))
    assert 0.0 < d1 <= 1.0 and second["statev"][2] == d1


def test_ha_on_strain_or_on_stress():
    """"_GPHASTRAIN" reads "_GPHA" at positions 10-14 but evaluates the strain."""
    e = STRAN + DSTRAN
    strain_form = umat(STRAN, DSTRAN, materl=name("_GPHASTRAIN"))["statev"]
    stress_form = umat(STRAN, DSTRAN, materl=name("_GPHA"))
    half = e * np.array([1, 1, 1, 0.5, 0.5, 0.5])
    ref_strain = q.gpcollection.gpha(half, XT, XT * XC_RATIO, NP)
    ref_stress = q.gpcollection.gpha(stress_form["stress"], XT, XT * XC_RATIO, NP)
    assert strain_form[2] == pytest.approx(ref_strain[0]) and strain_form[1] == pytest.approx(ref_strain[1])
    assert stress_form["statev"][2] == pytest.approx(ref_stress[0])
    assert strain_form[2] != pytest.approx(stress_form["statev"][2])


def test_tag_elsewhere_selects_no_criterion():
    s = np.zeros(22)
    s[0], s[2], s[19] = 1.0, 0.3, 1.0
    out = umat(10 * STRAN, DSTRAN, statev=s, kinc=2, materl=name("_GPRA", at=11))["statev"]
    assert out[2] == 0.3


def test_failed_point_degrades_the_modulus():
    s = np.zeros(22)
    s[0], s[2], s[17], s[19] = 1.0, 1.0, 1.0, 1.0        # failure index 1 and flag set
    r = umat(STRAN, DSTRAN, statev=s, kinc=2)
    assert r["statev"][3] == pytest.approx(DEGR * E)
    np.testing.assert_allclose(r["stress"], iso_stiffness(DEGR * E) @ (STRAN + DSTRAN), rtol=1e-12)
    assert r["statev"][16] == 0.0                         # the factor is frozen once failed


# --- fatigue stage ---------------------------------------------------------------------------------
def fatigue_step(algo=1, period=1.0):
    col = np.zeros(10)
    col[1:10] = [1.0, algo, period, 10.0, 100.0, 1.0, 1e5, 5.0, 1e6]
    q.shokriehdata.cycleprops = np.asfortranarray(col[:, None])
    q.jobdata.nsteps = 1
    q.materialdata.r_crit = np.array([0.1])


def cycle_state(n=1.0, periods=1.0, so=0.5, su=0.1, life=0.0):
    s = np.zeros(22)
    s[0], s[5], s[7], s[18], s[19], s[8] = n, life, so, su, periods, 1.0
    return s


def test_first_increment_of_the_analysis_completes_no_period():
    fatigue_step()
    out = umat(STRAN, DSTRAN, statev=cycle_state(), kinc=2, time=(1.0, 0.0))["statev"]
    assert out[19] == 1.0 and out[20] == 0.0


def test_whole_period_ends_a_cycle_and_jumps():
    fatigue_step(algo=1)
    s = cycle_state(periods=3.0)                          # r = 2 is below the period count
    out = umat(0.01 * STRAN, 0 * DSTRAN, statev=s, kinc=2, time=(2.0, 2.0))["statev"]
    bottom = min(0.1, out[21] / XT)                       # this increment belongs to the cycle too
    nf, life = np.zeros(()), np.zeros(())
    q.fatigue.getfatiguelife(bottom, 0.5, A_W, EXP_W, 0.0, 1.0, nf, life, 1)
    assert out[19] == 4.0
    assert out[12] == pytest.approx(nf) and out[5] == pytest.approx(life)
    assert out[11] == pytest.approx((1 - life) * nf)
    assert out[0] > 1.0 and out[8] >= 1.0                 # a jump was taken
    assert out[7] == -HUGE and out[18] == HUGE            # the next cycle collects its own extremes


def test_global_jump_once_per_period():
    fatigue_step(algo=4, period=1.0)
    q.shokriehdata.dnf = 50.0
    s = cycle_state(n=7.0, periods=2.0)
    s[20] = 1.0                                           # one global jump taken
    first = umat(0.01 * STRAN, 0 * DSTRAN, statev=s, kinc=2, time=(1.5, 1.5))["statev"]
    assert first[20] == 2.0 and first[0] > 7.0
    second = umat(0.01 * STRAN, 0 * DSTRAN, statev=first.copy(), kinc=2, time=(1.6, 1.6))["statev"]
    assert second[20] == 2.0 and second[0] == first[0]


def test_global_jump_in_the_first_period_is_not_stored():
    fatigue_step(algo=4, period=1.0)
    q.shokriehdata.dnf = 50.0
    s = cycle_state(n=7.0, periods=1.0)
    out = umat(0.01 * STRAN, 0 * DSTRAN, statev=s, kinc=2, time=(0.5, 0.5))["statev"]
    assert out[20] == 1.0 and out[0] == 7.0 and out[8] == 1.0


def test_fatigue_without_a_usable_period_is_refused():
    fatigue_step(period=0.0001)
    r = umat(STRAN, DSTRAN, kinc=2, statev=cycle_state())
    assert q.errorhandling.errstat == -2
    np.testing.assert_array_equal(r["stress"], 0.0)
    q.errorhandling.rsxerr(1)
    q.shokriehdata.cycleprops = None
    umat(STRAN, DSTRAN, kinc=2, statev=cycle_state(), materl=name(fatigue=True))
    assert q.errorhandling.errstat == -2


def test_shortest_usable_period_is_half_a_thousandth():
    # 1000 * 0.0005 is exactly 0.5: the nearest integer rounds it away from zero
    # to one thousandth, so the period is usable; just below it rounds to zero.
    fatigue_step(period=0.0005)
    r = umat(STRAN, DSTRAN, kinc=2, statev=cycle_state(), time=(0.5, 0.5))
    # usable: the point answers, and asks for increments of at most half the period instead of 0.1
    assert (q.errorhandling.errstat, message()) == (-1, "umat_resin: increment over half the period 0.0005, element 1.")
    assert r["pnewdt"] == pytest.approx(0.00025 / 0.1, rel=1e-12)
    assert r["stress"].any()
    q.errorhandling.rsxerr(1)
    fatigue_step(period=0.00049)
    umat(STRAN, DSTRAN, kinc=2, statev=cycle_state(), time=(0.5, 0.5))
    assert q.errorhandling.errstat == -2


@pytest.mark.parametrize("period, t, ends", [
    (0.0025, 0.003, True),     # nint(2.5) = 3 thousandths divides nint(3.0) = 3
    (0.0025, 0.002, False),    # 2 thousandths are not a multiple of 3
    (0.0035, 0.008, True),     # nint(3.5) = 4 divides nint(8.0) = 8
    (0.0035, 0.0045, False),   # nint(4.5) = 5 is not a multiple of 4
])
def test_period_end_counts_halves_of_a_thousandth_away_from_zero(period, t, ends):
    fatigue_step(period=period)
    s = cycle_state(periods=50.0)                         # t / period stays below the period count
    out = umat(0.01 * STRAN, 0 * DSTRAN, statev=s, kinc=2, time=(t, t))["statev"]
    assert out[19] == (51.0 if ends else 50.0)


def compressive_cycles(level, r_crit, exp_woehler, cycles=3, unit=1.0):
    """Uniaxial cycles between level and level/2 times Xt (the other stresses 0), one period of two
    increments each, as a host drives them: stress-controlled, a strain predicted by the last accepted
    tangent, then Newton on the returned tangent from the state at the increment's start; E and Xt in
    `unit` times the tests' unit. Returns the accepted (state, stress, strain, tangent) after each cycle."""
    fatigue_step(algo=1)
    q.materialdata.r_crit = np.array([r_crit])
    props = resin_props()
    props[8] = props[18] = exp_woehler
    props[[0, 3, 10, 13]] /= unit
    state, stress, strain, tangent = np.zeros(22), np.zeros(6), np.zeros(6), None
    kinc, t, out = 0, 0.0, []
    for _ in range(cycles):
        for target in (level, 0.5 * level):
            kinc += 1
            want = np.array([target * XT / unit, 0, 0, 0, 0, 0])
            d = np.zeros(6) if tangent is None else np.linalg.solve(tangent, want - stress)
            for _ in range(20):
                args = umat_args(stress.copy(), state.copy(), strain, d, props, time=(t, t), dtime=0.5, kinc=kinc,
                                 name=name(), jstep=(1, 1, 0, 0))
                r = q.toplevel.umat_resin(*args)
                if np.max(np.abs(want - args[0])) < 1e-9 * XT / unit:
                    break
                d = d + np.linalg.solve(r[1], want - args[0])
            else:
                pytest.fail(f"no equilibrium at increment {kinc}")
            state, stress, strain, tangent = r[0], args[0], strain + d, r[1]
            t += 0.5
        out.append((state.copy(), stress.copy(), strain.copy(), tangent.copy()))
    return out


def woehler_life(eq_min, eq_max, r_crit, exp_woehler=EXP_W):
    """Cycles to failure of the mean-stress correction written out: with m = (1 - R)/(1 + R), mean s_m and
    amplitude s_a, f = s_a/D with D = 1 + s_a/m at s_m = 0, D = (1 - s_m) + s_a/m on the tension-governed line,
    f = |R| s_a/D with D = (s_m + |R|) - s_a/m on the compression-governed one (s_a/s_m < 0, |s_a/s_m| < |m|);
    N = (f / A)^(1/exponent). A cycle on or past the Woehler line (D not positive, or a mean at or beyond the
    line's foot: 1 on the tension-governed line, -|R| on the compression-governed one) has none."""
    m, r = (1 - r_crit) / (1 + r_crit), abs(r_crit)
    mean, amp = (eq_max + eq_min) / 2, (eq_max - eq_min) / 2
    if mean == 0:
        f, d = amp, 1 + amp / m
    elif amp / mean >= 0 or abs(amp / mean) >= abs(m):
        f, d = amp, (1 - mean) + amp / m
        d = -1.0 if mean >= 1 else d
    else:
        f, d = r * amp, (mean + r) - amp / m
        d = -1.0 if mean <= -r else d
    return 0.0 if d <= 0 else (f / d / A_W) ** (1 / exp_woehler)


@pytest.mark.parametrize("exp_woehler", [-0.08, -0.1])
@pytest.mark.parametrize("level", [-0.2, -0.6])
def test_compressive_cycle_past_a_positive_critical_ratio_fails_the_point(record, level, exp_woehler):
    # With R = 0.1 the compression-governed line's denominator is negative for these cycles: they lie past the
    # Woehler line, where a cycle just inside it already fails at once. The first completed cycle fails the
    # point, which then answers with its degraded stiffness. (Such a cycle once used no life at all, so that
    # a heavier cycle lasted for ever where a lighter one failed.)
    runs = compressive_cycles(level, 0.1, exp_woehler)
    assert record.errstat == -1
    assert message() == "umat_resin: cycle 1 on or past the Woehler line fails the point."
    assert woehler_life(level, 0.5 * level, 0.1, exp_woehler) == 0.0
    for k, (state, stress, strain, tangent) in enumerate(runs):
        assert np.isfinite(state).all()
        failed = k > 0                                   # a period ends at the first increment of the next
        assert (state[5], state[17]) == ((1.0, 1.0) if failed else (0.0, 0.0))
        if failed:
            assert state[12] == 0.0 and state[11] == HUGE
        stiffness = iso_stiffness(DEGR * E if failed else E)
        np.testing.assert_allclose(strain, np.linalg.solve(stiffness, stress), rtol=1e-12, atol=1e-15)
        np.testing.assert_allclose(tangent, stiffness, rtol=1e-9)
    assert [s[0] for s, *_ in runs] == [1.0, 2.0, 3.0]      # the cycles are still counted


@pytest.mark.parametrize("unit", [1.0, 1e3])
@pytest.mark.parametrize("r_crit, level", [
    (-1.5, -0.2), (-1.5, -0.4), (-1.5, -0.6),     # R about -Xc/Xt: every compressive cycle has a life
    (0.1, -0.05),                                # a positive R still does where the mean is above -R
])
def test_compressive_cycle_on_a_positive_denominator_uses_its_life(record, r_crit, level, unit):
    # These cycles lie on the compression-governed line with a positive denominator; the life is that of
    # the stresses over Xt, in any stress unit.
    runs = compressive_cycles(level, r_crit, EXP_W, unit=unit)
    nf = woehler_life(level, 0.5 * level, r_crit, EXP_W)
    for k, (state, *_) in enumerate(runs[1:], 1):        # a period ends at the first increment of the next
        assert state[12] == pytest.approx(nf, rel=1e-8)
        assert state[5] == pytest.approx(k / nf, rel=1e-8)
        assert state[11] == pytest.approx((1 - k / nf) * nf, rel=1e-8)
    assert record.errstat == 0


# --- a fatigue step read from the step card of a started job ------------------------------------------------
EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "solver_job"
# step 1 a fatigue step: flag 1, jump algorithm 1, period 1, calculation time 1e6, 100 cycles at most, jumps of 10
# to 1e9, permitted jump 10, largest cycle 1e12; step 2 none
FATIGUE_COLUMN = "0, 1, 1, 1.0, 1e6, 100, 10, 1e9, 10, 1e12"
R_CRIT = -1.5                                     # about -Xc/Xt


def end_job():
    q.datahandling.deallocall()
    q.toplevel.uexternaldb_iocontrol(3, 0, [0.0, 0.0], 0.0, 1, 1)
    q.errorhandling.rsxerr(1)


def start_fatigue_job(tmp_path, column=FATIGUE_COLUMN):
    """The example job with its first step a fatigue step of the step card (its `+Cycle` column `column`, step 2
    none) and the resin law 1 with the critical stress ratio of the material card, started as a host starts it."""
    end_job()
    job = tmp_path / "job"
    shutil.copytree(EXAMPLE, job)
    deck = (job / "plate.inp").read_text().replace("Setup-QWL_INITIALIZATION", "Cycles-QWL_FATIGUE")
    (job / "plate.inp").write_text(deck)
    step = (job / "StepCard.qwl").read_text()
    (job / "StepCard.qwl").write_text(step.replace("++End Step", f"+Cycle\n{column}\n{', '.join(['0'] * 10)}\n"
                                                                  "++End Step"))
    material = (job / "MaterialCard.qwl").read_text()
    (job / "MaterialCard.qwl").write_text(material.replace(
        "++End Material", f"+ModelID\n1\n+Calibration, TYPE=Ratio\n{R_CRIT}\n++End Material"))
    q.jobdata.jobfilepath = str(job / "plate")
    q.jobdata.joboutdir = str(job)
    q.toplevel.uexternaldb_iocontrol(0, 0, [0.0, 0.0], 0.0, 1, 1)
    assert q.errorhandling.errstat == 0
    assert q.shokriehdata.cycleprops[:, 0].tolist() == [float(v) for v in column.split(",")]
    assert (q.materialdata.modelid, q.materialdata.r_crit.tolist()) == (1, [R_CRIT])


@pytest.fixture
def fatigue_job(tmp_path):
    start_fatigue_job(tmp_path)
    yield
    end_job()


def uniaxial_strain(stress):
    """The strain of a uniaxial stress under the linear law (law 1 with no softening)."""
    return stress / E * np.array([1.0, -NU, -NU, 0.0, 0.0, 0.0])


def drive(history, step=1):
    """The point driven as a host drives it through (step time, stress 11 over Xt) pairs from the start of the
    analysis: one increment each, uniaxial, the total time the step time; the stress, strain and state handed
    back. Returns the (stress, state, errstat) after each increment."""
    stress, strain, state, out = np.zeros(6), np.zeros(6), np.zeros(22), []
    for kinc, (t, level) in enumerate(history, 1):
        target = uniaxial_strain(level * XT)
        args = umat_args(stress, state, strain, target - strain, resin_props(), time=(t, t), dtime=0.5, kinc=kinc,
                         name=name(), jstep=(step, 1, 0, 0))
        state = q.toplevel.umat_resin(*args)[0]
        stress, strain = args[0], target
        out.append((stress.copy(), state.copy(), int(q.errorhandling.errstat)))
    return out


@pytest.mark.parametrize("held", [0.0, 0.3])
def test_a_held_stress_uses_no_life_and_the_point_goes_on(fatigue_job, held):
    """A cycle of 0.1 to 0.5 Xt, then the stress held (24 MPa, or a rest at zero) for two periods: a held period
    has no amplitude and uses no life; its endless life is kept as the largest double, and the point goes on
    answering with its elastic stress. Its infinite cycles to failure used to reach state entries 12 and 13,
    and every later call refused the state as non-finite and returned zero stress."""
    runs = drive([(0.0, 0.1), (0.5, 0.5), (1.0, 0.1)] + [(0.5 * k, held) for k in range(3, 9)])
    nf = woehler_life(0.1, 0.5, R_CRIT)
    life = 1.0 / nf                                       # the first cycle counts once
    assert runs[2][1][12] == pytest.approx(nf, rel=1e-12) and runs[2][1][5] == pytest.approx(life, rel=1e-12)
    for k, (stress, state, errstat) in enumerate(runs[3:], 3):
        assert errstat == 0
        np.testing.assert_allclose(stress, [held * XT, 0, 0, 0, 0, 0], rtol=1e-12, atol=1e-12)
        assert np.isfinite(state).all()
        assert state[5] == runs[2][1][5] and state[17] == 0.0
        if k in (4, 6, 8):                                # t = 2, 3, 4 end the held periods
            assert state[12] == HUGE and state[11] == HUGE
            assert state[19] == k // 2 + 1.0
    assert runs[-1][1][0] == 41.0                         # four periods counted: 1, then jumps of 10


@pytest.mark.parametrize("levels", [np.arange(0.2, 1.31, 0.05), -np.arange(0.21, 1.81, 0.05)],
                         ids=["tension", "compression"])
def test_the_life_never_rises_with_the_load_across_the_woehler_line(fatigue_job, levels):
    """One cycle of amplitude 0.1 Xt about each mean, swept across the line where the tension- or the
    compression-governed mean-stress correction gives out (means 0.98 and -1.5 Xt with R = -1.5): the cycles
    to failure never rise with the load, and a cycle on or past the line fails the
    point in that cycle, as one just inside it does. Cycles of 0.85-1.05 Xt failed in one cycle, while those
    of 0.90-1.10 and 1.10-1.30 Xt used no life and the point ran on for ever."""
    nfs, lives = [], []
    for mean in levels:
        q.errorhandling.rsxerr(1)
        state = drive([(0.0, mean - 0.1), (0.5, mean + 0.1), (1.0, mean - 0.1)])[-1][1]
        nf = woehler_life(mean - 0.1, mean + 0.1, R_CRIT)
        if nf == 0.0:
            assert (q.errorhandling.errstat, message()) == (-1, "umat_resin: cycle 1 on or past the Woehler line "
                                                                "fails the point.")
            assert (state[12], state[5], state[17], state[11]) == (0.0, 1.0, 1.0, HUGE)
        else:
            assert q.errorhandling.errstat == 0
            assert state[12] == pytest.approx(nf, rel=1e-9)
            assert state[5] == pytest.approx(min(1.0, 1.0 / nf), rel=1e-9)
        nfs.append(state[12])
        lives.append(state[5])
    assert all(np.diff(nfs) <= 0.0) and all(np.diff(lives) >= 0.0)
    assert lives[0] < 1e-3 and nfs[-1] == 0.0             # the sweep runs from long lives across the line


@pytest.mark.parametrize("time, text", [
    ((-1.0, 1.0), "Negative step or total time in umat_resin."),     # a multiple of the period: counted a cycle
    ((0.5, -0.5), "Negative step or total time in umat_resin."),
    ((np.nan, 1.0), "Non-finite time in umat_resin."),
    ((1.0, np.inf), "Non-finite time in umat_resin."),
])
def test_a_fatigue_step_refuses_a_time_it_cannot_count_periods_by(fatigue_job, time, text):
    state = drive([(0.0, 0.1), (0.5, 0.5)])[-1][1]
    args = umat_args(np.full(6, 5.0), state.copy(), STRAN, DSTRAN, resin_props(), time=time, kinc=3, name=name(),
                     jstep=(1, 1, 0, 0))
    new_state, tangente = q.toplevel.umat_resin(*args)[:2]
    assert (q.errorhandling.errstat, message()) == (-2, text)
    np.testing.assert_array_equal(new_state, state)
    assert not args[0].any() and not tangente.any()
    # step 2 is no fatigue step: its points read no time
    q.errorhandling.rsxerr(1)
    args = umat_args(np.zeros(6), np.zeros(22), STRAN, DSTRAN, resin_props(), time=time, kinc=1, name=name(),
                     jstep=(2, 1, 0, 0))
    q.toplevel.umat_resin(*args)
    assert q.errorhandling.errstat == 0
    np.testing.assert_allclose(args[0], iso_stiffness() @ (STRAN + DSTRAN), rtol=1e-12)


def test_trace_of_the_debug_element(capfd):
    q.debugdata.edebug = 7
    umat(STRAN, DSTRAN, noel=7, materl=name("_GPRA"))
    out = capfd.readouterr().out
    for label in ("NOEL", "ModelID", "ENDSTRAN", "GPRA Stress auswerten", "Equivalent Stress", "Numerische Tangente",
                  "DDSDDE"):
        assert label in out
    umat(STRAN, DSTRAN, noel=8)
    assert capfd.readouterr().out == ""


# --- law 0: secant modulus from the table ------------------------------------------------------------
# Et, Ec, G, nut, nuc, alpha, Xt, Xc, np, A_woehler, exp_woehler
PLASTIC = [3000.0, 3300.0, 1100.0, 0.35, 0.42, 6e-5, XT, 120.0, NP, A_W, EXP_W]
TABLE_STRAIN = np.array([-0.05, 0.0, 0.01, 0.05])


@pytest.fixture
def secant_table():
    md = q.materialdata
    md.temperatures = [293.15, 353.15]
    flow = np.column_stack((TABLE_STRAIN, 10 + 100 * TABLE_STRAIN, np.ones(4)))
    md.flowprops = np.array([flow, flow])
    md.nflowdata = 4
    secant = np.column_stack((TABLE_STRAIN, np.full(4, 2500.0)))
    md.secantprops = np.array([secant, secant])
    md.nsecantdata = 4
    md.modelid = 0
    yield
    md.temperatures = md.flowprops = md.secantprops = None
    md.nflowdata = md.nsecantdata = 0


@pytest.mark.parametrize("e11, nu", [(-1e-3, 0.42), (0.0, 0.35), (1e-3, 0.35)])
def test_law0_takes_the_poisson_ratio_of_the_strain_sign(secant_table, e11, nu):
    props = np.array([*PLASTIC, 293.15, *PLASTIC, 353.15, DEGR])
    e = np.array([e11, 0, 0, 0, 0, 0])
    args = list(umat_args(np.zeros(6), np.zeros(22), e, np.zeros(6), props, kinc=1, name=name()))
    out = q.toplevel.umat_resin(*args)
    c = iso_stiffness(2500.0, nu)
    np.testing.assert_allclose(args[0], c @ e, rtol=1e-12, atol=1e-12)
    np.testing.assert_allclose(out[1], c, rtol=1e-6, atol=1e-6 * 2500.0)
    assert out[0][3] == 2500.0


# --- law 6: cubic elasticity from the three modulus curves -----------------------------------------
ALPHAS = (6000.0, 2000.0, 1000.0)     # volumetric, normal deviatoric and shear moduli


@pytest.fixture
def cubic_curves():
    md = q.materialdata
    md.temperatures = [293.15, 353.15]
    x = np.array([-1.0, 0.0, 1.0])
    for k, alpha in enumerate(ALPHAS, start=1):
        curve = np.column_stack((x, np.full(3, alpha)))
        setattr(md, f"alpha{k}props", np.array([curve, curve]))
        setattr(md, f"nalpha{k}data", 3)
    md.modelid = 6
    yield
    md.temperatures = md.alpha1props = md.alpha2props = md.alpha3props = None
    md.nalpha1data = md.nalpha2data = md.nalpha3data = 0


def cubic_stiffness(factor):
    """Stress = factor (a1 vol + a2 normal deviator + a3 tensor shear) as a Nye matrix on engineering strain."""
    a1, a2, a3 = ALPHAS
    c = np.zeros((6, 6))
    c[:3, :3] = (a1 - a2) / 3
    c[range(3), range(3)] += a2
    c[range(3, 6), range(3, 6)] = a3 / 2
    return factor * c


@pytest.mark.parametrize("d, factor", [(1.0, DEGR), (0.99, 1.0)])
def test_law6_degrades_in_whole_steps_and_has_a_tangent(cubic_curves, d, factor):
    s = np.zeros(22)
    s[0], s[2], s[19] = 1.0, d, 1.0
    r = umat(STRAN, DSTRAN, statev=s, kinc=2)
    c = cubic_stiffness(factor)
    np.testing.assert_allclose(r["stress"], c @ (STRAN + DSTRAN), rtol=1e-12)
    np.testing.assert_allclose(r["tangente"], c, rtol=1e-6, atol=1e-6 * ALPHAS[0])


# --- law 4: pressure-dependent plasticity ------------------------------------------------------------
# Et, Ec, G, nut, nuc, alpha, Xt, Xc, np, A_woehler, exp_woehler: von Mises flow (a1 = alpha = 0)
ET, EC, GP, NUT, NUC = 3000.0, 3300.0, 1100.0, 0.35, 0.4
VON_MISES = [ET, EC, GP, NUT, NUC, 0.0, XT, 120.0, NP, A_W, EXP_W]
A00, HARDENING = 2500.0, 20.0          # a0 = A00 (1 + HARDENING p): yield stress 50 at p = 0
FLOW_STRAIN = np.array([0.0, 0.02, 0.05, 0.1])


def flow_curve_law(a0, a1):
    """Law 4 with the flow parameters a0 and a1 (scalars or values at FLOW_STRAIN) at both temperatures."""
    md = q.materialdata
    md.temperatures = [293.15, 353.15]
    flow = np.column_stack((FLOW_STRAIN, np.broadcast_to(a0, 4), np.broadcast_to(a1, 4)))
    md.flowprops = np.array([flow, flow])
    md.nflowdata = 4
    md.modelid = 4
    yield
    md.temperatures = md.flowprops = None
    md.nflowdata = 0


@pytest.fixture
def plastic_law():
    yield from flow_curve_law(A00 * (1 + HARDENING * FLOW_STRAIN), 0.0)


def plastic(stran, dstran, statev=None, stress=None, kinc=1, material=VON_MISES, **kw):
    props = np.array([*material, 293.15, *material, 353.15, DEGR])
    statev = np.zeros(22) if statev is None else statev
    stress = np.zeros(6) if stress is None else np.array(stress, float)
    args = umat_args(stress, statev, stran, dstran, props, kinc=kinc, name=name(), **kw)
    out = q.toplevel.umat_resin(*args)
    return dict(statev=out[0], tangente=out[1], stress=args[0])


def elastic_stiffness(e, nu, g):
    """Stiffness of the plasticity law on engineering strains: the shear rows carry G."""
    c = iso_stiffness(e, nu)
    c[range(3, 6), range(3, 6)] = g
    return c


def von_mises(s):
    return np.sqrt(0.5 * ((s[0] - s[1])**2 + (s[1] - s[2])**2 + (s[2] - s[0])**2) + 3 * (s[3:]**2).sum())


def test_law4_hardens_from_one_increment_to_the_next(plastic_law, capfd):
    """Each increment returns to the surface of the plastic strain it ends at (backward Euler), not of the
    one it starts from: the first once ended on the initial surface, sigma_vm^2 = 2500."""
    de = np.array([0.03, -0.01, -0.01, 0.0, 0.0, 0.0])
    first = plastic(np.zeros(6), de)
    s1 = first["statev"]
    # the plastic strain kept is the norm of the strain the elastic law does not carry
    elastic = np.linalg.solve(elastic_stiffness(ET, NUT, GP), first["stress"])
    p1 = s1[13]
    assert p1 == pytest.approx(np.linalg.norm(de - elastic), rel=1e-6)
    assert von_mises(first["stress"]) ** 2 == pytest.approx(A00 * (1 + HARDENING * p1), rel=1e-10)
    assert von_mises(first["stress"]) ** 2 > 1.1 * A00
    second = plastic(de, de, statev=s1.copy(), stress=first["stress"], kinc=2)
    p2 = second["statev"][13]
    assert p2 > p1
    assert von_mises(second["stress"]) ** 2 == pytest.approx(A00 * (1 + HARDENING * p2), rel=1e-10)
    assert q.errorhandling.errstat == 0
    capfd.readouterr()


def test_law4_reads_no_cycles_to_failure_as_its_plastic_strain(plastic_law, capfd):
    """The fatigue stage keeps Nf in state 13; the plastic law goes on from its own entry."""
    fatigue_step()
    s = cycle_state()
    s[13] = 0.01                                  # plastic strain of earlier increments
    stran, de = np.zeros(6), np.array([0.03, -0.01, -0.01, 0.002, 0, 0])      # a plastic increment
    reference = plastic(stran, de, statev=s.copy(), kinc=2, time=(0.5, 0.5))
    s[12] = 64.0                                  # Nf of an earlier period
    with_nf = plastic(stran, de, statev=s.copy(), kinc=2, time=(0.5, 0.5))
    np.testing.assert_array_equal(with_nf["stress"], reference["stress"])
    np.testing.assert_array_equal(with_nf["tangente"], reference["tangente"])
    p = with_nf["statev"][13]
    assert p > 0.01
    assert von_mises(with_nf["stress"]) ** 2 == pytest.approx(A00 * (1 + HARDENING * p), rel=1e-10)
    assert q.errorhandling.errstat == 0
    capfd.readouterr()


def test_failed_law4_point_keeps_its_compressive_stiffness(plastic_law, capfd):
    """Each modulus falls by the residual factor; the Poisson ratios as those of a failed isotropic point."""
    s = np.zeros(22)
    s[0], s[2], s[17], s[19] = 1.0, 1.0, 1.0, 1.0            # failure index 1 and flag set
    de = np.array([-1e-3, -2e-4, 0.0, 4e-4, 0.0, 0.0])       # negative trace: the compression constants
    r = plastic(np.zeros(6), de, statev=s, kinc=2)
    c = elastic_stiffness(DEGR * EC, 0.0, DEGR * GP)
    np.testing.assert_allclose(r["stress"], c @ de, rtol=1e-12)
    np.testing.assert_allclose(r["tangente"], c, rtol=1e-12)     # G on the engineering shear diagonal
    assert (r["statev"][3], r["statev"][4]) == (pytest.approx(DEGR * ET), pytest.approx(DEGR * EC))
    assert q.errorhandling.errstat == 0
    capfd.readouterr()


# a0 = 2400, a1 = 60: uniaxial yield stress a1/6 + sqrt((a1/6)^2 + a0) = 60; non-associated (alpha 0.5)
PRESSURE = [ET, EC, GP, NUT, NUC, 0.5, XT, 120.0, NP, A_W, EXP_W]


@pytest.fixture
def pressure_law():
    yield from flow_curve_law(2400.0, 60.0)


def pressure_point(dstran, statev=None):
    """Law 4 with the pressure-dependent set, one increment from a zero strain: stress and tangent."""
    r = plastic(np.zeros(6), dstran, statev=None if statev is None else statev.copy(), kinc=2, material=PRESSURE)
    return r["stress"], r["tangente"]


def test_law4_tangent_is_the_derivative_of_the_update(pressure_law, capfd):
    s = np.zeros(22)
    s[0], s[19] = 1.0, 1.0
    de = np.array([0.05, -0.02, -0.015, 0.01, 0.0, 0.004])
    stress, tangent = pressure_point(de, statev=s)
    numeric = np.empty((6, 6))
    for j in range(6):
        h = np.zeros(6)
        h[j] = 1e-8
        numeric[:, j] = (pressure_point(de + h, statev=s)[0] - pressure_point(de - h, statev=s)[0]) / 2e-8
    np.testing.assert_allclose(tangent, numeric, rtol=1e-5, atol=1e-5 * np.abs(numeric).max())
    assert q.errorhandling.errstat == 0
    capfd.readouterr()


def test_law4_uniaxial_stress_newton_reaches_the_yield_stress(pressure_law, capfd):
    # One plastic increment of 0.05 in e11 under uniaxial stress: the lateral strains by Newton
    # iteration with the returned tangent, as a solver finds them.
    s = np.zeros(22)
    s[0], s[19] = 1.0, 1.0
    de = np.array([0.05, -0.35 * 0.05, -0.35 * 0.05, 0.0, 0.0, 0.0])
    lateral = [1, 2]
    residuals = []
    for _ in range(15):
        stress, tangent = pressure_point(de, statev=s)
        r = stress[lateral]
        residuals.append(np.abs(r).max())
        if residuals[-1] < 1e-9:
            break
        de[lateral] -= np.linalg.solve(tangent[np.ix_(lateral, lateral)], r)
    assert residuals[-1] < 1e-9, residuals
    close = [(a, b) for a, b in zip(residuals, residuals[1:]) if a < 1.0 and b > 1e-11]
    assert all(b < 10 * a * a for a, b in close), residuals      # quadratic
    # the closed-form uniaxial yield stress of the paraboloid: 10 + sqrt(100 + 2400)
    assert stress[0] == pytest.approx(60.0, abs=1e-5)
    assert q.errorhandling.errstat == 0
    capfd.readouterr()


@pytest.mark.parametrize("strain", [[1e-3, 0, 0, 0, 0, 0], [2e-3, -1e-3, 0, 2e-3, 0, 1e-3]])
def test_law4_elastic_range_returns_the_stiffness(pressure_law, capfd, strain):
    stress, tangent = pressure_point(np.array(strain))
    c = elastic_stiffness(ET, NUT, GP)
    np.testing.assert_allclose(stress, c @ strain, rtol=1e-12)
    np.testing.assert_allclose(tangent, c, rtol=1e-12)
    capfd.readouterr()


def uniaxial_strain_stress(e11):
    """Closed form of the elastic law under a strain e11 alone: the Lame constants of the side of the
    volumetric strain, tension from a zero trace on."""
    e, nu = (ET, NUT) if e11 >= 0.0 else (EC, NUC)
    lam = e * nu / ((1 + nu) * (1 - 2 * nu))
    mu = e / (2 * (1 + nu))
    return np.array([(lam + 2 * mu) * e11, lam * e11, lam * e11, 0.0, 0.0, 0.0])


@pytest.mark.parametrize("per_leg", [1, 2, 8])
def test_law4_elastic_stress_follows_the_strain_along_a_cycle(plastic_law, capfd, per_leg):
    """Two cycles of +-0.004 in e11, the other strains held at zero, inside the yield surface: after every
    increment the stress is the closed form of the strain reached, whatever the increments, and zero back
    at zero strain. The law used to apply the constants of the increment's end to the whole increment:
    -36.1, -13.5 and -3.4 in s11 back at zero strain with 1, 2 and 8 increments per leg."""
    s = np.zeros(22)
    s[0], s[19] = 1.0, 1.0
    stress, strain, kinc = np.zeros(6), np.zeros(6), 2
    for target in (0.004, -0.004, 0.004, -0.004, 0.0):
        start = strain[0]
        for k in range(1, per_leg + 1):
            de = np.zeros(6)
            de[0] = start + (target - start) * k / per_leg - strain[0]
            r = plastic(strain.copy(), de, statev=s, stress=stress, kinc=kinc)
            s, stress, strain, kinc = r["statev"], r["stress"], strain + de, kinc + 1
            np.testing.assert_allclose(stress, uniaxial_strain_stress(strain[0]), rtol=1e-12, atol=1e-12 * 30)
            assert s[13] == 0.0                      # never plastic
    np.testing.assert_allclose(stress, 0.0, atol=1e-10)
    assert q.errorhandling.errstat == 0
    capfd.readouterr()


@pytest.fixture
def flow_record():
    """The flow curve's fields of the material record, cleared after the test."""
    yield q.materialdata
    q.materialdata.temperatures = q.materialdata.flowprops = None
    q.materialdata.nflowdata = 0


def set_flow_curve(record, flow, npoints=4):
    """Law 4 with the flow curve (strains, a0, a1) of four points at both temperatures, npoints of them read."""
    strains, a0, a1 = flow
    curve = np.column_stack((strains, np.broadcast_to(a0, 4), np.broadcast_to(a1, 4)))
    record.temperatures = [293.15, 353.15]
    record.flowprops = np.array([curve, curve])
    record.nflowdata = npoints
    record.modelid = 4


# An isotropic set: G = E / 2(1 + nu), the same constants in tension and compression.
G_ISO = ET / (2 * (1 + NUT))


def isotropic(alpha=0.0, scale=1.0):
    """The plastic layout of an isotropic set; moduli and strengths in MPa times `scale`."""
    return [ET * scale, ET * scale, G_ISO * scale, NUT, NUT, alpha, XT * scale, 120.0 * scale, NP, A_W, EXP_W]


@pytest.fixture(params=[(A00 * (1 + HARDENING * FLOW_STRAIN), 0.0, 0.0), (2400.0 * (1 + 10 * FLOW_STRAIN), 60.0, 0.5)],
                ids=["von Mises", "pressure-dependent"])
def isotropic_law(request):
    """Law 4 with an isotropic set and a hardening flow curve: von Mises, or paraboloidal and non-associated."""
    a0, a1, alpha = request.param
    law = flow_curve_law(a0, a1)
    next(law)
    yield isotropic(alpha)
    next(law, None)


def test_law4_von_mises_returns_radially(flow_record, capfd):
    """The increment that once returned (72.525, 19.984, 27.490, 4.821, 0, 1.607), on the yield surface but
    5.7 MPa off the radial return: shear flowed twice as much as the normal components."""
    set_flow_curve(flow_record, GOOD_FLOW)
    de = np.array([0.03, -0.012, -0.006, 0.018, 0.0, 0.006])
    r = plastic(np.zeros(6), de, material=isotropic())
    expected, plastic_strain = radial_return(de, ET, NUT, 50.0)
    np.testing.assert_allclose(r["stress"], expected, rtol=0, atol=1e-10)
    np.testing.assert_allclose(r["stress"], [70.489, 21.237, 28.273, 10.554, 0.0, 3.518], atol=5e-4)
    # the plastic strain kept is sqrt(ep:ep) of the plastic strain tensor
    assert r["statev"][13] == pytest.approx(tensor_norm(plastic_strain), rel=1e-10)
    assert q.errorhandling.errstat == 0
    capfd.readouterr()


def test_law4_path_is_the_same_in_a_turned_frame(isotropic_law, capfd):
    """Load, shear, reverse and unload with the state handed back, the strains written in two frames: the
    stresses are the turned ones and the plastic strain (state 14, which the flow curve is read at) the same.
    The same shear once gave 0.0222 and 0.0170 in two frames, and the stress differed by up to 9.6 MPa."""
    r = rotation([0.4, 1.0, -0.3], 1.1)
    path = [[0.03, -0.012, -0.006, 0.018, 0.0, 0.006], [0.0, 0.0, 0.0, 0.04, -0.02, 0.0],
            [-0.08, 0.02, 0.01, -0.03, 0.0, 0.01], [0.01, 0.0, 0.0, 0.0, 0.0, 0.0]]
    runs = []
    for turn in (np.eye(3), r):
        s, stress, strain, kinc = cycle_state(), np.zeros(6), np.zeros(6), 2
        for de in path:
            de = turned_strain(np.array(de), turn)
            out = plastic(strain.copy(), de, statev=s, stress=stress, kinc=kinc, material=isotropic_law)
            s, stress, strain, kinc = out["statev"], out["stress"], strain + de, kinc + 1
            runs.append((stress, s[13]))
    plain, turned = runs[:len(path)], runs[len(path):]
    for (stress, p), (turned_stress_, turned_p) in zip(plain, turned):
        np.testing.assert_allclose(turned_stress_, turned_stress(stress, r), rtol=0, atol=1e-9 * 100)
        assert turned_p == pytest.approx(p, rel=1e-10, abs=1e-15)
    assert plain[-2][1] > plain[0][1] > 0.0            # hardened along the path
    assert q.errorhandling.errstat == 0
    capfd.readouterr()


@pytest.mark.parametrize("scale", [1.0, 1e6], ids=["MPa", "Pa"])
def test_law4_cyclic_uniaxial_stress_is_the_closed_form(flow_record, capfd, scale):
    """A perfectly plastic von Mises set under uniaxial stress, e11 cycled between +-0.03 and back to zero,
    the lateral strains found by a host's Newton loop on the returned tangent: s11 is the elastic predictor
    held to +-50, the plastic strain the sum of sqrt(3/2) |dep11|, and each increment converges within four
    evaluations."""
    set_flow_curve(flow_record, (FLOW_STRAIN, A00 * scale**2, 0.0))
    yield_stress = 50.0 * scale
    s, stress, strain, kinc = cycle_state(), np.zeros(6), np.zeros(6), 2
    s11, eqplast, evaluations = 0.0, 0.0, []
    for target in (0.03, -0.03, 0.03, 0.0):
        start = strain[0]
        for k in range(1, 7):
            de = np.zeros(6)
            de[0] = start + (target - start) * k / 6 - strain[0]
            de[1] = de[2] = -NUT * de[0]
            for count in range(1, 9):
                r = plastic(strain.copy(), de, statev=s.copy(), stress=stress, kinc=kinc,
                            material=isotropic(scale=scale))
                residual = r["stress"][1:3]
                if np.abs(residual).max() < 1e-10 * yield_stress:
                    break
                de[1:3] -= np.linalg.solve(r["tangente"][1:3, 1:3], residual)
            evaluations.append(count)
            trial = s11 + ET * scale * de[0]
            closed = np.clip(trial, -yield_stress, yield_stress)
            eqplast += np.sqrt(1.5) * abs(trial - closed) / (ET * scale)
            s11 = closed
            assert r["stress"][0] == pytest.approx(closed, rel=0, abs=1e-7 * yield_stress)
            assert r["statev"][13] == pytest.approx(eqplast, rel=1e-6, abs=1e-12)
            s, stress, strain, kinc = r["statev"], r["stress"], strain + de, kinc + 1
    assert max(evaluations) <= 4, evaluations
    assert q.errorhandling.errstat == 0
    capfd.readouterr()


GOOD_FLOW = (FLOW_STRAIN, A00, 0.0)


@pytest.mark.parametrize("flow, npoints, material, text", [
    (GOOD_FLOW, 0, VON_MISES, "Flow curve of fewer than 2 points (nflowdata)"),   # once yielded at 0.087
    (GOOD_FLOW, 1, VON_MISES, "Flow curve of fewer than 2 points (nflowdata)"),
    (([0.0, 0.05, 0.02, 0.1], A00, 0.0), 4, VON_MISES, "Flow curve strains not strictly increasing"),
    (([0.0, 0.02, 0.02, 0.1], A00, 0.0), 4, VON_MISES, "Flow curve strains not strictly increasing"),
    ((FLOW_STRAIN, -2400.0, 0.0), 4, VON_MISES, "Yield surface does not hold zero stress (a0 <= 0)"),
    ((FLOW_STRAIN, -50.0, 60.0), 4, VON_MISES, "Yield surface does not hold zero stress (a0 <= 0)"),
    ((FLOW_STRAIN, A00, np.nan), 4, VON_MISES, "Plasticity constant a1 not finite"),
    (GOOD_FLOW, 4, [ET, EC, GP, 0.5, NUC, *VON_MISES[5:]], "Poisson ratio nut outside -1 < nu < 0.5"),
    (GOOD_FLOW, 4, [ET, -EC, GP, NUT, NUC, *VON_MISES[5:]], "Modulus Ec not positive"),
])
def test_law4_refuses_what_describes_no_elastic_plastic_body(flow_record, capfd, flow, npoints, material, text):
    """An empty, one-point, unsorted or repeated-strain flow curve, a surface that does not hold zero stress
    (f(0) = -a0), a singular or indefinite elastic stiffness: refused with the state as it came. The
    unusable curves once answered a stress and advanced the plastic strain (state 14)."""
    set_flow_curve(flow_record, flow, npoints)
    s = cycle_state()
    s[13] = 0.01
    r = plastic(np.full(6, 1e-3), np.array([0.03, -0.012, -0.006, 0.018, 0.0, 0.006]), statev=s.copy(),
                stress=np.full(6, 5.0), kinc=2, material=material)
    assert (q.errorhandling.errstat, message()) == (-2, text + " in umat_resin law 4.")
    assert not r["stress"].any() and not r["tangente"].any()
    np.testing.assert_array_equal(r["statev"], s)
    capfd.readouterr()


# --- law 4 in other units, past its apex, across increment sizes, failed, and its trace ---------------------
MISES_INCREMENT = np.array([0.03, -0.012, -0.006, 0.018, 0.0, 0.006])


@pytest.mark.parametrize("scale", [1e6, 1.0, 1e-3], ids=["Pa", "MPa", "GPa"])
def test_law4_answers_alike_in_every_stress_unit(flow_record, capfd, scale):
    """A von Mises set of yield stress 50 MPa: the same increment in Pa, MPa and GPa is the radial return in
    that unit. The return once stopped at |f| <= 1e-4 in the unit's square: in GPa it gave 1e-3 x (71.051,
    20.891, 28.057, 10.749, 0, 3.583), Mises 50.922 MPa, 1.8 % outside the surface, with errstat 0."""
    set_flow_curve(flow_record, (FLOW_STRAIN, A00 * scale**2, 0.0))
    r = plastic(np.zeros(6), MISES_INCREMENT, material=isotropic(scale=scale))
    expected, plastic_strain = radial_return(MISES_INCREMENT, ET, NUT, 50.0)
    np.testing.assert_allclose(r["stress"] / scale, expected, rtol=0, atol=1e-8 * 50)
    assert von_mises(r["stress"]) / scale == pytest.approx(50.0, rel=1e-10)
    assert r["statev"][13] == pytest.approx(tensor_norm(plastic_strain), rel=1e-8)
    assert q.errorhandling.errstat == 0
    capfd.readouterr()


# a0 2400, a1 -60: f = sigma_vm^2 - 2400 + 20 I1, the surface closing at its apex, a mean stress of 40
APEX_FLOW = (FLOW_STRAIN, 2400.0, -60.0)


def apex_set_f(s):
    """f of the apex set and the size of its terms (sigma_vm^2 + a0 + |a1 I1/3|)."""
    return von_mises(s) ** 2 - 2400.0 + 20.0 * s[:3].sum(), von_mises(s) ** 2 + 2400.0 + abs(20.0 * s[:3].sum())


@pytest.mark.parametrize("dstran", [[0.005, 0.005, 0.005, 0.0, 0.0, 0.0], [0.02, 0.012, 0.012, 0.0, 0.0, 0.0]],
                         ids=["hydrostatic", "deviatoric part"])
def test_law4_deviatoric_potential_returns_a_trial_beyond_its_apex_to_the_apex(flow_record, capfd, dstran):
    """alpha = 0 keeps the trial's mean stress, at which the surface has no point: the stress returns to the
    apex (40, 40, 40) (a volumetric plastic strain the potential does not have), the plastic strain is the
    rest of the trial strain, and the tangent is zero. The first increment once gave NaN (refused as "stress
    not finite in GetEquivalentFatigueStress."), the second a stress with f = 4.6 a0 and errstat 0."""
    set_flow_curve(flow_record, APEX_FLOW)
    dstran = np.array(dstran)
    r = plastic(np.zeros(6), dstran, statev=cycle_state(), kinc=2, material=isotropic())
    np.testing.assert_allclose(r["stress"], [40.0, 40.0, 40.0, 0.0, 0.0, 0.0], rtol=1e-14, atol=1e-14)
    np.testing.assert_array_equal(r["tangente"], 0.0)
    plastic_strain = dstran - np.linalg.solve(elastic_stiffness(ET, NUT, G_ISO), r["stress"])
    assert r["statev"][13] == pytest.approx(tensor_norm(plastic_strain), rel=1e-10)
    assert q.errorhandling.errstat == 0
    capfd.readouterr()


@pytest.mark.parametrize("alpha", [0.0, 0.05, 0.5])
def test_law4_random_cyclic_paths_never_leave_the_surface(flow_record, capfd, alpha):
    """Random increments (seeded), the state handed back: every answered stress is finite and inside or on
    the surface (f/a0 once reached 4.6e7 with alpha 0, and 0.54 with alpha 0.05 when the ten corrections
    ran out, errstat 0); an increment the return cannot bring to the surface is refused in the name of law 4
    with zero stress and the state as it came."""
    set_flow_curve(flow_record, APEX_FLOW)
    rng = np.random.default_rng(69)
    s, stress, strain, kinc = cycle_state(), np.zeros(6), np.zeros(6), 2
    answered, on_surface = 0, 0
    for _ in range(60):
        de = rng.normal(0.0, 0.01, 6)
        q.errorhandling.rsxerr(1)
        r = plastic(strain.copy(), de, statev=s.copy(), stress=stress, kinc=kinc, material=isotropic(alpha))
        if q.errorhandling.errstat != 0:
            assert (q.errorhandling.errstat, message()) == (
                -2, "Return does not reach the yield surface in umat_resin law 4.")
            np.testing.assert_array_equal(r["statev"], s)
            assert not r["stress"].any() and not r["tangente"].any()
            continue
        assert np.isfinite(r["stress"]).all() and np.isfinite(r["statev"]).all()
        f, terms = apex_set_f(r["stress"])
        assert f <= 1e-11 * terms
        on_surface += abs(f) <= 1e-11 * terms
        answered += 1
        s, stress, strain, kinc = r["statev"], r["stress"], strain + de, kinc + 1
    assert answered >= 50 and on_surface >= 10
    capfd.readouterr()


def test_law4_refuses_a_trial_its_corrections_do_not_bring_to_the_surface(flow_record, capfd):
    """alpha 0.001 far beyond the apex: fifty first-order corrections do not reach the surface."""
    set_flow_curve(flow_record, APEX_FLOW)
    s = cycle_state()
    s[13] = 0.01
    r = plastic(np.zeros(6), np.array([0.03, 0.01, 0.01, 0.01, 0.0, 0.0]), statev=s.copy(), kinc=2,
                material=isotropic(0.001))
    assert (q.errorhandling.errstat, message()) == (-2, "Return does not reach the yield surface in umat_resin law 4.")
    np.testing.assert_array_equal(r["statev"], s)
    assert not r["stress"].any() and not r["tangente"].any()
    capfd.readouterr()


def backward_euler_return(dstran, e, nu, flow):
    """numpy, from the formulas: one increment from rest of an isotropic set with a deviatoric potential, the
    flow curve (strains, a0, a1) read at the plastic strain p of the increment's end. The mean stress m is
    the trial's, the deviator is scaled to q = sqrt(a0(p) + a1(p) m), and p, the norm of the plastic strain
    tensor, is (q_trial - q) / (sqrt(6) G)."""
    from scipy.optimize import brentq
    g, k = e / (2 * (1 + nu)), e / (3 * (1 - 2 * nu))
    eps = tensor(dstran, engineering=True)
    volume = np.trace(eps) / 3
    mean = 3 * k * volume
    dev = 2 * g * (eps - volume * np.eye(3))
    q_trial = np.sqrt(1.5 * np.sum(dev * dev))
    strains, a0, a1 = (np.broadcast_to(v, 4) for v in flow)
    q_of = lambda p: np.sqrt(np.interp(p, strains, a0) + np.interp(p, strains, a1) * mean)
    p = brentq(lambda p: q_trial - np.sqrt(6) * g * p - q_of(p), 0.0, q_trial / (np.sqrt(6) * g), xtol=1e-15)
    return vector(mean * np.eye(3) + q_of(p) / q_trial * dev, engineering=False), p


LINEAR_HARDENING = [(FLOW_STRAIN, A00 * (1 + HARDENING * FLOW_STRAIN), 0.0),
                    (FLOW_STRAIN, 2400.0 * (1 + 10 * FLOW_STRAIN), 30.0 * (1 + 5 * FLOW_STRAIN))]


@pytest.mark.parametrize("flow", LINEAR_HARDENING, ids=["von Mises", "paraboloid"])
def test_law4_deviatoric_potential_hardens_alike_in_1_10_and_100_increments(flow_record, capfd, flow):
    """Et 3000, Ec 3500, nut 0.35, nuc 0.40, the strain's trace positive (tension constants): 0 to 0.05 x (1,
    -0.4, 0.2, 0.6, -0.3, 0.2). The hardening read at the increment's start once gave s11 160.31, 166.97,
    167.78 and plastic strains 0.0371, 0.0326, 0.0320 in 1, 10 and 100 increments."""
    set_flow_curve(flow_record, flow)
    material = [ET, 3500.0, G_ISO, NUT, 0.40, 0.0, XT, 120.0, NP, A_W, EXP_W]
    total = 0.05 * np.array([1.0, -0.4, 0.2, 0.6, -0.3, 0.2])
    expected, p = backward_euler_return(total, ET, NUT, flow)
    for n in (1, 10, 100):
        s, stress, strain = cycle_state(), np.zeros(6), np.zeros(6)
        for k in range(n):
            r = plastic(strain.copy(), total / n, statev=s, stress=stress, kinc=k + 2, material=material)
            s, stress, strain = r["statev"], r["stress"], strain + total / n
        np.testing.assert_allclose(stress, expected, rtol=0, atol=1e-6 * np.abs(expected).max())
        assert s[13] == pytest.approx(p, rel=1e-6)
    assert q.errorhandling.errstat == 0
    capfd.readouterr()


@pytest.mark.parametrize("flow, alpha", [(LINEAR_HARDENING[0], 0.0), (LINEAR_HARDENING[1], 0.0),
                                         ((FLOW_STRAIN, 2400.0 * (1 + 10 * FLOW_STRAIN), -60.0), 0.0),
                                         ((FLOW_STRAIN, 2400.0 * (1 + 10 * FLOW_STRAIN), 60.0), 0.5)],
                         ids=["von Mises", "paraboloid", "at the apex", "alpha 0.5"])
def test_law4_tangent_holds_the_hardening(flow_record, capfd, flow, alpha):
    """Central differences of a hardening increment from a plastic state, the state handed back."""
    set_flow_curve(flow_record, flow)
    material = isotropic(alpha)
    stran = np.array([0.03, -0.012, 0.006, 0.018, -0.009, 0.006])
    first = plastic(np.zeros(6), stran, statev=cycle_state(), kinc=2, material=material)
    de = 0.02 * np.array([1.0, -0.4, 0.2, 0.6, -0.3, 0.2]) + [0.0, 1e-3, 0.0, 0.0, 2e-3, 0.0]

    def update(de):
        return plastic(stran, de, statev=first["statev"].copy(), stress=first["stress"], kinc=3, material=material)

    r = update(de)
    assert r["statev"][13] > first["statev"][13] > 0.0
    numeric = np.empty((6, 6))
    for j in range(6):
        h = np.zeros(6)
        h[j] = 1e-7
        numeric[:, j] = (update(de + h)["stress"] - update(de - h)["stress"]) / 2e-7
    np.testing.assert_allclose(r["tangente"], numeric, rtol=0, atol=1e-6 * np.abs(numeric).max())
    assert q.errorhandling.errstat == 0
    capfd.readouterr()


@pytest.mark.parametrize("tag", ["_GPRA", "_GPBA", "_GPDP"])
def test_failed_law4_point_goes_on_with_its_degraded_stiffness(plastic_law, capfd, tag):
    """Uniaxial strain in steps of 0.002 until the criterion's index reaches 1, then loading on and unloading:
    every later increment follows the degraded constants the state reports (degr Et, degr G, Poisson ratio
    0). The failed point once went on with the intact law (311.22 at e11 0.08, tag or no tag)."""
    step = np.array([0.002, 0.0, 0.0, 0.0, 0.0, 0.0])
    degraded = elastic_stiffness(DEGR * ET, 0.0, DEGR * GP)
    runs = {}
    for materl in (name(), name(tag)):
        s, stress, strain, kinc, history = cycle_state(), np.zeros(6), np.zeros(6), 2, []
        failed_at = None
        for k in range(120):
            de = step if failed_at is None or k < failed_at + 3 else -step
            args = umat_args(stress, s, strain.copy(), de, np.array([*VON_MISES, 293.15, *VON_MISES, 353.15, DEGR]),
                             kinc=kinc, name=materl)
            out = q.toplevel.umat_resin(*args)
            failed_before = s[2] >= 1.0
            s, stress, strain, kinc = out[0], args[0], strain + de, kinc + 1
            history.append((stress.copy(), failed_before, out[1], s.copy()))
            if failed_at is None and s[2] >= 1.0:
                failed_at = k
            if failed_at is not None and k == failed_at + 6:
                break
        runs[materl] = (history, failed_at)
    history, failed_at = runs[name(tag)]
    assert failed_at is not None and failed_at < 100
    intact = runs[name()][0]
    for k in range(failed_at + 1):                           # the same law up to the failure
        np.testing.assert_array_equal(history[k][0], intact[k][0])
    for k in range(failed_at + 1, failed_at + 7):
        stress, failed_before, tangent, state = history[k]
        assert failed_before and state[3] == pytest.approx(DEGR * ET, rel=1e-14)
        change = stress - history[k - 1][0]
        if k < failed_at + 3:                                # loading on: softer than the intact law
            assert 0.0 < change[0] < 0.75 * (intact[k][0][0] - intact[k - 1][0][0])
        else:                                                # unloading: elastic, the degraded stiffness
            np.testing.assert_allclose(change, degraded @ -step, rtol=1e-10, atol=1e-10 * DEGR * ET * 0.002)
            np.testing.assert_allclose(tangent, degraded, rtol=1e-12)
    assert q.errorhandling.errstat == 0
    capfd.readouterr()


@pytest.mark.parametrize("alpha", [0.0, 0.5], ids=["backward Euler", "first-order"])
def test_law4_traces_its_return_only_for_the_debug_element(plastic_law, capfd, alpha):
    """Inside the point the return traces as the point does: for the element debugdata.edebug only, once a
    call (it once wrote its 23 lines and more on every call of every point)."""
    q.debugdata.edebug = 7
    material = isotropic(alpha)
    plastic(np.zeros(6), MISES_INCREMENT, noel=8, material=material)
    plastic(np.zeros(6), 1e-4 * MISES_INCREMENT, noel=8, material=material)
    assert capfd.readouterr().out == ""
    for de, plastic_call in ((MISES_INCREMENT, True), (1e-4 * MISES_INCREMENT, False)):
        plastic(np.zeros(6), de, noel=7, material=material)
        out = capfd.readouterr().out
        assert out.count("START PLASTICITY CALCULATION") == 1 and out.count("Tangente") == 1
        assert out.count("plastische Iterationen") == plastic_call
    assert q.errorhandling.errstat == 0


# --- law 7: strain-dependent orthotropic ------------------------------------------------------------
@pytest.fixture
def orthotropic_law():
    """Softening curves with zero slope: the orthotropic moduli are the isotropic E and G."""
    md = q.materialdata
    md.temperatures = [293.15, 353.15]
    flat = np.column_stack((np.array([-1.0, 0.0, 1.0]), np.zeros(3)))
    md.normalprops = np.array([flat, flat])
    md.nnormaldata = 3
    md.shearprops = np.array([flat, flat])
    md.nsheardata = 3
    md.modelid = 7
    md.regularization = np.array([0.0, 0.0])
    yield
    md.temperatures = md.normalprops = md.shearprops = None
    md.nnormaldata = md.nsheardata = 0


# uniaxial stress 1.5 xt: outside the Drucker-Prager cone (once read as no failure: its distance is not within +-1)
BEYOND_XT = 1.5 * XT / E * np.array([1.0, -NU, -NU, 0.0, 0.0, 0.0])


@pytest.mark.parametrize("tag, strain", [
    ("_GPRA", [0.06, -0.01, -0.01, 0.02, 0.0, 0.0]),
    ("_GPBA", [0.06, -0.01, -0.01, 0.02, 0.0, 0.0]),
    ("_GPDP", BEYOND_XT),
])
def test_law7_point_failed_by_any_criterion_degrades(orthotropic_law, tag, strain):
    strain = np.array(strain)
    first = umat(np.zeros(6), strain, materl=name(tag))
    s1 = first["statev"]
    assert s1[2] >= 1.0 and s1[17] == 1.0                         # index reached, failure flagged
    assert s1[3] == pytest.approx(DEGR * E, rel=1e-12)             # as law 6 degrades: to degr E
    degraded = iso_stiffness(DEGR * E) @ strain
    np.testing.assert_allclose(first["stress"], degraded, rtol=1e-10, atol=1e-12 * np.abs(degraded).max())
    # The next, small increment stays degraded.
    small = np.array([1e-3, 0, 0, 0, 0, 0])
    second = umat(strain, small - strain, statev=s1.copy(), stress=first["stress"], kinc=2, materl=name(tag))
    np.testing.assert_allclose(second["stress"], iso_stiffness(DEGR * E) @ small, rtol=1e-10)
    assert second["statev"][3] == pytest.approx(DEGR * E, rel=1e-12)


@pytest.mark.parametrize("tag, strain", [
    ("_GPRA", [1e-3, 0, 0, 0, 0, 0]),
    ("_GPDP", 0.99 * XT / E * np.array([1.0, -NU, -NU, 0.0, 0.0, 0.0])),   # just inside the cone
])
def test_law7_point_below_the_criterion_keeps_its_stiffness(orthotropic_law, tag, strain):
    strain = np.array(strain)
    r = umat(np.zeros(6), strain, materl=name(tag))
    assert r["statev"][2] < 1.0 and r["statev"][17] == 0.0
    elastic = iso_stiffness() @ strain
    np.testing.assert_allclose(r["stress"], elastic, rtol=1e-10, atol=1e-12 * np.abs(elastic).max())


def test_failed_law7_point_traces_its_degradation_only_for_the_debug_element(orthotropic_law, capfd):
    """The three lines of the viscous sudden degradation, once written on every call of a failed point."""
    strain = np.array([0.06, -0.01, -0.01, 0.02, 0.0, 0.0])
    q.debugdata.edebug = 7
    umat(np.zeros(6), strain, materl=name("_GPRA"), noel=8)
    assert capfd.readouterr().out == ""
    umat(np.zeros(6), strain, materl=name("_GPRA"), noel=7)
    out = capfd.readouterr().out
    for label in ("Get regularised degradation factor", "Viskose degradation for FF", "Viskose degradation for IFF"):
        assert out.count(label) == 1


def test_law7_without_its_strain_tables_gives_zero_stress_and_records():
    q.materialdata.modelid = 7
    q.materialdata.regularization = np.array([0.0, 0.0])
    r = umat(STRAN, DSTRAN, stress=np.ones(6))
    assert q.errorhandling.errstat == -2
    np.testing.assert_array_equal(r["stress"], 0.0)
    np.testing.assert_array_equal(r["tangente"], 0.0)
    np.testing.assert_array_equal(r["statev"], 0.0)      # refused: not initialised either


def triangle_load(t):
    """0.06 Xt at every whole period, 0.6 Xt half a period later, linear between."""
    phase = t - np.floor(t)
    return 0.06 + 0.54 * (1.0 - abs(2.0 * phase - 1.0))


def host_step(increment, end=30.0, honour=True):
    """A fatigue step of the triangle load (period 1) driven as a host drives it: the step time at the start of
    each increment in `time`, the uniaxial stress of the load at its end as the strain target; every increment
    tried at `increment` (an automatic incrementation grows it back after each cut), and repeated from the state
    the increment started from with dtime * pnewdt while the point asks for less (pnewdt < 1). Returns the
    accepted (start time, dtime, state) and the pnewdt of every try."""
    stress, strain, state = np.zeros(6), np.zeros(6), np.zeros(22)
    t, kinc, accepted, asked = 0.0, 0, [], []
    while t < end - 1e-9:
        dt = min(increment, end - t)
        while True:
            target = uniaxial_strain(triangle_load(t + dt) * XT)
            args = umat_args(stress.copy(), state.copy(), strain, target - strain, resin_props(), time=(t, t),
                             dtime=dt, kinc=kinc + 1, name=name(), jstep=(1, 1, 0, 0))
            out = q.toplevel.umat_resin(*args)
            asked.append(float(out[5]))
            if honour and out[5] < 1.0:
                dt *= float(out[5])
                continue
            break
        kinc += 1
        stress, strain, state = args[0], target, out[0]
        accepted.append((t, dt, state.copy()))
        t += dt
    return accepted, asked


@pytest.mark.parametrize("increment", [2.5, 1.0, 0.7])
def test_a_host_following_pnewdt_counts_every_period_with_its_peak_and_bottom(fatigue_job, increment):
    """Increments longer than half the load period passed peaks and bottoms that no call saw: with increments of
    2.5 periods, 30 periods gave 11 counted cycles, only one of them with an amplitude (and a life). The point now
    asks for at most half a period through pnewdt, with a note; the host that repeats the increment counts every
    period that ends in the step (29 of 30: the last ends at the step's end) as a 0.06-0.6 Xt cycle, and the life
    used is that of the Woehler line: the first cycle once, every later one with the jump of 10."""
    accepted, asked = host_step(increment)
    assert asked[0] == pytest.approx(0.5 / increment, rel=1e-12)
    assert (q.errorhandling.errstat, message()) == (-1, "umat_resin: increment over half the period 1, element 1.")
    assert max(dt for _, dt, _ in accepted) <= 0.5 * (1 + 1e-12)
    nf = woehler_life(0.06, 0.6, R_CRIT)
    assert 3000 < nf < 5000                               # a cycle of 0.06-0.6 Xt lasts about 3800 cycles
    counted = 0
    for (_, _, before), (_, _, after) in zip(accepted, accepted[1:]):
        if after[19] > before[19]:                        # a period ended in this increment
            counted += 1
            assert after[12] == pytest.approx(nf, rel=1e-9)
    state = accepted[-1][2]
    assert counted == 29 and state[19] == 30.0
    assert state[0] == 1.0 + 10.0 * 29                    # cycle number: 1, then jumps of 10
    assert state[5] == pytest.approx((1.0 + 10.0 * 28) / nf, rel=1e-9)
    assert state[17] == 0.0 and np.isfinite(state).all()


def test_a_host_ignoring_pnewdt_is_told_and_the_point_answers_as_before(fatigue_job):
    """A host that keeps its increments (pnewdt not followed) gets the point's answer to every increment and the
    note; every call asks for half a period again."""
    accepted, asked = host_step(2.5, honour=False)
    assert asked == [pytest.approx(0.2, rel=1e-12)] * 12
    assert q.errorhandling.errstat == -1
    for t, dt, state in accepted:
        assert np.isfinite(state).all()
    state = accepted[-1][2]
    assert state[19] == 12.0                              # 11 periods counted, as before,
    assert state[5] == pytest.approx(1.0 / woehler_life(0.06, 0.6, R_CRIT), rel=1e-9)   # only the first with life


@pytest.mark.parametrize("dtimes", [(0.1, 0.0, 0.1, 0.0), (0.0, 0.0, 0.2), (0.1, 1e-300, 0.0)],
                         ids=["failed-then-zero", "failed-at-zero", "tiny-then-zero"])
def test_law7_without_viscosity_takes_the_target_factor_at_every_increment(orthotropic_law, dtimes):
    """No regularisation (viscosity 0): the factor is the target degr at every increment, a zero one included.
    Once 0/0 there: state 17 became not-a-number with errstat 0, and every later call was refused as a
    non-finite state (zero stress)."""
    stress, state, strain = np.zeros(6), np.zeros(22), np.zeros(6)
    path = [np.array([0.06, -0.01, -0.01, 0.02, 0.0, 0.0])] + [
        np.array([0.06 - 0.01 * k, -0.01, -0.01, 0.02, 0.0, 0.001 * k]) for k in range(1, len(dtimes))]
    for kinc, (dt, target) in enumerate(zip(dtimes, path), 1):
        r = umat(strain, target - strain, statev=state.copy(), stress=stress, kinc=kinc, materl=name("_GPRA"),
                 dtime=dt)
        assert q.errorhandling.errstat == 0 and np.isfinite(r["statev"]).all()
        state, stress, strain = r["statev"], r["stress"], target
        assert state[17] == 1.0 and state[16] == DEGR
        degraded = iso_stiffness(DEGR * E) @ target
        np.testing.assert_allclose(stress, degraded, rtol=1e-10, atol=1e-12 * np.abs(degraded).max())


# --- laws 1-3 after failure ---------------------------------------------------------------------------------
SOFTENING = {1: 20.0, 2: 10.0, 3: 20.0}                   # gamma: law 1's secant falls to about 0.3 E at 0.06


def secant_moduli(law, strain):
    """Shear and bulk secant moduli of laws 1-3 (num 0) at a strain, written out: law 1 the hyperbolic
    G/(1 + b x), law 2 the exponential G exp(-b x), with b = sqrt(1.5) gamma/(1 + nu) on the norm of the strain
    deviator and gamma/(1 - 2 nu) on |trace| for K; law 3 G/(1 + sqrt(2) gamma x) with K following G."""
    eps = np.array([[strain[0], strain[3] / 2, strain[4] / 2], [strain[3] / 2, strain[1], strain[5] / 2],
                    [strain[4] / 2, strain[5] / 2, strain[2]]])
    tr, gamma = np.trace(eps), SOFTENING[law]
    normdev = np.linalg.norm(eps - tr / 3 * np.eye(3))
    g, k = E / (2 * (1 + NU)), E / (3 * (1 - 2 * NU))
    bg, bk = np.sqrt(1.5) * gamma / (1 + NU), gamma / (1 - 2 * NU)
    if law == 1:
        return g / (1 + bg * normdev), k / (1 + bk * abs(tr))
    if law == 2:
        return g * np.exp(-bg * normdev), k * np.exp(-bk * abs(tr))
    geff = g / (1 + np.sqrt(2) * gamma * normdev)
    return geff, k * geff / g


def secant_stress(strain, g, k):
    tr = strain[:3].sum()
    s = np.zeros(6)
    s[:3] = 2 * g * (strain[:3] - tr / 3) + k * tr
    s[3:] = g * strain[3:]
    return s


def failed_path(law, degr, path, tag="_GPRA"):
    """Law `law` with the softening gamma and residual factor degr driven along `path` (total strains), state
    handed back; returns the stresses, the failure indices and the tangents after each increment."""
    q.materialdata.modelid = law
    props = resin_props(gamma=SOFTENING[law])
    props[-1] = degr
    stress, state, strain, out = np.zeros(6), np.zeros(22), np.zeros(6), []
    for kinc, target in enumerate(path, 1):
        args = umat_args(stress.copy(), state.copy(), strain, target - strain, props, kinc=kinc, name=name(tag))
        state, tangent = q.toplevel.umat_resin(*args)[:2]
        stress, strain = args[0], target
        out.append((stress.copy(), state[2], tangent))
    return out


LOAD_UNLOAD = ([np.array([0.002 * k, 0, 0, 0, 0, 0]) for k in range(1, 51)]
               + [np.array([0.1 - 0.004 * k, 0, 0, 0, 0, 0]) for k in range(1, 16)]
               + [np.array([0.04 + 0.002 * k, -0.01, 0.0, 0.004 * k, 0.0, -0.002 * k]) for k in range(1, 11)])


@pytest.mark.parametrize("law", [1, 2, 3])
def test_failure_never_raises_the_stress_of_laws_1_to_3(law):
    """Once the Raghava index has reached 1 the failed law answers from the next increment on. It used to turn
    linear at degr E, above the softened intact law wherever degr exceeded the secant ratio: law 1 at 0.062
    gave 149.26 with degr 0.5 against 88.14 intact. Now each secant modulus is the smaller of degr times the
    initial one and the intact law's at that strain (the failed law stays linear where that drops the stress):
    on a load, unload and mixed reload path the stress for degr 0.1, 0.3, 0.5 is the recomputed one, its
    deviatoric and mean parts never above the intact law's and never rising with degr; degr 1 is the intact
    law."""
    runs = {degr: failed_path(law, degr, LOAD_UNLOAD) for degr in (0.1, 0.3, 0.5, 1.0)}
    assert q.errorhandling.errstat == 0
    g0, k0 = E / (2 * (1 + NU)), E / (3 * (1 - 2 * NU))
    failed_from = next(k for k, (_, d, _) in enumerate(runs[1.0]) if d >= 1.0) + 1
    assert 10 < failed_from < 50                           # fails on the way up
    for k, strain in enumerate(LOAD_UNLOAD):
        g, kb = secant_moduli(law, strain)
        intact = secant_stress(strain, g, kb)
        np.testing.assert_allclose(runs[1.0][k][0], intact, rtol=1e-10, atol=1e-10)
        previous = None
        for degr in (0.1, 0.3, 0.5):
            stress = runs[degr][k][0]
            expected = secant_stress(strain, min(degr * g0, g), min(degr * k0, kb)) if k >= failed_from else intact
            np.testing.assert_allclose(stress, expected, rtol=1e-10, atol=1e-10)
            mean, dev = stress[:3].mean(), stress - np.r_[[stress[:3].mean()] * 3, 0, 0, 0]
            assert abs(mean) <= abs(intact[:3].mean()) * (1 + 1e-12)
            assert von_mises(dev) <= von_mises(intact) * (1 + 1e-12)
            assert stress[0] <= intact[0] * (1 + 1e-12)
            if previous is not None:
                assert von_mises(stress) >= von_mises(previous) * (1 - 1e-12)
                assert abs(stress[:3].mean()) >= abs(previous[:3].mean()) * (1 - 1e-12)
            previous = stress
    # the failed law stays linear where that drops the stress: degr 0.1 at 0.1 is 0.1 E times the strain (law 2's
    # intact secant lies lower still there)
    if law != 2:
        np.testing.assert_allclose(runs[0.1][49][0], 0.1 * iso_stiffness() @ LOAD_UNLOAD[49], rtol=1e-12)


@pytest.mark.parametrize("law, degr", [(1, 0.5), (2, 0.5), (3, 0.3)])
def test_failed_tangent_of_laws_1_to_3_is_the_derivative_of_the_stress(law, degr):
    """At a mostly deviatoric strain where the failed law takes the intact law's shear modulus and its own bulk
    modulus (laws 1 and 2; law 3's bulk modulus follows its shear modulus, both intact here), the tangent is
    the central difference of the recomputed failed stress."""
    path = LOAD_UNLOAD[:50] + [np.array([0.06, -0.05, 0.0, 0.06, 0.0, 0.01])]
    stress, _, tangent = failed_path(law, degr, path)[-1]
    strain = path[-1]

    def failed(e):
        g, k = secant_moduli(law, e)
        return secant_stress(e, min(degr * E / (2 * (1 + NU)), g), min(degr * E / (3 * (1 - 2 * NU)), k))

    np.testing.assert_allclose(stress, failed(strain), rtol=1e-10)
    h = 1e-7
    numeric = np.column_stack([(failed(strain + h * e) - failed(strain - h * e)) / (2 * h) for e in np.eye(6)])
    np.testing.assert_allclose(tangent, numeric, rtol=0, atol=1e-4 * np.abs(numeric).max())
