"""Real inputs that are not finite: refused at the door, or carried into the result.

Each row of the table is a valid call; one real input (a scalar, or one entry of an array) is made NaN,
+inf or -inf. The routine records level -2, "<argument> not finite in <Routine>." (followed by ", called by <routine>"
where the routine called goes by another name) with the entry's place
(from 1, column-major) as first integer, and returns zeros (an in/out argument as it came).
"""
import math

import numpy as np
import pytest

import _qwelta as q

m = q.math

BAD = [math.nan, math.inf, -math.inf]


def root_function(f, df, x, args, nfun, na):
    return x * x - args[0]


def newton_function(f, df, x, args, nfun, na):
    return x * x - args[0], 2.0 * x


def cosine(xnew, fargs, nfun, na):
    return math.cos(fargs[0]) + 0.0 * fargs[1]


SPD = np.array([[4.0, 1.0, 0.5], [1.0, 3.0, 0.2], [0.5, 0.2, 2.0]])
CORR = np.array([[1.0, 0.9, 0.7], [0.9, 1.0, 0.4], [0.7, 0.4, 1.0]])
GOLDEN = dict(y=[0.0, 4.0, 1.0, 2.0, 0.0], xmove=[0.0, 4.0, 1.0, 2.0], ymove=[0.0, 4.0, 1.0, 2.0],
              defaultvalue=2.5, xdir=0, increment=4)

