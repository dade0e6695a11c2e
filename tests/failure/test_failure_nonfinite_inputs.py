"""A real input that is not finite is refused where a comparison, a clamp, a minimum or a branch would have
passed over it: error -2 "<argument> not finite in <Routine>." with the value's place as first integer, the
results zero and the carried state as it came. Before, each case below came back as a plausible finite answer
with errstat 0 (the Puck search in golden mode with a NaN step, the sudden degradation with a NaN index
applying no degradation, a NaN half-axis answering "outside", an infinite time giving a cycle jump of 1)."""
import math

import numpy as np
import pytest

import _qwelta as q
import support.shokrieh as sp
from criteria_cases import BY_NAME
from error_support import message

BAD = [math.nan, math.inf, -math.inf]
EYE = np.eye(3, order="F")
PE = np.array([140e3, 10e3, 10e3, 5e3, 5e3, 3.5e3, 0.3, 0.3, 0.45])
PS = np.array([2000.0, -1200.0, 50.0, -200.0, 50.0, -200.0, 70.0, 70.0, 40.0])


def criterion(name, **extra):
    return {**BY_NAME[name][3], **extra}


def damage_site():
    """One site with a general zone on the bottom ply of a three-ply section."""
    q.datahandling.deallocall()
    q.sectiondata.nplies, q.sectiondata.nsec, q.damagedata.ndmg = 3, 1, 1
    q.sectiondata.plyorientation = np.zeros((3, 1), order="F")
    q.datahandling.allocatedamagedata(3, 1, 1)
    plane = np.full((6, 1), -1.7976931348623157e308, order="F")
    plane[:4] = 0.0
    q.damagedata.dmgplane = plane
    q.damagedata.delamdds = None
    q.damagedata.generaldds[:2, 0, 0] = [2.0, 1.0]


def critical_ratio():
    q.materialdata.r_crit = np.array([0.1])


def release_critical_ratio():
    q.materialdata.r_crit = None


def cycle_table():
    q.shokriehdata.cycles = np.asfortranarray([[3.0, 12.0, 40.0, 90.0]]).T


def release_cycle_table():
    q.shokriehdata.cycles = None


def release_damage_site():
    q.datahandling.deallocall()
    q.damagedata.ndmg = q.sectiondata.nplies = q.sectiondata.nsec = 0


