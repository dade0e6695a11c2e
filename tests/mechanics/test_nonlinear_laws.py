"""Strain, cycle and temperature laws that reduce a ply property."""
import math

import numpy as np
import pytest

import _qwelta as q
from mechanics_support import recorded
from nonfinite_support import silent_cases

nl = q.nlcollection


def hahn_tsai(g, beta, sig, eps):
    if eps == 0.0:
        return 0.0
    return (3 * beta * g * sig**2 - 2 * beta * sig**3 / eps) / (1 + 3 * beta * g * sig**2)


@pytest.mark.parametrize("beta, eps", [(20.0, 0.01), (3.5, -0.2), (0.0, 0.3), (7.0, 0.0)])
def test_krause_and_kaestner_are_the_closed_forms_and_even(beta, eps):
    assert nl.nlkrause(beta, eps) == pytest.approx(1 - math.exp(-beta * abs(eps)), abs=1e-15)
    assert nl.nlkaestner(beta, eps) == pytest.approx(1 - 1 / (1 + beta * abs(eps)), abs=1e-15)
    assert nl.nlkrause(beta, eps) == nl.nlkrause(beta, -eps)
    assert nl.nlkaestner(beta, eps) == nl.nlkaestner(beta, -eps)
    if beta == 0.0 or eps == 0.0:
        assert nl.nlkrause(beta, eps) == 0.0 and nl.nlkaestner(beta, eps) == 0.0


@pytest.mark.parametrize("sig, eps", [(40.0, 0.01), (-25.0, -0.008), (10.0, 0.0)])
def test_hahn_tsai_forms_agree(sig, eps):
    g, beta = 5000.0, 2e-8
    expected = hahn_tsai(g, beta, sig, eps)
    assert nl.pure_nlhahntsai(g, beta, sig, eps) == pytest.approx(expected, rel=1e-14, abs=1e-300)
    assert nl.recu_nlhahntsai([sig, eps, g, beta]) == nl.pure_nlhahntsai(g, beta, sig, eps)
    assert nl.recu_nlhahntsai([sig, eps, g, beta], ns=7) == nl.pure_nlhahntsai(g, beta, sig, eps)


def test_hahn_tsai_map_is_the_secant_stress():
    g, beta, sig, eps = 5000.0, 2e-8, 40.0, 0.01
    assert nl.recu_nlhahntsai([sig, eps, g, beta], ns=2) == pytest.approx(g * (1 - hahn_tsai(g, beta, sig, eps)) * eps)
    assert nl.recu_nlhahntsai([sig, 0.0, g, beta], ns=2) == 0.0


def test_hahn_tsai_fixed_point_satisfies_the_secant_relation():
    g, beta, eps = 5000.0, 2e-8, 0.01
    sigma = 30.0
    for _ in range(500):  # the same relation, solved to full precision
        sigma = g * (1 - hahn_tsai(g, beta, sigma, eps)) * eps
    d = nl.recu_nlhahntsai([30.0, eps, g, beta], ns=1)
    assert recorded()[0] == 0
    assert d == pytest.approx(hahn_tsai(g, beta, sigma, eps), rel=1e-4)


def test_hahn_tsai_fixed_point_warns_when_it_does_not_settle():
    # The map is Newton's step on sigma + beta G sigma^3 = G eps; with G = eps = 1 and
    # beta = -1/2 that is x^3 - 2x + 2 = 0, whose Newton iterates cycle between 0 and 1.
    d = nl.recu_nlhahntsai([0.0, 1.0, 1.0, -0.5], ns=1)
    assert recorded() == (-1, "Warning in FixPointIteration:Max iterations exceeded, called by recu_nlhahntsai.")
    assert math.isfinite(d)


def test_hahn_tsai_with_too_few_arguments_is_refused():
    assert nl.recu_nlhahntsai([30.0, 0.01, 5000.0], ns=1) == 0.0
    assert recorded()[0] == -2


@pytest.mark.parametrize("nlflag", [0, 4, -1])
def test_unknown_flags_keep_the_parameter(nlflag):
    assert q.lamina.getmatparambycurvefitting(7.5, 3.0, 1.0, 0.01, 0.02, nlflag) == 7.5


