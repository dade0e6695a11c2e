"""A cure cycle run as a host runs it, increment by increment: `uexpan_prony` for the thermal and cure
strains, then `umat_prony` with the mechanical strain that holds the total strain at zero. The cure strain
counts each increment's cure at the coefficients of the state at the increment's end, so the increment that
crosses the gel point counts the cure done before gelation too; a host that cuts the increment at the gel
point counts only the cure after it, whatever the increment size."""
import math

import numpy as np
import pytest

import _qwelta as q
from support.umat_arguments import umat_args

HUGE = 1.7976931348623157e308
GEL = 0.5
RUBBERY_SHRINKAGE = -0.03
C1, C2 = 0.05, 4.405                      # maximum degree of cure 1 / (exp(C2 - (T - 273.15) C1) + 1)
SEGMENTS = [(293.15, 453.15, 1600.0),     # ramp, hold and cool-down: start and end temperature (K), duration (s)
            (453.15, 453.15, 1800.0),
            (453.15, 293.15, 1600.0)]
# Prony: C11, C12, C22, C23, C44 (MPa) of an isotropic resin (E 3500 MPa, nu 0.35), each with one term
# (g 0.7, tau 100 s) shifted by the master curve around Tg.
PROPS = np.array([1, 1, 1, 1, 1, 5617.0, 3025.0, 5617.0, 3025.0, 1296.0] + [0.7, 100.0] * 5)


def cure_sets():
    """The eight curing sets: gel point 0.5; expansion 6e-5 glassy, 1.8e-4 rubbery; shrinkage -0.01 glassy,
    -0.03 rubbery; Tg from -20 to 150 C (below the hold, so that the resin cures rubbery); an autocatalytic
    rate law; the master curve (17.4, 51.6, 15000, 10)."""
    s = np.zeros((8, 8))
    s[0, 0] = GEL
    s[0, 1] = 400.0
    s[:6, 2] = (6e-5,) * 3 + (1.8e-4,) * 3
    s[:6, 3] = (-0.01,) * 3 + (RUBBERY_SHRINKAGE,) * 3
    s[:2, 4] = C1, C2
    s[:3, 5] = -20.0, 150.0, 0.45
    s[:, 6] = [2e3, 6.5e4, 3e6, 6.5e4, 1.4, 0.6, 1.4, 1000.0]     # A1, E1, A2, E2, k1, k2, k3, upper bound
    s[:, 7] = HUGE
    s[:4, 7] = 17.4, 51.6, 15000.0, 10.0
    return s


@pytest.fixture
def resin(record):
    q.materialdata.cuprops = np.asfortranarray(cure_sets()[:, :, None, None])
    yield record
    q.materialdata.cuprops = None


def expansion(svar, temp, dtemp, time, dtime):
    expan, _, svar = q.toplevel.uexpan_prony([temp, dtemp], [time, time], dtime, np.zeros(1), np.zeros(1), svar,
                                             "RESIN", 1)
    return expan, svar


def gel_fraction(svar, temp, dtemp, time, dtime):
    """The share of the increment after which the degree of cure reaches the gel point (bisection on trial
    calls from the increment's start)."""
    below, above = 0.0, 1.0
    for _ in range(60):
        share = 0.5 * (below + above)
        if expansion(svar, temp, share * dtemp, time, share * dtime)[1][0] < GEL:
            below = share
        else:
            above = share
    return below


