"""Every real input of the delamination buckling, strip and growth routines, the damage influence and the open
hole factor: a value that is not a finite number (or a size, length or width of no specimen) is refused by name
with zero outputs. Before, each case here came back as a plausible finite number with errstat 0."""
import numpy as np
import pytest

import _qwelta
from delamination_support import CFRP, delamination_case, recorded

d, sub, dic = _qwelta.delisio, _qwelta.sublaminate, _qwelta.dic

NAN, INF = np.nan, np.inf
LAYUP = np.array([0, 45, -45, 90, 90, -45, 45, 0.0])
PLIES = (np.tile(CFRP[:9].reshape(9, 1), (1, 4)), np.array([0, 45, -45, 90.0]), np.full(4, 0.125))
DELAMINATIONS = np.tile(np.array([[10.0], [10.0], [0.0]]), (1, 3))
DOF, WHOLE, ABDSUB, FORCES = delamination_case(CFRP, LAYUP, 0.125, 2, [-0.003])


def changed(values, index, bad):
    out = np.array(values, float, order="F")
    out[index] = bad
    return out


def buckle(dsize=(10.0, 10.0, 0.0), nglob=(-1.0, 0.0, 0.0), elastic=PLIES[0]):
    return sub.getsublambucklingstrain(np.array(dsize, float), np.array(nglob, float), elastic, *PLIES[1:], 1)


def search(strength=500.0, elastic=PLIES[0], delaminations=DELAMINATIONS):
    return sub.delaminatedbucklinganalysis(strength, elastic, *PLIES[1:], delaminations, np.ones(3, np.int32))


def transfer(abd=WHOLE, **kw):
    args = dict(nsub1in=-50.0, nsub2in=-200.0, width=100.0, leftwidth=40.0, rightwidth=40.0, damagewidth=20.0,
                w=100.0, e=0.0)
    args.update(kw)
    return d.forcetransfer(abd, ABDSUB, FORCES, *args.values())


def release(a=15.0, forces=FORCES, **kw):
    return d.energyreleaserate(DOF, WHOLE, ABDSUB, a, 10.0, 100.0, 150.0, 0.0, forces, **kw)


def comp_growth(props=CFRP, dof=DOF, **kw):
    args = dict(length=150.0, width=100.0, extensdmg=0.0, dmgwidth=20.0, dmglength=30.0)
    args.update(kw)
    return d.delacompgrowth(LAYUP, 0.125, dof, 2, props, args["length"], args["width"], args["extensdmg"],
                            args["dmgwidth"], args["dmglength"], 2)


def tension_growth(l_crack=2.0, **kw):
    return d.delatensiongrowth(LAYUP, 0.125, np.array([0.003, 0, 0, 0, 0, 0.0]), 1, CFRP, 150.0, 100.0, 0.0,
                               20.0, 30.0, l_crack, 4, **kw)


RATIOS = np.zeros((12, 3))
RATIOS[1] = 0.5, 0.7, 0.5
RANGES = np.array([[1, 1, 1, 0], [1, 2, 2, 0], [1, 3, 4, 0]], np.int32).T.copy(order="F")
HOLE_PLIES = (np.tile(CFRP[:9].reshape(9, 1), (1, 4)), np.array([0, 45, -45, 90.0]), np.full(4, 0.125))