# (namespace, routine, routine as its messages name it, keyword arguments of a valid call, the in/out arguments
#  (left as they came), the names of the returned values, the arguments swept (name, entries or None),
#  set-up, tear-down). A returned name that is an argument is its value as it came; any other is zero.
ROUTINES = [
    ("cccollection", "ccbesant", "CCBesant", criterion("ccbesant"), (), ("rcc",), [("besantexponent", None)]),
    ("delcollection", "delchai", "DelChai", criterion("delchai"), (), ("rdel",),
     [("df1", None), ("df2", None), ("df3", None)]),
    ("fracture", "getcrackstatus", "GetCrackStatus",
     dict(svoigt=np.array([0.0, -1.0, 0.0, 0.0, 0.0, 0.0]), nrot=np.array([1.0, 0.0, 0.0]), phi=0.3, baseid=2), (),
     ("crckstatus",), [("svoigt", [1, 5]), ("nrot", [0]), ("phi", None)]),
    *[("mccollection", name, BY_NAME[name][2], criterion(name, gsflag=1, outtheta=-1.0, **given), (),
       ("rmc", "outtheta") + extra, sweep)
      for name, given, extra, sweep in [
          ("mcrcklarc05", {}, (), [("a0", None), ("sainc", None)]),
          ("mcrcklarc04", dict(gc=np.array([0.28, 0.79])), (),
           [("e11", None), ("e22", None), ("g12", None), ("nu12", None), ("gc", [0, 1]), ("a0", None),
            ("sainc", None)]),
          ("mcrckvdi2014", dict(gp=np.array([0.3, 0.3, 0.25, 0.25]), wp=np.array([0.5, 0.5])), (),
           [("gp", [1, 3]), ("wp", [0]), ("sainc", None)]),
          ("mcrckspc3d", dict(gp=np.array([0.3, -0.3])), (), [("gp", [1]), ("sainc", None)]),
          ("mcrckcamanho", {}, (), [("a0", None), ("sainc", None)]),
          ("mcrckwiegand", {}, (), [("a0", None), ("sainc", None)]),
          ("mcrckpuck", dict(gp=np.array([0.3, 0.2, 0.15, 0.15])), ("tcflag",), [("gp", [0, 3]), ("sainc", None)])]],
    *[("fbcollection", name, BY_NAME[name][2], criterion(name, gsflag=1), (), ("rfb",),
       [("g12", None), ("a0", None), ("sainc", None)]) for name in ("fblarc05", "fblarc05_is")],
    ("fbcollection", "fblarc04", "FBLaRC04", criterion("fblarc04", gc=np.array([0.28, 0.79])), (), ("rfb",),
     [("e11", None), ("e22", None), ("g12", None), ("nu12", None), ("gc", [0, 1]), ("a0", None)]),
    ("fbcollection", "fbbahei", "FBBahei", criterion("fbbahei", failmode=0), (), ("rfb", "failmode"),
     [("mu", None)]),
    ("mccollection", "mcrckbahei", "MCrckBahei", criterion("mcrckbahei", interphase=np.array([40.0, 0.3]), failmode=0),
     (), ("rmc", "failmode"), [("interphase", [0, 1])]),
    ("mccollection", "mcrckcuntze2012", "MCrckCuntze2012",
     criterion("mcrckcuntze2012", gp=np.array([0.16, 1.16]), mint=2.4), (), ("rmc",), [("gp", [0, 1]), ("mint", None)]),
    ("mccollection", "mcrckcuntze2004", "MCrckCuntze2004",
     criterion("mcrckcuntze2004", gp=np.array([0.2, 1.2, 1.1]), mint=2.5), (), ("rmc",),
     [("gp", [0, 2]), ("mint", None)]),
    ("gpcollection", "gppolycamanho", "GPPolyCamanho", criterion("gppolycamanho", xint=1.0), (), ("rgp",),
     [("xint", None)]),
    ("degradation", "kolvardegradation", "KolvarDegradation",
     dict(dds=np.array([0.0] * 7 + [1.0, 0.0, 0.0]), rdisc=0.5, degrid=5, plyistape=1,
          fa=np.array([0.3, 0.3, 0.5, 0.5])), (), ("d",), [("dds", [0, 7, 9]), ("rdisc", None), ("fa", [0, 3])]),
    ("damage", "pointindamage", "PointInDamage",
     dict(point=np.array([1.0, 0.5, 0.0]), dmgcos=EYE, dmgorigin=np.zeros(3), dmgangle=10.0, plyangle=20.0, a=2.0,
          b=1.0, modeid=1, dmgid=1, layid=1, skip=0), (), ("pointindamage",),
     [("point", [0, 2]), ("dmgcos", [0, 4, 8]), ("dmgorigin", [1]), ("dmgangle", None), ("plyangle", None),
      ("a", None), ("b", None)]),
    ("damage", "getextentofprojecteddamage", "getextentofprojecteddamage",
     dict(halfaxis=np.array([0.5, 0.5]), gpcoords=np.array([3.0, -1.0, 0.5]), refcoords=np.array([0.5, 0.2, 0.0]),
          refcos=EYE, theta=30.0, mdmg=1.0), ("halfaxis",), ("halfaxis",),
     [("halfaxis", [0, 1]), ("gpcoords", [0, 2]), ("refcoords", [1]), ("refcos", [0, 4]), ("theta", None),
      ("mdmg", None)]),
    ("damage", "getdamagefromdds", "GetDamageFromDDS",
     dict(sdv=np.array([0.0] * 11 + [0.8]), gpcoords=np.array([1.5, 0.0, 0.3]), refcos=EYE, ilay=1, isec=1),
     ("sdv",), (), [("gpcoords", [0, 1, 2]), ("refcos", [0, 4, 8]), ("sdv", [0, 5, 11])], damage_site,
     release_damage_site),
    *[("degradation", name, routine,
       dict(degpeprops=PE.copy(), degpsprops=PS.copy(), peprops=PE, psprops=PS, de=np.ones(6), df=np.ones(9),
            g_f=1.2, g_m=0.5, ttol=np.array([1.0, 1.0]), degrfac=0.1, nm=np.full(6, -1.0), **extra),
       ("degpeprops", "degpsprops", "de", "df", "g_f", "g_m") + tuple(extra_inout),
       ("degpeprops", "degpsprops", "de", "df", "g_f", "g_m"),
       [("degpeprops", [8]), ("degpsprops", [0]), ("peprops", [0, 4]), ("psprops", [8]), ("de", [5]),
        ("df", [0]), ("g_f", None), ("g_m", None), ("ttol", [0, 1]), ("degrfac", None), ("nm", [0, 5]),
        *sweep])
      for name, routine, extra, extra_inout, sweep in [
          ("suddendegradation", "SuddenDegradation", {}, (), []),
          ("suddendegradation_viscouse", "SuddenDegradation_viscouse",
           dict(degr_old=np.array(0.0), eta=0.01, dt=0.1), ("degr_old",),
           [("degr_old", None), ("eta", None), ("dt", None)])]],
    *[("degradation", name, routine, dict(peprops=np.array([3e3, 0.35, 0.0]), d=1.0, life=0.0, degr=0.2, **extra),
       (), ("degpeprops",) + returns, [("peprops", [0, 1]), ("d", None), ("life", None), ("degr", None), *sweep])
      for name, routine, extra, returns, sweep in [
          ("isotropicdegradation", "IsotropicDegradation", {}, (), []),
          ("isotropicdegradation_viscouse", "IsotropicDegradation_viscouse", dict(eta=0.01, dt=0.1),
           ("degr_old",), [("eta", None), ("dt", None)])]],
    ("degradation", "getaccumulateddamage", "getaccumulateddamage",
     dict(degr=np.asfortranarray([[0.2, 0.5], [0.0, 0.9], [0.4, 1.0]]), nodmg=0.0), (), ("getaccumulateddamage",),
     [("degr", [0, 3, 5]), ("nodmg", None)]),
    ("degradation", "degradationfrommodes", "DegradationFromModes",
     dict(accumulation=0, d_modes=np.array([0.5, 0.0, 0.2, 0.0, 0.1, 0.0, 0.0, 0.3, 0.0]),
          effort=np.array([1.0, -1.0, 1.0])), (), ("w_stat", "c_deg"), [("d_modes", [0, 4, 8]), ("effort", [1])]),
    ("degradation", "bogenfelddegradation", "BogenfeldDegradation",
     dict(sdv=np.full(4, -1.0), svoigt=np.array([10.0, 30.0, 5.0, 8.0, 2.0, 12.0]),
          evoigt=np.array([0.001, 0.003, 0.0005, 0.0016, 0.0004, 0.0024]), charelemlength=np.array([1.0, 0.5, 0.7]),
          props=np.array([0.0, 0.3, 1.1, 0.8, 0.6]), mode=3), ("sdv",), ("d", "sdv"),
     [("sdv", [0, 3]), ("svoigt", [1, 5]), ("evoigt", [3, 5]), ("charelemlength", [1, 2]), ("props", [0, 2, 4])]),
    ("degradation", "falzondegradationparameters", "FalzonDegradationParameters",
     dict(stressela=np.array([10.0, 30.0, 5.0, 12.0, 2.0, 8.0]),
          strain=np.array([0.001, 0.003, 0.0005, 0.0024, 0.0004, 0.0016]), phirad=0.1, dsix=np.full(6, 7.0),
          epsi=np.array(0.002), epsu=np.array(0.01), sigi=np.array(25.0), gmix=np.array(0.5),
          w_matrixmode=np.array(0.3), gc=np.array([0.3, 1.1, 0.8, 0.6]), charelemlength=np.array([1.0, 0.5, 0.7])),
     ("epsi", "epsu", "sigi", "gmix", "w_matrixmode"), (),
     [("stressela", [1]), ("strain", [1, 5]), ("phirad", None), ("epsi", None), ("epsu", None), ("sigi", None),
      ("gmix", None), ("w_matrixmode", None), ("gc", [0, 3]), ("charelemlength", [1])]),
    ("degradation", "gradualdegradation", "GradualDegradation",
     dict(speak_t=np.array(0.5), sbottom_t=np.array(0.1), speak_c=np.array(0.5), sbottom_c=np.array(0.1),
          xctratio=1.0, a=1.0, b=-0.1, u=0.0, v=0.0, nm=np.array(0.01), n=1000.0, cjimp=1000.0, alpha_t=2.0,
          alpha_c=1.5, beta_t=3.0, beta_c=0.5, gamma=1.5, **{"lambda": 0.7}, de=np.array(1.0), df_t=np.array(1.0),
          df_c=np.array(1.0), degr_fac=0.1, dmgflag=2, isshear=0, noel=0, cjump_nf=np.array(-5.0), lim=0.05),
     ("speak_t", "sbottom_t", "speak_c", "sbottom_c", "nm", "de", "df_t", "df_c", "cjump_nf"), (),
     [("speak_t", None), ("sbottom_t", None), ("speak_c", None), ("sbottom_c", None), ("xctratio", None), ("a", None),
      ("b", None), ("nm", None), ("n", None), ("cjimp", None), ("gamma", None), ("de", None), ("df_c", None),
      ("degr_fac", None), ("lim", None)]),
    ("fatigue", "allowablecyclejump", "AllowableCycleJump",
     dict(speak=0.6, sbottom=np.array(0.1), ft=1.0, fc=1.2, f0=1.0, e0=1.0, eps_f=1.0, a=1.0, b=-0.1, u=1.0, v=1.0,
          nm=0.0, alpha=1.5, beta=2.0, gamma=1.2, **{"lambda": 3.0}, x_n=0.95, e_n=0.97, de=0.5, df=0.8,
          degr_fac=0.1, njimp_dtol=0.9), ("sbottom",), ("cjimp",),
     [("speak", None), ("sbottom", None), ("f0", None), ("e0", None), ("eps_f", None), ("nm", None), ("x_n", None),
      ("df", None), ("degr_fac", None), ("njimp_dtol", None)]),
    ("fatigue", "cyclecount", "CycleCount",
     dict(n=5.0, maxcycle=1e6, time=3.0, time_calc=11.0, time_period=1.0, njimp_min=10.0, njimp_max=0.0,
          njimp_zul=1e3, ncycles=4, nmaxcycles=0, istep=1, nstep=1, jumpalgo=2, stepflag=1), (), ("njimp", "n"),
     [("maxcycle", None), ("time", None), ("time_calc", None), ("time_period", None)]),
    *[("fatigue", "cyclecount", "CycleCount",
       dict(n=5.0, maxcycle=1e6, time=1.0, time_calc=11.0, time_period=1.0, njimp_min=10.0, njimp_max=0.0,
            njimp_zul=1e3, ncycles=4, nmaxcycles=0, istep=1, nstep=1, jumpalgo=jumpalgo, stepflag=1), (),
       ("njimp", "n"), sweep, cycle_table, release_cycle_table)
      for jumpalgo, sweep in [(3, [("time", None), ("time_period", None)]), (4, [("maxcycle", None)])]],
    ("fatigue", "getequivalentfatiguestress", "GetEquivalentFatigueStress",
     dict(stress=np.array([40.0, 10.0, 0.0, 5.0, 0.0, 0.0]), xt=80.0, xc=-120.0, np=0.4, eq_stress=np.array(7.0)),
     (), (), [("stress", [0, 3]), ("xt", None), ("xc", None), ("np", None)]),
    ("fatigue", "getfatiguelife", "GetFatigueLife",
     dict(eq_min=0.1, eq_max=0.5, a_woehler=1.0, exp_woehler=-0.1, alpha=0.3, dn=1000.0, nf=np.array(7.0),
          life=np.array(0.2), noel=0), ("life",), (),
     [("eq_min", None), ("eq_max", None), ("a_woehler", None), ("exp_woehler", None), ("dn", None), ("life", None)],
     critical_ratio, release_critical_ratio),
    ("fatigue", "getshokrieh", "GetShokrieh",
     dict(stress=np.zeros(6), statev=sp.fresh_state(), stran=np.array([0.002, 0.001, 0.0, 0.001, 0.0, 0.0]),
          dstran=np.zeros(6), props=sp.ply_props(), time=np.array([0.5, 0.5]), dtime=0.1, temp=300.0, dtemp=0.0,
          noel=1, kstep=[1, 0, 0, 0], kinc=2, iszflag=1, idcflag=0, statev_backup=np.zeros(77)),
     ("statev", "statev_backup"), ("stress", "ddsdde", "statev", "statev_backup"),
     [("stress", [2]), ("statev", [0, 38, 76]), ("stran", [0, 5]), ("dstran", [3]), ("time", [0, 1]), ("dtime", None), ("temp", None),
      ("dtemp", None)], sp.step_table),
    ("fatigue", "getshokriehproperties", "GetShokriehProperties",
     dict(props=sp.ply_props(), temp=300.0), (),
     ("eprops", "xfprops", "epsfprops", "alpha_t", "alpha_c", "beta_t", "beta_c", "lambda", "gamma", "a", "b", "u",
      "v", "eta", "degr_fac"), [("temp", None)]),
    ("fatigue", "getshokriehproperties", "GetShokriehProperties",
     dict(props=np.concatenate([sp.ply_props(), [1e-4, 2e-3, 0.9, 0.0, 373.15, 0.3, 2.0, 0.8, 3.0]]), temp=330.0),
     (), ("eprops", "xfprops", "epsfprops", "alpha_t", "alpha_c", "beta_t", "beta_c", "lambda", "gamma", "a", "b",
          "u", "v", "eta", "degr_fac"), [("props", [73, 147, 150, 153, 156, 158])]),
]

