"""Python callables and native capsules as procedure arguments."""
import math

import numpy as np
import pytest

import _qwelta as q

m = q.math
err = q.__qwelta_error


def test_callable_receives_only_the_arguments_it_declares():
    calls = []
    m.bdsafe(lambda fa, d0, a: calls.append((type(fa), type(d0), type(a))) or a - 1, 0.0, 2.0, [], 1e-12, 50, 0)
    assert calls and all(c == (float, float, float) for c in calls)


def test_extra_arguments_follow_the_call_back_arguments():
    got = []

    def f(xnew, fargs, nfun, na, k):
        got.append((nfun, na, k))
        return 1.0

    m.fpsafe(f, 1.0, [0.0], 1e-10, 5, 3, dfunc_extra_args=(5,))
    assert got[0] == (3, 1, 5)

    only = []
    m.fpsafe(lambda x: only.append(x) or 1.0, 1.0, [0.0], 1e-10, 5, 3, dfunc_extra_args=(1, 2))
    assert only[0] == 1


def test_bound_methods_and_callable_instances():
    class Solver:
        def __init__(self):
            self.count = 0

        def method(self, fa, d0, a):
            self.count += 1
            return a - 1.0

    class Instance:
        def __init__(self):
            self.args = None

        def __call__(self, *args):
            self.args = args
            return args[2] - 1.0

    s = Solver()
    assert abs(m.bdsafe(s.method, 0.0, 2.0, [], 1e-12, 50, 0)[0] - 1.0) < 1e-12 and s.count > 0
    inst = Instance()
    m.bdsafe(inst, 0.0, 2.0, [], 1e-12, 50, 0, dfunc_extra_args=("x",))
    assert len(inst.args) == 7 and inst.args[-1] == "x"  # all six and the extra one


def test_routine_object_as_callable():
    # a routine object has no __code__: it is offered every argument
    with pytest.raises(TypeError):
        m.bdsafe(q.utility.real_swap, 0.0, 2.0, [], 1e-12, 50, 0)


@pytest.mark.parametrize(
    "fn, line",
    [
        (None, "but got NoneType."),
        (lambda a, b, c, d, e, f, g: 0, "(siz,tot,opt=6, 7, 0)."),
    ],
)
def test_callables_that_cannot_serve(fn, line, capfd):
    with pytest.raises(err) as e:
        m.bdsafe(fn, 0.0, 2.0, [], 1e-12, 50, 0)
    assert str(e.value) == "failed in processing argument list for call-back dfunc."
    assert line in capfd.readouterr().err


def test_extra_arguments_must_be_a_tuple():
    with pytest.raises(TypeError):
        m.bdsafe(lambda f, d, x: x, 0.0, 2.0, [], 1e-12, 50, 0, dfunc_extra_args=[1])


def test_failing_callable_unwinds_the_routine(capfd):
    def boom(f, d, x):
        raise ZeroDivisionError("inner failure")

    with pytest.raises(ZeroDivisionError, match="inner failure"):
        m.bdsafe(boom, 0.0, 2.0, [], 1e-12, 50, 0)
    errlines = capfd.readouterr().err
    assert "capi_return is NULL\n" in errlines
    assert "Call-back cb_dfunc_in_bdsafe__user__routines failed.\n" in errlines


def test_bad_return_value_is_reported(capfd):
    with pytest.raises(ValueError) as e:
        m.bdsafe(lambda f, d, x: "not a number", 0.0, 2.0, [], 1e-12, 50, 0)
    assert str(e.value) == (
        "double_from_pyobj failed in converting argument fa of call-back function "
        "cb_dfunc_in_bdsafe__user__routines to C double\n"
    )
    assert "Call-back cb_dfunc_in_bdsafe__user__routines failed." in capfd.readouterr().err


@pytest.mark.parametrize(
    "routine, args, returned, missing",
    [
        (m.bdsafe, (0.0, 2.0, [], 1e-12, 50, 0), None, "fa"),
        (m.bdsafe, (0.0, 2.0, [], 1e-12, 50, 0), (), "fa"),
        (m.nrsafe, (0.0, 2.0, [], 1e-12, 50, 0), None, "fl"),
        (m.nrsafe, (0.0, 2.0, [], 1e-12, 50, 0), 0.5, "df"),       # the value without its derivative
        (m.nrsafe, (0.0, 2.0, [], 1e-12, 50, 0), (0.5,), "df"),
        (m.fpsafe, (1.0, [0.0], 1e-10, 5, 0), None, "xnew"),
        (m.fpsafe, (1.0, [0.0], 1e-10, 5, 0), (), "xnew"),
    ],
)
def test_value_the_finder_reads_must_be_returned(routine, args, returned, missing, capfd):
    calls = []
    name = routine.__name__.split()[-1]
    with pytest.raises(err) as e:
        routine(lambda *a: calls.append(a) or returned, *args)
    assert str(e.value) == (
        f"double_from_pyobj failed in converting argument {missing} of call-back function "
        f"cb_dfunc_in_{name}__user__routines to C double\n"
    )
    assert len(calls) == 1  # the finder stops at the first evaluation
    assert f"Call-back cb_dfunc_in_{name}__user__routines failed.\n" in capfd.readouterr().err


