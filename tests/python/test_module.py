import subprocess
import sys
import textwrap

import pytest

import _qwelta

SOURCE_ORDER = (
    "types jobdata debugdata materialdata sectiondata nodaldata elementdata impactdata loaddata damagedata "
    "bukdata shokriehdata datahandling errorhandling boxbeamio utility math signalprocessing imageprocessing "
    "stringhandling listhandling permcollection interaction nlcollection isscollection micromechanic lamina "
    "laminate resin elasticity truss3 tria6 quad4 quad8 hex8 elementhandling sublaminate gpcollection "
    "fbcollection mccollection delcollection cccollection damage evocollection fracture dic degradation dg8 "
    "delisio iohandling fatigue prony wrapper toplevel"
).split()


def test_versions():
    assert _qwelta.__version__ == "1.26.4"
    assert _qwelta.__f2py_numpy_version__ == "1.26.4"


def test_error_class_is_held_only_under_its_private_name():
    err = _qwelta.__qwelta_error
    assert issubclass(err, Exception) and err.__bases__ == (Exception,)
    assert err.__name__ == "error" and err.__module__ == "_qwelta"
    assert not hasattr(_qwelta, "error")


def test_module_dictionary_order():
    keys = list(_qwelta.__dict__)
    own = [k for k in keys[keys.index("__version__"):] if k not in ("__file__", "__cached__")]
    assert own == ["__version__", "__f2py_numpy_version__", "__qwelta_error"] + SOURCE_ORDER[::-1]
    assert len(SOURCE_ORDER) == 54


def test_summary_lists_every_namespace_in_source_order():
    lines = _qwelta.__doc__.split("\n")
    assert len(lines) == 4 and not _qwelta.__doc__.endswith("\n")
    assert "_qwelta" in lines[0] and "1.26.4" in lines[0] and lines[0].endswith(".")
    assert "docs/REFERENCE.md" in lines[0]  # help(_qwelta) points to the reference
    assert lines[1] == "Functions:"
    body = lines[3]
    assert body.startswith("  types --- cb,i2,i4,i8,sp,dp,qp  jobdata --- ")
    assert "  errorhandling --- errintv,errrealv,errasciim,errstring,errstat,rsxerr(),xerr()" in body
    assert "  datahandling --- allocateelementdata(),allocatenodaldata(),allocatedamagedata(),deallocall()" in body
    positions = [body.index(f"  {ns} --- ") for ns in SOURCE_ORDER]
    assert positions == sorted(positions)
    assert body.endswith("hetval_prony().")
    assert len(_qwelta.__doc__) == 14359


def test_every_routine_and_variable_is_there():
    routines = sum(
        1 for ns in SOURCE_ORDER for v in vars(getattr(_qwelta, ns)).values() if type(v).__name__ == "fortran"
    )
    namespaces_with_routines = sum(
        1 for ns in SOURCE_ORDER if any(type(v).__name__ == "fortran" for v in vars(getattr(_qwelta, ns)).values())
    )
    assert routines == 649 and namespaces_with_routines == 42


def test_fresh_state_after_import():
    code = "import _qwelta as q; print(q.errorhandling.errstat, q.jobdata.stepid, q.types.dp, q.debugdata.nupdate)"
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True).stdout
    assert out.split() == ["0", "None", "8", "0"]


def test_second_import_returns_the_same_namespaces():
    import importlib

    again = importlib.import_module("_qwelta")
    assert again is _qwelta and again.math is _qwelta.math


@pytest.mark.parametrize(
    "fake, printed",
    [
        ("types.SimpleNamespace()", "AttributeError"),
        ("types.SimpleNamespace(_ARRAY_API=1)", "RuntimeError: _ARRAY_API is not PyCapsule object"),
    ],
)
def test_numpy_interface_failures_fail_the_import(fake, printed):
    code = textwrap.dedent(f"""
        import sys, types
        import numpy
        sys.modules['numpy.core._multiarray_umath'] = {fake}
        try:
            import _qwelta
        except ImportError as e:
            print('IMPORT-ERROR:', e)
    """)
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True)
    assert "IMPORT-ERROR: numpy.core.multiarray failed to import" in run.stdout
    assert printed in run.stderr
