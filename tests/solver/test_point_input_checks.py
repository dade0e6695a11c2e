"""Material points called with stress-component counts that do not describe their arrays.

Every material point and adapter indexes its vectors and state variables by ndi and nshr; counts outside
ndi 1..3, nshr 0..3 or not adding up to the vectors' length are recorded (level -2) and the outputs come back
zero, with nothing read or written past an array.
"""
import numpy as np
import pytest

import _qwelta as q
from error_support import message
from support.umat_arguments import umat_args

t, w = q.toplevel, q.wrapper

# (ndi, nshr) for six-component vectors: each breaks one rule
BAD_COUNTS = [(-17, 23), (-1, 7), (0, 6), (4, 2), (2, 3), (3, 4), (3, -1), (5, 1)]

PROPS = np.array([140e3, 10e3, 10e3, 0.3, 0.3, 0.4, 5e3, 5e3, 3.5e3])
STATEV = np.full(40, 7.0)
STRESS = np.arange(1.0, 7.0)


def implicit_args(ndi, nshr, props=PROPS):
    a = list(umat_args(STRESS.copy(), STATEV.copy(), np.full(6, 1e-3), np.full(6, 1e-4), props))
    a[18], a[19] = ndi, nshr
    return a


def porosity_args(ndi, nshr):
    return implicit_args(ndi, nshr)[:31] + [1]            # no jstep


def sensor_args(ndi, nshr):
    return implicit_args(ndi, nshr, props=np.array([2.5, 1.5]))[:31] + [1, 3, np.zeros(20), np.zeros(12)]


IMPLICIT = [
    ("umat_lamina", implicit_args), ("umat_krause", implicit_args), ("umat_fiber", implicit_args),
    ("umat_hyper", implicit_args), ("umat_hail", implicit_args), ("umat_resin", implicit_args),
    ("umat_prony", implicit_args), ("umat_shokrieh", implicit_args), ("umat_porosity", porosity_args),
    ("umat_sensor", sensor_args),
]


@pytest.mark.parametrize("ndi, nshr", BAD_COUNTS)
@pytest.mark.parametrize("routine, build", IMPLICIT, ids=[r for r, _ in IMPLICIT])
def test_implicit_points_refuse_counts_that_do_not_fit(record, routine, build, ndi, nshr):
    args = build(ndi, nshr)
    out = getattr(t, routine)(*args)
    if routine == "umat_resin":  # the stress changes in place
        stress, (statev, ddsdde) = args[0], out[:2]
    else:
        stress, statev, ddsdde = out[:3]
    assert record.errstat == -2 and message() == f"Unsupported stress components in {routine}."
    assert not stress.any() and not ddsdde.any()
    # nothing copied into the state (the sensor material clears its state first)
    assert np.array_equal(statev, STATEV) or (routine == "umat_sensor" and not statev.any())


def test_the_negative_count_of_the_report_no_longer_reaches_the_state(record):
    # ndi = -17 used to copy strains into the state and read before the stress buffer
    statev = np.zeros(40)
    args = implicit_args(-17, 23)
    args[1] = statev
    _, new_statev, _ = t.umat_hyper(*args, overwrite_statev=1)[:3]
    assert not new_statev.any() and record.errstat == -2


def usermat_args(ndirect, nshear, ncomp=6):
    """The USERMAT list after dfunc (the forwarders and usermat_fiber take the same)."""
    return [1, 1, 1, 1, 1, 1, 1, ndirect, nshear, 0.0, 0.1, 300.0, 0.0, STRESS[:ncomp].copy(), STATEV.copy(),
            np.zeros(1), np.zeros(1), np.zeros(1), np.full(ncomp, 1e-3), np.full(ncomp, 1e-4), np.zeros(ncomp),
            PROPS, np.zeros(3), 0.0, np.eye(3), np.eye(3), np.zeros(2), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0]


# The message: a routine the caller called that hands the point on is named first.
USERMAT = [(t.usermat_fiber, "Unsupported stress components in usermat_fiber."),
           (t.usermat_lamina, "usermat_lamina: Unsupported stress components in abq_umat_to_ansys_usermat."),
           (lambda *a: w.abq_umat_to_ansys_usermat(t.umat_lamina, *a),
            "Unsupported stress components in abq_umat_to_ansys_usermat.")]