# (routine, valid call as keywords, argument spoilt, its entry (None for a scalar), routine's own name,
#  outputs that come back as they went in: output position -> argument)
CASES = [
    ("bdsafe", dict(dfunc=root_function, x1=0.0, x2=2.0, args=[2.0], xacc=1e-12, maxit=100, nfun=0), "x1", None,
     "bdsafe", {}),
    ("bdsafe", dict(dfunc=root_function, x1=0.0, x2=2.0, args=[2.0], xacc=1e-12, maxit=100, nfun=0), "x2", None,
     "bdsafe", {}),
    ("bdsafe", dict(dfunc=root_function, x1=0.0, x2=2.0, args=[1.0, 2.0], xacc=1e-12, maxit=100, nfun=0), "args",
     (1,), "bdsafe", {}),
    ("bdsafe", dict(dfunc=root_function, x1=0.0, x2=2.0, args=[2.0], xacc=1e-12, maxit=100, nfun=0), "xacc", None,
     "bdsafe", {}),
    ("nrsafe", dict(dfunc=newton_function, x1=0.0, x2=2.0, args=[2.0], xacc=1e-12, maxit=100, nfun=0), "x1", None,
     "nrsafe", {}),
    ("nrsafe", dict(dfunc=newton_function, x1=0.0, x2=2.0, args=[2.0], xacc=1e-12, maxit=100, nfun=0), "args",
     (0,), "nrsafe", {}),
    ("nrsafe", dict(dfunc=newton_function, x1=0.0, x2=2.0, args=[2.0], xacc=1e-12, maxit=100, nfun=0), "xacc", None,
     "nrsafe", {}),
    ("fpsafe", dict(dfunc=cosine, xs=1.0, args=[0.0, 5.0], xacc=1e-10, maxit=100, nfun=0), "xs", None, "fpsafe",
     {0: "xs"}),
    ("fpsafe", dict(dfunc=cosine, xs=1.0, args=[0.0, 5.0], xacc=1e-10, maxit=100, nfun=0), "args", (1,), "fpsafe",
     {0: "xs"}),
    ("fpsafe", dict(dfunc=cosine, xs=1.0, args=[0.0, 5.0], xacc=1e-10, maxit=100, nfun=0), "xacc", None, "fpsafe",
     {0: "xs"}),
    ("fishertransformation", dict(x=0.5, iflag=1), "x", None, "fishertransformation", {}),
    ("fishertransformation", dict(x=0.5), "x", None, "fishertransformation", {}),
    ("geteulerrotation", dict(r=np.eye(3)), "r", (1, 0), "GetEulerRotation", {}),
    ("geteulerrotation", dict(r=np.eye(3)), "r", (2, 2), "GetEulerRotation", {}),
    ("getmaximumfromgoldensearch", GOLDEN, "y", (2,), "GetMaximumFromGoldenSearch", {}),
    ("getmaximumfromgoldensearch", GOLDEN, "xmove", (3,), "GetMaximumFromGoldenSearch", {}),
    ("getmaximumfromgoldensearch", GOLDEN, "defaultvalue", None, "GetMaximumFromGoldenSearch", {}),
    ("getmaximumfromgoldensearch", dict(GOLDEN, xdir=1), "ymove", (0,), "GetMaximumFromGoldenSearch", {}),
    ("getnearestcorrelationmatrix", dict(a=CORR), "a", (1, 0), "GetNearestCorrelationMatrix", {}),
    ("getnearestcorrelationmatrix", dict(a=CORR, weights=[1.0, 1.0, 4.0]), "weights", (2,),
     "GetNearestCorrelationMatrix", {}),
    ("getnearestcorrelationmatrix", dict(a=CORR, tol=1e-10), "tol", None, "GetNearestCorrelationMatrix", {}),
    ("getnearestpdnorm", dict(x=np.array([[1.0, 2.0], [2.0, 1.0]])), "x", (1, 1), "GetNearestPDNorm", {}),
    ("getpercentile", dict(array=np.arange(1.0, 11.0), percentile=50.0, classsize=2), "array", (5,),
     "getpercentile", {}),
    ("getpercentile", dict(array=np.arange(1.0, 11.0), percentile=50.0, classsize=2), "percentile", None,
     "getpercentile", {}),
    ("gradient", dict(dy=np.array([[1.0, 4.0, -3.0], [2.0, 8.0, 6.0]]), dx=[0.5, 2.0, -3.0]), "dx", (1,),
     "Gradient", {}),
    ("hadamarddivision", dict(a=np.array([[1.0, 2.0], [3.0, 4.0]]), b=np.array([[1.0, 0.0], [2.0, 0.0]])), "b",
     (1, 0), "HadamardDivision", {}),
    ("ispositivedefinite", dict(x=SPD), "x", (2, 2), "IsPositiveDefinite", {}),
    ("ispositivedefinite", dict(x=SPD, tolerance=1e-8), "tolerance", None, "IsPositiveDefinite", {}),
    ("lpvectornorm", dict(x=[3.0, 4.0], p=2.0), "p", None, "LpVectorNorm", {}),
    ("lpmatrixnorm", dict(x=np.array([[1.0, 2.0], [3.0, 4.0]]), p=3.0), "p", None, "LpMatrixNorm", {}),
    ("schattennorm", dict(x=np.diag([3.0, 4.0]), p=1.0), "p", None, "SchattenNorm", {}),
    ("matrixeigenvectors", dict(a=SPD, eigvals=[-1.0, -1.0, -1.0]), "a", (0, 1), "MatrixEigenVectors",
     {1: "eigvals"}),
    ("matrixeigenvectors", dict(a=SPD, eigvals=[-1.0, -1.0, -1.0]), "eigvals", (1,), "MatrixEigenVectors",
     {1: "eigvals"}),
    ("matrixmodalassurancecriterion", dict(xs=SPD, ys=CORR), "xs", (2, 1), "MatrixModalAssuranceCriterion", {}),
    ("matrixmodalassurancecriterion", dict(xs=SPD, ys=CORR), "ys", (0, 0), "MatrixModalAssuranceCriterion", {}),
    ("matrixshrinkage", dict(a=SPD, b=np.eye(3), alpha=0.3), "alpha", None, "MatrixShrinkage", {}),
    ("monoticity", dict(x=[1.0, 2.0, 3.0]), "x", (1,), "Monoticity", {}),
    ("euclideanangle", dict(x=[1.0, 0.0], y=[0.0, 1.0]), "x", (1,), "EuclideanAngle", {}),
    ("euclideanangle", dict(x=[1.0, 0.0], y=[0.0, 1.0]), "y", (0,), "EuclideanAngle", {}),
    ("nearestinterpolation", dict(x=[0.0, 1.0, 2.0], y=[0.0, 10.0, 20.0], p=[0.4, 1.6]), "x", (2,),
     "nearestinterpolation", {}),
    ("nearestinterpolation", dict(x=[0.0, 1.0, 2.0], y=[0.0, 10.0, 20.0], p=[0.4, 1.6]), "x", (1,),
     "nearestinterpolation", {}),
    *[("conjucategradient", dict(a=SPD, b=[1.0, -2.0, 0.5], x0=[0.3, 0.0, -0.1]), name, entry,
       "ConjugateGradient, called by conjucategradient", {})
      for name, entry in [("a", (1, 1)), ("b", (2,)), ("x0", (0,))]],
]