@pytest.mark.parametrize("strain0, dstrain", [(0.01, 0.02), (-0.01, -0.02), (0.05, -0.08)])
def test_strain_laws_reduce_by_the_total_strain(strain0, dstrain):
    l, eta = 7.5, 3.0
    total = abs(strain0 + dstrain)
    fit = q.lamina.getmatparambycurvefitting
    assert fit(l, eta, 0.0, strain0, dstrain, 1) == pytest.approx(l / (1 + eta * total))
    assert fit(l, eta, 0.0, strain0, dstrain, 2) == pytest.approx(l * math.exp(-eta * total))
    assert fit(l, 0.0, 0.0, strain0, dstrain, 1) == l
    assert fit(l, 0.0, 0.0, strain0, dstrain, 2) == l


def test_hahn_tsai_fit_uses_the_converged_reduction_at_the_old_strain():
    l, eta, stress0, strain0 = 5000.0, 2e-8, 30.0, 0.01
    d = nl.recu_nlhahntsai([stress0, strain0, l, eta], ns=1)
    assert q.lamina.getmatparambycurvefitting(l, eta, stress0, strain0, 0.5, 3) == pytest.approx(l * (1 - d))


def test_adam_residual_strength():
    l, x, nf, alpha, beta = 1200.0, 500.0, 1e6, 1.3, 0.9
    assert nl.nladam(l, x, 0.25, nf, alpha, beta) == pytest.approx(0.0, abs=1e-15)
    assert nl.nladam(l, x, nf, nf, alpha, beta) == pytest.approx(1 - x / l)
    n, a = 1e3, math.log10(0.25)
    e = ((math.log10(n) - a) / (math.log10(nf) - a)) ** beta
    residual = (l - x) * (1 - e) ** (1 / alpha) + x
    assert nl.nladam(l, x, n, nf, alpha, beta) == pytest.approx(1 - residual / l)
    # the cycle at which the strength starts to fall
    assert nl.nladam(l, x, 10.0, nf, alpha, beta, [10.0, 10.0]) == pytest.approx(0.0, abs=1e-15)


def test_mahieux_transitions():
    props = [3000.0, 350.0, 800.0, 420.0, 20.0]
    m = [12.0, 20.0]
    assert nl.nlmahieux(0.0, props, m) == pytest.approx(3000.0)
    assert nl.nlmahieux(1e4, props, m) == pytest.approx(20.0)
    t = 360.0
    expected = 20.0 + 2200.0 * math.exp(-((t / 350.0) ** 12)) + 780.0 * math.exp(-((t / 420.0) ** 20))
    assert nl.nlmahieux(t, props, m) == pytest.approx(expected)
    assert nl.nlmahieux(t, [42.0], np.zeros(0)) == 42.0


def test_gibson_transitions():
    assert nl.nlgibson(0.0, [3000.0, 350.0, 800.0], [0.1]) == pytest.approx(1900.0)
    props, xi, t = [3000.0, 350.0, 800.0, 420.0, 20.0], [0.02, 0.05], 360.0
    expected = (1900.0 - 1100.0 * math.tanh(t / 350.0 * 0.02)) + (410.0 - 390.0 * math.tanh(t / 420.0 * 0.05))
    assert nl.nlgibson(t, props, xi) == pytest.approx(expected)
    assert nl.nlgibson(t, [42.0], np.zeros(0)) == 0.0


def test_transition_table_shorter_than_its_count_is_refused():
    with pytest.raises(ValueError):
        nl.nlmahieux(1.0, [1.0, 2.0, 3.0], [1.0], 3)


NAN, INF = math.nan, math.inf

