"""The Shokrieh fatigue law within a load cycle: stress update, failure, sudden degradation, records."""
import numpy as np
import pytest

import _qwelta as q
from error_support import message
from support.shokrieh import (DEGR_FAC, ELASTIC, HUGE, XC, XT, call, fresh_state, ply_props, step_table,
                              stiffness)


C0 = stiffness(ELASTIC)
STRENGTHS = np.array([XT[0], -XC[0], XT[1], -XC[1], XT[2], -XC[2], 70.0, 70.0, 70.0])


@pytest.fixture(autouse=True)
def shared_records(record):
    yield
    q.shokriehdata.cycleprops = None
    q.shokriehdata.cycles = None
    q.debugdata.edebug = 0


def strain_for(stress):
    return np.linalg.solve(C0, np.asarray(stress, float))


def test_elastic_call_outside_a_fatigue_step(record):
    step_table(fatigue=False)
    sigma = np.array([300.0, 10.0, -20.0, 15.0, -10.0, 5.0])
    r = call(strain_for(sigma))
    np.testing.assert_allclose(r["ddsdde"], C0, rtol=1e-12)
    np.testing.assert_allclose(r["stress"], sigma, rtol=1e-10, atol=1e-9)
    s = r["statev"]
    np.testing.assert_allclose(s[52:58], sigma, rtol=1e-10, atol=1e-9)            # stress of the first update
    assert s[1] == pytest.approx(300.0 / XT[0])                        # maximum-nominal fibre index
    assert 0.0 < s[2] < 1.0 and s[3] == -1.0                           # matrix index, no fracture angle
    xt = STRENGTHS[[0, 2, 4, 6, 7, 8]]
    xc = STRENGTHS[[1, 3, 5, 6, 7, 8]]
    tracked = np.concatenate([sigma[:3], np.abs(sigma[3:])])     # normal stresses signed, shear by magnitude
    np.testing.assert_allclose(s[19:25], np.maximum(0.0, tracked / xt), rtol=1e-10)   # peaks from 0
    np.testing.assert_allclose(s[25:31], tracked / xt, rtol=1e-10)                    # bottoms from HUGE
    np.testing.assert_allclose(s[31:37], np.maximum(0.0, tracked / np.abs(xc)), rtol=1e-10)   # as above
    np.testing.assert_allclose(s[37:43], tracked / np.abs(xc), rtol=1e-10)
    np.testing.assert_allclose(s[4:13], STRENGTHS, rtol=1e-15)         # residual strengths, undamaged
    np.testing.assert_allclose(s[13:19], ELASTIC[:6], rtol=1e-15)
    assert (s[44], s[45]) == (0.0, 0.0)
    assert (s[75], s[76]) == (42.0, 42.0)                              # no end-of-cycle work
    assert record.errstat == 0


@pytest.mark.parametrize("sigma11", [
    1.2 * XT[0],
    -1250.0,            # past Xc 1200 (index 1250 / 1200), short of Xt 1500 (1250 / 1500 = 0.833: no failure)
])
def test_fibre_failure_degrades_and_recomputes_the_stress(sigma11):
    step_table(fatigue=False)
    eps = strain_for([sigma11, 0, 0, 0, 0, 0])
    r = call(eps)
    s = r["statev"]
    assert s[1] == 1.0 and s[44] == 1.0
    lowered = stiffness(DEGR_FAC * ELASTIC)            # every constant, Poisson ratios included
    np.testing.assert_allclose(r["ddsdde"], lowered, rtol=1e-12)
    np.testing.assert_allclose(r["stress"], lowered @ eps, rtol=1e-10, atol=1e-9)
    np.testing.assert_allclose(s[52:58], C0 @ eps, rtol=1e-10, atol=1e-9)   # first update kept
    np.testing.assert_allclose(s[58:64], DEGR_FAC)
    np.testing.assert_allclose(s[64:73], DEGR_FAC)
    ratio = (lowered @ eps)[0] / XT[0]                 # of the recomputed stress
    assert s[25] == pytest.approx(ratio, rel=1e-10)    # bottom
    assert s[19] == pytest.approx(max(ratio, 0.0), rel=1e-10)     # peak, from 0


def test_matrix_failure_records_the_fracture_angle():
    step_table(fatigue=False)
    r = call(strain_for([0, 1.5 * XT[1], 0, 0, 0, 0]))
    s = r["statev"]
    assert s[2] == 1.0 and s[45] == 1.0 and s[44] == 0.0
    assert s[3] == pytest.approx(np.pi / 2, abs=1e-9)  # transverse tension opens the plane normal to axis 2
    np.testing.assert_allclose(s[59:64], DEGR_FAC)     # E2 .. G23
    assert s[58] == 1.0


def test_compressive_fibre_stress_fills_the_compressive_records():
    # The compressive records keep the sign: a compressive cycle is told from a tensile one by them.
    step_table(fatigue=False)
    r = call(strain_for([-0.5 * XC[0], 0, 0, 0, 0, 0]))
    s = r["statev"]
    assert s[19] == 0.0 and s[25] == pytest.approx(-0.5 * XC[0] / XT[0])
    assert s[31] == 0.0 and s[37] == pytest.approx(-0.5)


@pytest.mark.parametrize("component", [0, 1, 2])
def test_compressive_records_keep_the_sign_of_the_stress(component):
    """The reference's figure: a call at -0.06 of the compressive strength (fibre, transverse or through the
    thickness) leaves -0.06 as the component's smallest compressive record (statev 38-43), not |stress / Xc| =
    0.06, so that the smallest record is the cycle's largest compression; the largest (32-37) stays at the
    cycle's start value 0, above it."""
    step_table(fatigue=False)
    sigma = np.zeros(6)
    sigma[component] = -0.06 * XC[component]
    s = call(strain_for(sigma))["statev"]
    assert s[37 + component] == pytest.approx(-0.06, rel=1e-9)
    assert s[31 + component] == 0.0