def test_nested_calls_keep_their_own_callables():
    inner_roots = []

    def outer(f, d, x):
        r, _ = m.bdsafe(lambda f2, d2, y: y - x / 2.0, 0.0, 10.0, [], 1e-13, 100, 0)
        inner_roots.append(r)
        return x - 3.0

    root, istat = m.bdsafe(outer, 0.0, 10.0, [], 1e-12, 100, 0)
    assert abs(root - 3.0) < 1e-12 and istat == 0
    assert all(abs(r - x / 2.0) < 1e-9 for r, x in zip(inner_roots, [0.0, 10.0]))


def test_arrays_given_to_callables_are_copies():
    kept = []

    def f(fv, df, x, args):
        kept.append(args)
        assert not args.flags.writeable  # input data is not presented as writable
        return x - args[0]

    m.bdsafe(f, 0.0, 4.0, [2.0], 1e-12, 50, 0)
    assert all(k.tolist() == [2.0] for k in kept)


def test_capsule_of_another_argument_list_is_refused():
    with pytest.raises(err, match=r"^failed in processing argument list for call-back dfunc\.$"):
        m.bdsafe(q.utility.geteyematrix._cpointer, 0.0, 2.0, [], 1e-12, 50, 0)


def test_capsule_with_extra_arguments_is_refused(capfd):
    with pytest.raises(err):
        m.bdsafe(q.math.bdsafe._cpointer, 0.0, 2.0, [], 1e-12, 50, 0, dfunc_extra_args=(1,))
    assert "extra arguments tuple cannot be used with PyCapsule call-back\n" in capfd.readouterr().err


def test_notes_document_the_call_back():
    doc = m.nrsafe.__doc__
    assert "Notes\n-----\nCall-back functions::\n\n    def dfunc(fl,df,x1,args,nfun,[na]): return fl,df\n" in doc
    assert "    Optional arguments:\n        na : input int\n    Default: shape(args, 0)\n" in doc


# A capsule is called by the library directly: its entry must read the values
# the procedure is handed in that call, real or complex.
EL = q.elasticity
REAL_LAW = EL.real_getstressfromanisotropichyperelasticity
COMPLEX_LAW = EL.cmplx_getstressfromanisotropichyperelasticity
C6 = np.diag([4.0, 3.0, 2.0, 1.0, 1.0, 1.0]) + 0.5


@pytest.mark.parametrize(
    "law, nmflag, receives",
    [
        (REAL_LAW, 1, "complex"),                                 # complex step, real entry
        (EL.getstressfromorthotropicelasticity, 1, "complex"),
        (COMPLEX_LAW, 0, "real"),                                 # central differences, complex entry
        (COMPLEX_LAW, 2, "real"),
    ],
)
def test_tangent_refuses_a_capsule_of_the_other_number_type(law, nmflag, receives, capfd):
    z, d = np.zeros(6), np.full(6, 1e-3)
    with pytest.raises(err, match=r"^failed in processing argument list for call-back getstressfromelasticity\.$"):
        EL.getnumericaltangent(law._cpointer, C6.flatten(order="F"), z, z, d, 3, 0, nmflag=nmflag)
    assert f"getstressfromelasticity receives {receives} values in this call" in capfd.readouterr().err


@pytest.mark.parametrize("law, nmflag", [(REAL_LAW, 0), (REAL_LAW, 2), (COMPLEX_LAW, 1)])
def test_tangent_takes_a_capsule_of_the_matching_number_type(law, nmflag):
    z, d = np.zeros(6), np.full(6, 1e-3)
    tangent = EL.getnumericaltangent(law._cpointer, C6.flatten(order="F"), z, z, d, 3, 0, nmflag=nmflag, h=2.0**-20)
    # a linear law: the complex step carries C(i, j) h exactly; central
    # differences lose the rounding of the stresses (~1e-17) over 2h (~2e-6)
    np.testing.assert_allclose(tangent, C6, rtol=0, atol=1e-13 if nmflag == 1 else 1e-10)


@pytest.mark.parametrize("routine", [m.bdsafe, m.nrsafe])
@pytest.mark.parametrize("law", [REAL_LAW, COMPLEX_LAW, EL.getstressfromorthotropicelasticity])
def test_root_finders_refuse_capsules_of_other_value_types(routine, law):
    # six arguments like the root function, but integers or complex values where it has reals
    with pytest.raises(err, match=r"^failed in processing argument list for call-back dfunc\.$"):
        routine(law._cpointer, 0.0, 2.0, [], 1e-12, 50, 0)


@pytest.mark.parametrize(
    "adapter, capsule",
    [
        (q.wrapper.ansys_usermat_to_abq_umat, q.toplevel.umat_lamina),
        (q.wrapper.muesli_to_abq_umat, q.toplevel.umat_lamina),
        (q.wrapper.abq_umat_to_ansys_usermat, q.toplevel.usermat_lamina),
        (q.wrapper.abq_umat_to_peridigm_upermat, q.toplevel.upermat_lamina),
    ],
)
def test_adapters_refuse_capsules_of_another_convention(adapter, capsule):
    # refused while the arguments are parsed, before any of them is converted
    args = [capsule._cpointer] + [None] * (adapter.__doc__.split("(", 1)[1].split("[")[0].count(",") - 1)
    with pytest.raises(err, match=r"^failed in processing argument list for call-back dfunc\.$"):
        adapter(*args)
