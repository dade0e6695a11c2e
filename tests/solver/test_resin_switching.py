"""Resin law 4 picks its elastic constants by the sign of the volumetric strain.

With Et/(1 + nut) != Ec/(1 + nuc) the shear modulus of the normal rows
differs on the two sides, so the stress jumps where the trace of the strain
changes sign and a closed elastic strain loop across that plane does work.
Both are the law's own switching; the values here are the two isotropic laws
written out.
"""
import numpy as np
import pytest

import _qwelta as q
from support.umat_arguments import umat_args

ET, EC, NUT, NUC = 3000.0, 3300.0, 0.35, 0.40
G = ET / (2 * (1 + NUT))                     # the shear rows' modulus (entry 3)
A0 = 2500.0                                  # yield stress 50: every state below stays elastic
SET = [ET, EC, G, NUT, NUC, 0.0, 80.0, 120.0, 1.0, 1.0, -0.1]


@pytest.fixture(autouse=True)
def law4(record):
    md = q.materialdata
    md.temperatures = [293.15, 353.15]
    flow = np.array([[0.0, A0, 0.0], [1.0, A0, 0.0]])
    md.flowprops = np.array([flow, flow])
    md.nflowdata = 2
    md.modelid = 4
    md.regularization = np.array([0.2, 0.0])
    q.shokriehdata.cycleprops = np.zeros((10, 1), order="F")
    yield
    md.temperatures = md.flowprops = md.regularization = None
    md.nflowdata = md.modelid = 0
    q.shokriehdata.cycleprops = None


def closed_form(strain):
    """The isotropic law of the side the volumetric strain picks (engineering shear)."""
    e, nu = (ET, NUT) if strain[:3].sum() >= 0 else (EC, NUC)
    lam, mu = e * nu / ((1 + nu) * (1 - 2 * nu)), e / (2 * (1 + nu))
    c = np.zeros((6, 6))
    c[:3, :3] = lam
    c[range(3), range(3)] += 2 * mu
    c[range(3, 6), range(3, 6)] = G
    return c @ strain


def drive(path):
    """Stresses along a strain path, state and stress handed back each increment."""
    props = np.array([*SET, 293.15, *SET, 353.15, 0.5])
    stress, statev, out = np.zeros(6), np.zeros(22), []
    for k in range(1, len(path)):
        args = umat_args(stress, statev, path[k - 1], path[k] - path[k - 1], props, kinc=k, name="RESIN")
        statev = q.toplevel.umat_resin(*args)[0]
        stress = args[0]
        assert q.errorhandling.errstat == 0
        out.append(stress.copy())
    return np.array(out)


def test_stress_jumps_where_the_volumetric_strain_changes_sign():
    below, above = (np.array([0.01 + d, -0.01, 0, 0.004, 0, 0]) for d in (-1e-7, 1e-7))
    got = [drive(np.array([np.zeros(6), s]))[-1] for s in (below, above)]
    for s, g in zip((below, above), got):
        np.testing.assert_allclose(g, closed_form(s), rtol=1e-9, atol=1e-9)
    # sigma11 - sigma22 = 2 mu (eps11 - eps22): compression side, then tension side
    assert got[0][0] - got[0][1] == pytest.approx(0.04 * EC / (2 * (1 + NUC)), rel=1e-5)
    assert got[1][0] - got[1][1] == pytest.approx(0.04 * ET / (2 * (1 + NUT)), rel=1e-5)
    assert got[0][0] == pytest.approx(23.5707, abs=1e-4) and got[1][0] == pytest.approx(22.2227, abs=1e-4)


def test_a_closed_elastic_loop_across_the_plane_does_work():
    # a quadrilateral in (eps11, eps22) across the plane tr = 0, walked once round
    corners = np.array([[0.004, -0.006], [0.006, -0.004], [0.004, 0.002], [-0.002, -0.004], [0.004, -0.006]])[::-1]
    n = 400
    pts = np.concatenate([np.linspace(a, b, n, endpoint=False) for a, b in zip(corners[:-1], corners[1:])]
                         + [corners[-1:]])
    path = np.zeros((len(pts), 6))
    path[:, :2] = pts
    path = np.concatenate([np.zeros((1, 6)), path])
    stress = drive(path)
    np.testing.assert_allclose(stress, [closed_form(s) for s in path[1:]], rtol=1e-9, atol=1e-9)
    d = np.diff(path[1:], axis=0)
    work = np.sum(0.5 * (stress[1:] + stress[:-1]) * d)              # trapezoid rule, per unit volume
    fine = np.linspace(0, 1, 200001)
    exact = 0.0
    for a, b in zip(corners[:-1], corners[1:]):
        seg = np.zeros((len(fine), 6))
        seg[:, :2] = a + np.outer(fine, b - a)
        sig = np.array([closed_form(s) for s in seg[::100]])
        exact += np.trapz(sig[:, :2] @ (b - a), fine[::100])
    assert work == pytest.approx(exact, rel=1e-3)
    assert exact == pytest.approx(-3.24e-3, rel=0.01)        # MPa: the loop gives back more than it took