def cure_cycle(n, cut_at_gel=False):
    """The cycle in n increments a segment; with `cut_at_gel` the host cuts the increment that crosses the
    gel point there. Returns the state and the stress at the end, and the degree of cure at the start of
    the increment that crossed the gel point."""
    svar, stress, strain, time = np.zeros(510), np.zeros(6), np.zeros(6), 0.0
    before_gel = None
    for first, last, duration in SEGMENTS:
        dtime, dtemp = duration / n, (last - first) / n
        for k in range(n):
            temp = first + k * dtemp
            pieces = [(temp, dtemp, dtime)]
            if cut_at_gel and svar[0] < GEL < expansion(svar, temp, dtemp, time, dtime)[1][0]:
                share = gel_fraction(svar, temp, dtemp, time, dtime)
                pieces = [(temp, share * dtemp, share * dtime),
                          (temp + share * dtemp, (1 - share) * dtemp, (1 - share) * dtime)]
            for t, dt_temp, dt in pieces:
                alpha = svar[0]
                expan, svar = expansion(svar, t, dt_temp, time, dt)
                if alpha < GEL <= svar[0]:
                    before_gel = alpha
                dstran = -np.r_[expan[:3], 0.0, 0.0, 0.0]       # the total strain held at zero
                args = umat_args(stress, svar, strain, dstran, PROPS, time=(time, time), dtime=dt, temp=t,
                                 dtemp=dt_temp, name="RESIN")
                stress, svar = q.toplevel.umat_prony(*args)[:2]
                strain, time = strain + dstran, time + dt
    assert q.errorhandling.errstat == 0
    return svar, stress, before_gel


def test_the_cure_strain_counts_the_cure_before_gelation_in_the_crossing_increment(resin):
    """The resin cures to the maximum degree of the hold, 1 / (exp(C2 - 180 C1) + 1) = 0.98999, rubbery from
    the gel point on: the cure strain is -0.03 (0.98999 - 0.5) = -1.470e-2. The increment that crosses the
    gel point counts its whole cure at the rubbery coefficient (at 10 increments a segment from 0.1870 to
    0.5283: -2.409e-2, 64 % too much); the error falls only with that increment's pre-gel cure
    (-1.564e-2 at 100, -1.476e-2 at 1000). Cut at the gel point, the cycle gives the cure after it alone
    at any increment size."""
    alpha_end = 1.0 / (math.exp(C2 - (453.15 - 273.15) * C1) + 1.0)
    after_gel = RUBBERY_SHRINKAGE * (alpha_end - GEL)
    for n in (10, 1000):
        svar, _, before_gel = cure_cycle(n)
        assert svar[0] == pytest.approx(alpha_end, abs=1e-4)
        # the crossing increment's whole cure, and all after it, at the rubbery coefficient (but for the
        # last 1e-6 of cure, glassy in the cool-down)
        assert svar[505] == pytest.approx(RUBBERY_SHRINKAGE * (svar[0] - before_gel), abs=1e-7)
        assert svar[505:508] == pytest.approx([svar[505]] * 3, rel=1e-12)      # 11, 22, 33 alike
        if n == 10:
            assert before_gel < 0.2 and svar[505] / after_gel > 1.6
        else:
            assert svar[505] / after_gel - 1 == pytest.approx(0.0, abs=0.01)
    for n in (5, 10, 100):
        svar, _, before_gel = cure_cycle(n, cut_at_gel=True)
        assert before_gel == pytest.approx(GEL, abs=1e-12)
        assert svar[505] == pytest.approx(RUBBERY_SHRINKAGE * (svar[0] - GEL), abs=1e-7)
        assert svar[505] == pytest.approx(after_gel, abs=3e-6)      # 5 increments: 9e-5 short of the maximum


def test_cut_at_the_gel_point_the_stress_after_the_cycle_converges(resin):
    """sigma11 after the cycle: 143.74, 126.89 and 124.95 MPa at 10, 100 and 1000 increments a segment (15 %
    high at 10, the excess rubbery shrinkage held by the 30 % of the stiffness that does not relax); cut at
    the gel point 120.19, 124.21 and 124.77 MPa, first order in the increment."""
    uncut = {n: cure_cycle(n)[1][0] for n in (10, 1000)}
    cut = {n: cure_cycle(n, cut_at_gel=True)[1][0] for n in (10, 100, 1000)}
    assert cut[1000] == pytest.approx(uncut[1000], rel=3e-3)
    assert uncut[10] / cut[1000] - 1 > 0.1
    assert abs(cut[10] / cut[1000] - 1) < 0.05
    # first order: a tenth of the increment, about a tenth of the error
    assert (cut[100] - cut[1000]) / (cut[10] - cut[1000]) == pytest.approx(0.1, abs=0.05)