CASES = [pytest.param(row, arg, entry, id=f"{row[1]}-{arg}" + ("" if entry is None else f"[{entry}]"))
         for row in ROUTINES for arg, entries in row[6] for entry in (entries or [None])]


def call(row, arg=None, entry=None, value=None):
    """The routine's call with one input changed; (its returned values by name, the in/out arguments after it,
    the in/out arguments before it)."""
    namespace, name, _, base, inout, returns, _, *setup = row
    kwargs = {k: (np.array(v, dtype=float, order="F") if k in inout or isinstance(v, np.ndarray) and v.dtype == float
                  else v) for k, v in base.items()}
    if arg is not None:
        if entry is None:
            kwargs[arg] = np.array(value) if arg in inout else value
        else:
            kwargs[arg] = np.array(kwargs[arg], dtype=float, order="F")
            kwargs[arg].reshape(-1, order="F")[entry] = value   # the entry in the routine's column order
    before = {k: kwargs[k].copy() for k in inout}
    if setup:
        setup[0]()
    try:
        out = getattr(getattr(q, namespace), name)(**kwargs)
    finally:
        if len(setup) > 1:
            setup[1]()
    out = out if isinstance(out, tuple) else (out,) if out is not None else ()
    return dict(zip(returns, out)), {k: kwargs[k] for k in inout}, before