@pytest.mark.parametrize("de4, de5, g12, g13", [
    (1.0, 1.0, 5e3 / 1.2, 5e3 / 1.2),                  # both follow the hyperbolic law
    (1.0, 0.05, 5e3 / 1.2, 5e3 * 0.05),                # a fully degraded G13 is linear
    (0.05, 1.0, 5e3 * 0.05, 5e3),                      # a fully degraded G12 switches the law off
])
def test_shear_moduli_nonlinearity(de4, de5, g12, g13):
    step_table(fatigue=False)
    state = fresh_state()
    state[61], state[62] = de4, de5
    gamma = 2e-3
    r = call([0, 0, 0, gamma, gamma, 0], statev=state, props=ply_props(eta=100.0))
    # Kaestner's law: G / (1 + eta |gamma|), eta |gamma| = 0.2.
    assert r["stress"][3] == pytest.approx(g12 * gamma, rel=1e-12)
    assert r["stress"][4] == pytest.approx(g13 * gamma, rel=1e-12)


@pytest.mark.parametrize("temp, dtemp", [(293.15, 30.0), (323.15, -30.0)])
def test_the_ply_takes_its_constants_at_the_increment_end_temperature(temp, dtemp):
    """E1 140e3 at 293 K, 160e3 at 353 K: an increment ending at 323.15 K (from either side) takes E1 on the
    straight line between the sets there, whatever temperature it started from."""
    step_table(fatigue=False)
    props = ply_props()
    props[74] = 160e3
    end = temp + dtemp
    e1 = 140e3 + (160e3 - 140e3) * (end - 293.0) / (353.0 - 293.0)
    eps = np.array([1e-4, 0, 0, 0, 0, 0])
    r = call(eps, props=props, temp=temp, dtemp=dtemp)
    np.testing.assert_allclose(r["stress"], stiffness([e1, *ELASTIC[1:]]) @ eps, rtol=1e-12)


def test_first_increment_sets_the_temperature_range():
    step_table(fatigue=False)
    state = fresh_state()
    state[73], state[74] = 250.0, 400.0
    r = call(np.zeros(6), statev=state, kinc=1, temp=300.0, dtemp=5.0)
    assert (r["statev"][73], r["statev"][74]) == (300.0, 305.0)
    r = call(np.zeros(6), statev=state, kinc=2, temp=300.0, dtemp=5.0)
    assert (r["statev"][73], r["statev"][74]) == (250.0, 400.0)


class TestCycleBookkeeping:
    """Increment 1 of a cyclic analysis takes the cycle number of the cycle table."""

    def run(self, table_cycle, n):
        step_table(fatigue=True, algo=5)
        q.shokriehdata.cycles = np.array([[table_cycle]])
        state = fresh_state()
        state[0], state[43] = n, 7.0
        backup = fresh_state()
        backup[0], backup[43], backup[58] = n, 9.0, 0.5
        return call(np.zeros(6), statev=state, backup=backup, kinc=1, idcflag=1, time=(0.2, 5.2)), backup

    def test_a_new_cycle_number_saves_the_state(self):
        r, _ = self.run(500.0, 100.0)
        assert r["statev"][0] == 500.0 and r["statev"][43] == 400.0
        assert r["backup"][0] == 500.0 and r["backup"][43] == 400.0 and r["backup"][58] == 1.0

    def test_the_same_cycle_again_restores_the_saved_state(self):
        r, backup = self.run(100.0, 100.0)
        assert r["statev"][43] == 9.0 and r["statev"][58] == 0.5       # from the backup
        np.testing.assert_array_equal(r["backup"], backup)


@pytest.mark.parametrize("setup, text", [
    (lambda: None, "No fatigue loading parameters of the step in GetShokrieh"),
    (lambda: step_table(rows=9), "No fatigue loading parameters of the step in GetShokrieh"),
    (lambda: step_table(columns=1) or "kstep2", "No fatigue loading parameters of the step in GetShokrieh"),
    (lambda: step_table(period=0.0004), "Cycle period of the fatigue step too small in GetShokrieh"),
    (lambda: step_table() or "short", "Shokrieh props need 150 or at least 159 entries, called by getshokrieh."),
])
def test_unusable_input_records_an_error(record, setup, text):
    how = setup()
    state = fresh_state()
    kw = {"kstep": 2} if how == "kstep2" else {}
    if how == "short":
        kw["props"] = ply_props()[:120]
    eps = strain_for([100.0, 0, 0, 0, 0, 0])
    r = call(eps, statev=state, stress=np.ones(6), **kw)
    assert record.errstat == -2 and message() == text
    if how == "short":                        # no stiffness to answer with
        assert not r["stress"].any() and not r["ddsdde"].any()
    else:                                     # the undamaged linear ply: a zero tangent would be singular
        np.testing.assert_allclose(r["ddsdde"], C0, rtol=1e-12)
        np.testing.assert_allclose(r["stress"], C0 @ eps, rtol=1e-10, atol=1e-9)
    np.testing.assert_array_equal(r["statev"], state)


def test_traces_only_for_the_debug_element(capfd):
    step_table(fatigue=False)
    q.debugdata.edebug = 7
    call(np.zeros(6), noel=6)
    assert capfd.readouterr().out == ""
    call(np.zeros(6), noel=7, time=(0.0, 0.0))
    out = capfd.readouterr().out.splitlines()
    assert out[0].startswith(" Stress")
    assert " ---------------- START Shokrieh  ----------------" in [line[1:] for line in out]
    assert any(line.startswith("  -- nCyles") for line in out)
    assert out[-1] == " Update State variables"