# (call, the refusal's message); the named cases of the issue first.
CASES = [
    (lambda: buckle(dsize=(NAN, 10.0, 0.0)), "dsize(1) not a finite number in GetSubLamBucklingStrain"),  # eps 0
    (lambda: buckle(dsize=(10.0, 10.0, INF)), "dsize(3) not a finite number in GetSubLamBucklingStrain"),
    (lambda: buckle(nglob=(-1.0, -INF, 0.0)), "nglob(2) not a finite number in GetSubLamBucklingStrain"),
    (lambda: buckle(elastic=changed(PLIES[0], (6, 2), NAN)),
     "plyelastic(7,3) not a finite number in GetSubLamBucklingStrain"),
    # One elastic constant NaN gave a buckling strain of 5.24e-5 and full lists.
    (lambda: search(elastic=changed(PLIES[0], (3, 1), NAN)),
     "plyelastic(4,2) not a finite number in DelaminatedBucklingAnalysis"),
    (lambda: search(delaminations=changed(DELAMINATIONS, (1, 2), NAN)),
     "plydelamination(2,3) not a finite number in DelaminatedBucklingAnalysis"),
    (lambda: search(strength=INF), "comprstrength not a finite number in DelaminatedBucklingAnalysis"),  # ratio 0
    # An infinite strip width gave that strip no force.
    (lambda: d.momentumbalance(-100.0, -80.0, 10.0, INF, 40.0, 100.0, 0.0),
     "wr not a finite number in MomentumBalance"),
    (lambda: d.momentumbalance(-100.0, -80.0, 10.0, 40.0, 40.0, 100.0, NAN), "e not a finite number in MomentumBalance"),
    # Refused by the sublaminates' energy as values the caller never passed ("a_el", "forces(1)").
    (lambda: release(a=NAN), "a not a finite number in EnergyReleaseRate"),
    (lambda: release(forces=changed(FORCES, (1, 0), INF)), "forcecases(2,1) not a finite number in EnergyReleaseRate"),
    (lambda: release(db_in=NAN), "db_in not a finite number in EnergyReleaseRate"),
    (lambda: transfer(leftwidth=-INF), "leftwidth not a finite number in ForceTransfer"),
    (lambda: transfer(r_in=NAN), "r_in not a finite number in ForceTransfer"),
    (lambda: d.equivdisp(WHOLE, 15.0, 10.0, INF, DOF, 0.0, -100.0, -100.0, 40.0, 40.0),
     "width not a finite number in EquivDisp"),
    (lambda: d.energysublaminat(ABDSUB[0], DOF, 15.0, 10.0, FORCES[1], buckfactor_in=INF),
     "buckfactor_in not a finite number in EnergySublaminat"),
    (lambda: d.energysublaminat(ABDSUB[0], DOF, 15.0, NAN, FORCES[1]), "b_el not a finite number in EnergySublaminat"),
    (lambda: transfer(abd=changed(WHOLE, (0, 0), INF)), "abd(1,1) not a finite number in ForceTransfer"),
    (lambda: d.equivdisp(changed(WHOLE, (0, 0), -INF), 15.0, 10.0, 100.0, DOF, 0.0, -100.0, -100.0, 40.0, 40.0),
     "abd(1,1) not a finite number in EquivDisp"),  # a displacement of 0
    (lambda: d.energysublaminat(ABDSUB[0], DOF, 15.0, 10.0, changed(FORCES[1], 0, -INF)),
     "forces(1) not a finite number in EnergySublaminat"),
    (lambda: d.fibertension_lefm(100.0, 0.5, 0.3, changed(CFRP, 0, INF)),  # a release rate of 0
     "props(1) not a finite number in fiber_tension_lefm"),
    (lambda: d.growthrateparis(0.5, 1e-3, INF), "nf not a finite number in GrowthRateParis"),  # a rate of 0
    (lambda: comp_growth(props=changed(CFRP, 10, NAN)), "props(11) not a finite number in DelaCompGrowth"),
    (lambda: comp_growth(dof=changed(DOF, 0, -INF)), "indof(1) not a finite number in DelaCompGrowth"),
    (lambda: comp_growth(dmgwidth=-20.0), "dmgwidth negative in DelaCompGrowth"),
    (lambda: comp_growth(dmgwidth=120.0), "Interface 2 delamination leaves no clean strip in DelaCompGrowth"),
    (lambda: tension_growth(l_crack=NAN), "l_crack not a finite number in delaTension, called by delatensiongrowth"),
    (lambda: tension_growth(paris_ng=np.array([1.0, INF])), "paris_ng(2) not a finite number in delaTension, called by delatensiongrowth"),
    (lambda: dic.getdmginfluencefactor(np.full(4, 0.25), changed(RATIOS, (1, 1), NAN), RANGES),
     "bukrealdatalist(2,2) not a finite number in GetDmgInfluenceFactor"),
    (lambda: dic.getcentralopenholefactor(*HOLE_PLIES, 3.0, 5.0, INF),  # the hole taken away
     "width not a positive finite number in GetCentralOpenHoleFactor"),
    (lambda: dic.getcentralopenholefactor(*HOLE_PLIES, NAN, 5.0, 20.0), "kt not a finite number in GetCentralOpenHoleFactor"),
]


def outputs(result):
    return [np.asarray(x) for x in (result if isinstance(result, tuple) else (result,))]


@pytest.mark.parametrize("call, text", CASES, ids=[t for _, t in CASES])
def test_a_bad_input_is_refused_by_name_with_zero_outputs(call, text):
    result = call()
    assert recorded() == (-2, text)
    assert not any(np.any(x) for x in outputs(result))


def test_the_cases_are_good_calls_but_for_their_bad_value():
    """The same calls with finite values record nothing and give non-zero results."""
    for result in (buckle(), search(), transfer(), release(), comp_growth(), tension_growth(),
                   d.momentumbalance(-100.0, -80.0, 10.0, 40.0, 40.0, 100.0, 0.0),
                   d.equivdisp(WHOLE, 15.0, 10.0, 100.0, DOF, 0.0, -100.0, -100.0, 40.0, 40.0),
                   d.growthrateparis(0.5, 1e-3, 2.0), d.energysublaminat(ABDSUB[0], DOF, 15.0, 10.0, FORCES[1]),
                   dic.getdmginfluencefactor(np.full(4, 0.25), RATIOS, RANGES),
                   dic.getcentralopenholefactor(*HOLE_PLIES, 3.0, 5.0, 20.0)):
        assert recorded()[0] == 0
        assert any(np.any(x) for x in outputs(result))


@pytest.mark.parametrize("deltag, n, text", [
    (INF, -1.0, "deltag not a finite number"),   # gave 0 cycles to onset
    (2.0, -INF, "n not a finite number"),
    (2.0, 16.0, None),
])
def test_growth_onset_refuses_a_value_that_is_not_a_number_and_keeps_both_as_they_came(deltag, n, text):
    g, cycles = np.array(deltag), np.array(n)
    d.growthinitiationparis(g, cycles, 8.0, 2.0)
    if text is None:  # 8 * 16 ** (1 / 2)
        assert recorded()[0] == 0 and g == 32.0 and cycles == 16.0
    else:
        assert recorded() == (-2, text + " in GrowthInitiationParis")
        assert (g, cycles) == (deltag, n)