def spoil(call, name, entry, bad):
    kw = {k: (np.array(v, dtype=float) if isinstance(v, (list, np.ndarray)) else v) for k, v in call.items()}
    if entry is None:
        kw[name] = bad
        return kw, 1
    kw[name][entry] = bad
    return kw, int(np.ravel_multi_index(entry, kw[name].shape, order="F")) + 1


def outputs(result):
    return list(result) if isinstance(result, tuple) else [result]


@pytest.mark.parametrize("bad", BAD)
@pytest.mark.parametrize("routine, call, name, entry, own, kept", CASES)
def test_input_not_finite_is_refused(routine, call, name, entry, own, kept, bad, clean_errors):
    kw, place = spoil(call, name, entry, bad)
    before = {k: np.copy(v) for k, v in kw.items() if isinstance(v, np.ndarray)}
    result = outputs(getattr(m, routine)(**kw))
    assert clean_errors.errstat == -2
    assert clean_errors.errstring[()].rstrip().decode() == f"{name} not finite in {own}."
    assert clean_errors.errintv[0] == place
    for k, out in enumerate(result):
        if k in kept:
            np.testing.assert_array_equal(out, kw[kept[k]])
        else:
            assert np.all(np.asarray(out) == 0), (k, out)
    for k, v in before.items():  # the inputs stay as they came
        np.testing.assert_array_equal(kw[k], v)


@pytest.mark.parametrize("bad", BAD)
def test_nearest_value_at_a_point_not_finite_is_nan(bad, clean_errors):
    # no table point is nearer than another to it; the other points keep their nearest values
    result = m.nearestinterpolation([0.0, 1.0, 2.0], [0.0, 10.0, 20.0], [0.4, bad, 1.6, 7.0])
    assert np.isnan(result[1])
    np.testing.assert_array_equal(result[[0, 2, 3]], [0.0, 20.0, 20.0])
    assert clean_errors.errstat == 0


@pytest.mark.parametrize("bad", BAD)
def test_divisor_not_finite_against_a_zero_dividend_is_skipped(bad, clean_errors):
    # a zero entry is left out whatever its partner; only a divisor that divides is refused
    c = m.hadamarddivision(np.array([[0.0, 2.0], [3.0, 4.0]]), np.array([[bad, 4.0], [2.0, 0.0]]))
    np.testing.assert_array_equal(c, [[0.0, 0.5], [1.5, 0.0]])
    assert clean_errors.errstat == 0



@pytest.mark.parametrize("bad", BAD)
@pytest.mark.parametrize("entry", [(0, 0), (0, 2), (2, 1)])
def test_inverse_of_a_matrix_not_finite_is_nan(entry, bad, clean_errors):
    # LAPACK takes an infinite diagonal entry to a finite limit; no inverse exists, and nothing is recorded
    # so that the callers' own tests of the result speak
    a = SPD.copy()
    a[entry] = bad
    assert np.isnan(m.matrixinverse(a)).all()
    assert clean_errors.errstat == 0