def same(a, b):
    return np.array_equal(np.asarray(a, dtype=float), np.asarray(b, dtype=float), equal_nan=True)


@pytest.mark.parametrize("row", [pytest.param(row, id=row[1]) for row in ROUTINES])
def test_the_finite_base_call_is_valid(record, row):
    returned, _, _ = call(row)
    assert record.errstat == 0
    assert all(np.all(np.isfinite(np.asarray(v, dtype=float))) for v in returned.values())


@pytest.mark.parametrize("bad", BAD, ids=["nan", "inf", "-inf"])
@pytest.mark.parametrize("row, arg, entry", CASES)
def test_a_value_that_is_not_finite_is_refused(record, row, arg, entry, bad):
    routine, base, inout = row[2], row[3], row[4]
    returned, after, before = call(row, arg, entry, bad)
    assert record.errstat == -2
    assert message() == f"{arg} not finite in {routine}."
    assert int(np.asarray(record.errintv)[0]) == (1 if entry is None else entry + 1)
    for k in inout:                                   # the carried state as it came
        assert same(after[k], before[k]), k
    for k, v in returned.items():
        if k in base:                                 # a returned in/out value as it came
            assert same(v, before[k] if k in before else (bad if k == arg and entry is None else base[k])), k
        else:
            assert not np.any(np.asarray(v)), k       # a result zero