@pytest.mark.parametrize("ndi, nshr", BAD_COUNTS)
@pytest.mark.parametrize("call, text", USERMAT, ids=["usermat_fiber", "usermat_lamina", "abq_umat_to_ansys_usermat"])
def test_usermat_points_refuse_counts_that_do_not_fit(record, call, text, ndi, nshr):
    args = usermat_args(ndi, nshr)
    keycut, dsdepl, epszz = call(*args)
    assert record.errstat == -2 and message() == text
    assert not args[13].any() and not dsdepl.any()  # the stress, changed in place, comes back zero


@pytest.mark.parametrize("ndi, nshr", BAD_COUNTS)
@pytest.mark.parametrize("routine", ["muesli_to_abq_umat", "ansys_usermat_to_abq_umat"])
def test_adapters_refuse_counts_that_do_not_fit_before_calling_the_material(record, routine, ndi, nshr):
    called = []
    args = implicit_args(ndi, nshr)
    del args[31:]                                # the adapters' lists end at kinc, after jstep
    args += [np.array([1, 0, 0, 0], np.int32), 1]
    if routine == "muesli_to_abq_umat":
        args.append(1)
    out = getattr(w, routine)(lambda *a: called.append(a), *args)
    ddsdde = out[2] if isinstance(out, tuple) else out
    assert not called and record.errstat == -2
    assert message() == f"Unsupported stress components in {routine}."
    assert not ddsdde.any()


def explicit_kwargs(routine, ndir, nshr, nblock=2, nstatev=5):
    n = ndir + nshr
    z = lambda *shape: np.zeros(shape)  # noqa: E731
    return dict(ndir=ndir, nshr=nshr, lanneal=0, steptime=0.0, totaltime=0.0, dt=0.1, cmname="", coordmp=z(nblock, 3),
                charlength=np.ones(nblock if routine == "vumat_lamina" else (nblock, 3)), props=PROPS, density=np.ones(nblock),
                straininc=np.asfortranarray(np.full((nblock, n), 1e-4)), relspininc=z(nblock, max(nshr, 0)), tempold=z(nblock),
                stretchold=z(nblock, n), defgradold=z(nblock, max(ndir + 2 * nshr, 0)), fieldold=z(nblock, 1),
                stressold=np.ones((nblock, n)), stateold=np.ones((nblock, nstatev)), enerinternold=np.ones(nblock),
                enerinelasold=np.ones(nblock), tempnew=z(nblock), stretchnew=z(nblock, n),
                defgradnew=z(nblock, max(ndir + 2 * nshr, 0)), fieldnew=z(nblock, 1))


@pytest.mark.parametrize("ndir, nshr", [(4, 2), (0, 3), (3, 4), (-1, 4)])
@pytest.mark.parametrize("routine", ["vumat_lamina", "vumat_bogenfeld", "vumat_cartesian"])
def test_explicit_points_refuse_counts_that_do_not_fit(record, routine, ndir, nshr):
    out = getattr(t, routine)(**explicit_kwargs(routine, ndir, nshr))
    assert record.errstat == -2 and message() == f"Unsupported stress components in {routine}."
    assert all(not a.any() for a in out)


def test_the_peridigm_forwarder_refuses_counts_that_do_not_fit(record):
    stressold = np.arange(14.0).reshape(2, 7)
    stressnew, statenew = t.upermat_lamina(stressold, np.ones((2, 1)), np.ones((2, 7)), PROPS, 0.0, 0.0, 0.1, 1, 4, 3)
    assert not stressnew.any() and not statenew.any()
    assert message() == "upermat_lamina: Unsupported stress components in abq_umat_to_peridigm_upermat."


@pytest.mark.parametrize("ndi, nshr", [(3, 3), (3, 1), (2, 1)])
def test_the_usual_element_layouts_still_compute(record, ndi, nshr):
    n = ndi + nshr
    a = list(umat_args(np.zeros(n), np.zeros(40), np.full(n, 1e-3), np.zeros(n), PROPS, ndi=ndi))
    stress, _, ddsdde = t.umat_lamina(*a)[:3]
    assert record.errstat == 0 and ddsdde.shape == (n, n)
    np.testing.assert_allclose(stress, ddsdde @ np.full(n, 1e-3), rtol=1e-12)