# (call, arguments, message): inputs outside the law's range, each refused with a zero reduction.
OUT_OF_RANGE = [
    (nl.nlkrause, (-2.0, 0.5), "Negative beta in NLKrause."),                       # gave -1.72
    (nl.nlkaestner, (-2.0, 0.5), "Negative beta in NLKaestner."),                   # gave -1.0
    (nl.nlkaestner, (-4.0, 0.25), "Negative beta in NLKaestner."),                  # gave -inf (beta |eps| = -1)
    (nl.pure_nlhahntsai, (5000.0, 2e-8, 10.0, NAN), "eps not finite in NLHahnTsai, called by pure_nlhahntsai."),  # gave 0
    (nl.nladam, (1200.0, 500.0, 2e6, 1e6, 1.3, 0.9), "Cycle number n beyond the fatigue life nf in NLAdam."),
    (nl.nladam, (1200.0, 500.0, -5.0, 1e6, 1.3, 0.9), "Negative cycle number n in NLAdam."),
    (nl.nladam, (1200.0, 500.0, 1e3, 0.1, 1.3, 0.9), "Fatigue life nf not above lg(2) in NLAdam."),
    (nl.nladam, (1200.0, 1300.0, 1e3, 1e6, 1.3, 0.9), "Residual strength x outside 0..l in NLAdam."),
    (nl.nladam, (1200.0, -1.0, 1e3, 1e6, 1.3, 0.9), "Residual strength x outside 0..l in NLAdam."),
    (nl.nladam, (0.0, 0.0, 1e3, 1e6, 1.3, 0.9), "Strength l not positive in NLAdam."),
    (nl.nladam, (1200.0, 500.0, 1e3, 1e6, -1.3, 0.9), "Exponent alpha not positive in NLAdam."),
    (nl.nladam, (1200.0, 500.0, 1e3, 1e6, 1.3, 0.0), "Exponent beta not positive in NLAdam."),
    (lambda *a: nl.nladam(*a, [0.0, 0.25]), (1200.0, 500.0, 1e3, 1e6, 1.3, 0.9), "Cycle lg(1) not positive in NLAdam."),
]


@pytest.mark.parametrize("call, args, text", OUT_OF_RANGE)
def test_laws_refuse_input_outside_their_range(call, args, text):
    assert call(*args) == 0.0
    assert recorded() == (-2, text)


def test_adam_reduction_stays_within_its_range_over_the_life():
    """A fine scan over the cycles: d is 0 up to lg(1) (NaN for 0 < n < 0.25 and -inf at n = 0 before),
    rises steadily and reaches 1 - x/l at nf."""
    l, x, nf, alpha, beta = 1200.0, 500.0, 1e6, 1.3, 0.9
    cycles = np.concatenate([[0.0, 1e-3, 0.1, 0.2499], np.geomspace(0.25, nf, 2001)])
    d = np.array([nl.nladam(l, x, n, nf, alpha, beta) for n in cycles])
    assert recorded()[0] == 0
    np.testing.assert_array_equal(d[:4], 0.0)
    assert np.all(np.diff(d) >= 0.0) and np.all(d >= 0.0) and d[-1] == pytest.approx(1 - x / l, rel=1e-14)


CALLS = [
    (nl.nlkrause, (20.0, 0.01)),
    (nl.nlkaestner, (20.0, -0.01)),
    (nl.pure_nlhahntsai, (5000.0, 2e-8, 40.0, 0.01)),
    (nl.recu_nlhahntsai, (np.array([40.0, 0.01, 5000.0, 2e-8]), 4, 0)),
    (nl.recu_nlhahntsai, (np.array([40.0, 0.01, 5000.0, 2e-8]), 4, 1)),
    (nl.recu_nlhahntsai, (np.array([40.0, 0.01, 5000.0, 2e-8]), 4, 2)),
    (nl.nladam, (1200.0, 500.0, 1e3, 1e6, 1.3, 0.9)),
    (nl.nladam, (1200.0, 500.0, 1e3, 1e6, 1.3, 0.9, np.array([10.0, 10.0]))),
    (nl.nlmahieux, (360.0, np.array([3000.0, 350.0, 800.0, 420.0, 20.0]), np.array([12.0, 20.0]))),
    (nl.nlgibson, (360.0, np.array([3000.0, 350.0, 800.0, 420.0, 20.0]), np.array([0.02, 0.05]))),
]


@pytest.mark.parametrize("call, args", CALLS, ids=lambda v: getattr(v, "__name__", ""))
def test_laws_never_answer_a_non_finite_input_with_a_plausible_number(call, args):
    """An infinite strain gave the limit d = 1 (Krause, Kaestner), a NaN strain d = 0 (Hahn-Tsai), an infinite
    cycle count, life or exponent a finite d (Adam), an infinite temperature or transition a plateau."""
    assert silent_cases(call, args) == []
