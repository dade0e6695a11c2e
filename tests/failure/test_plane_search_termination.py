"""Every fracture-plane search ends, whatever its step and range.

A search that does not end cannot be interrupted from Python, so each case
runs in a child process with a time limit.
"""
import subprocess
import sys
import textwrap

import pytest

TIME_LIMIT = 60.0  # seconds; each child finishes in well under one

# The plane-searching routines, called with a failing ply stress (compression
# for the kink-plane criteria) and the search options **kw.
ROUTINES = {
    "larc05": "q.mccollection.mcrcklarc05(-150.0, 0.0, 40.0, 0.0, 0.0, 50.0, 200.0, 80.0, **kw)",
    "larc04": "q.mccollection.mcrcklarc04(-400.0, -150.0, 0.0, 40.0, 0.0, 0.0, 1500.0, 1200.0, 50.0, 200.0, 80.0,"
              " 140e3, 9e3, 5e3, 0.3, **kw)",
    "vdi2014": "q.mccollection.mcrckvdi2014(0.0, -150.0, 0.0, 40.0, 0.0, 0.0, 1500.0, 1200.0, 50.0, 200.0, 80.0,"
               " **kw)",
    "spc3d": "q.mccollection.mcrckspc3d(-150.0, 0.0, 40.0, 0.0, 0.0, 1500.0, 1200.0, 50.0, 200.0, 50.0, 200.0,"
             " 80.0, 80.0, 60.0, **kw)",
    "camanho": "q.mccollection.mcrckcamanho(-150.0, 0.0, 40.0, 0.0, 0.0, 50.0, 200.0, 80.0, 60.0, **kw)",
    "wiegand": "q.mccollection.mcrckwiegand(-150.0, 0.0, 40.0, 0.0, 0.0, 50.0, 200.0, 80.0, **kw)",
    "puck": "q.mccollection.mcrckpuck(-150.0, 0.0, 40.0, 0.0, 0.0, 50.0, 200.0, 80.0, **kw)",
    "fblarc05": "q.fbcollection.fblarc05(-1100.0, -50.0, 0.0, 30.0, 0.0, 0.0, 1500.0, 1200.0, 50.0, 200.0, 80.0,"
                " 5e3, **kw)",
    "fblarc05_is": "q.fbcollection.fblarc05_is(-1100.0, -50.0, 0.0, 30.0, 0.0, 0.0, 1500.0, 1200.0, 50.0, 60.0,"
                   " 80.0, 5e3, **kw)",
}

# Steps (degrees) at the edges of what a search can take: far below the range,
# far above it, infinite, undefined, zero and negative.
ODD_STEPS = ["1e-300", "1e-9", "1e300", "inf", "nan", "0", "-5"]


def run_child(code):
    """Runs code in a fresh interpreter; its standard output, or a failure when it does not end in time."""
    try:
        run = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], capture_output=True, text=True,
                             timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired as stopped:
        done = (stopped.stdout or b"").decode().strip().splitlines()
        pytest.fail(f"no end within {TIME_LIMIT} s; last cases finished: {done[-1:] or 'none'}")
    assert run.returncode == 0, run.stderr
    return run.stdout.split()


@pytest.mark.parametrize("name", sorted(ROUTINES))
def test_every_search_ends_whatever_its_step(name):
    # Each call prints the error level it left; a step the scan cannot use is
    # refused with -2, a golden-section search ends by its point count.
    out = run_child(f"""
        import _qwelta as q
        for gsflag in (0, 1):
            for sainc in {ODD_STEPS!r}:
                q.errorhandling.rsxerr(1)
                kw = dict(sainc=float(sainc), gsflag=gsflag)
                {ROUTINES[name]}
                print(q.errorhandling.errstat, flush=True)
    """)
    levels = [int(v) for v in out]
    assert len(levels) == 2 * len(ODD_STEPS)
    scan, golden = levels[:len(ODD_STEPS)], levels[len(ODD_STEPS):]
    # the scan refuses every step but the huge one (the two ends of the range); an infinite step is refused
    # as a zero or negative one is; a step that is not finite is refused in both modes
    assert scan == [-2, -2, 0, -2, -2, -2, -2]
    assert golden == [0, 0, 0, -2, -2, 0, 0]


# SPC3D searches the range the caller gives: at angles this large a step of a
# few degrees no longer changes the angle, in the scan itself (gsflag 0) and
# in the bracketing scan of the golden mode (gsflag 1).
@pytest.mark.parametrize("salims, gsflag", [
    ([1e20, 1e20], 0),
    ([-1e20, -1e20], 0),
    ([1e20, 1e20 + 1e6], 0),
    ([1e20, 1e20 + 1e6], 1),
    ([-1e20 - 1e6, -1e20], 1),
])
def test_spc3d_step_lost_in_the_angle_is_refused(salims, gsflag):
    out = run_child(f"""
        import numpy as np
        import _qwelta as q
        r = q.mccollection.mcrckspc3d(10.0, 0.0, 5.0, 0.0, 0.0, 100.0, 100.0, 50.0, 150.0, 50.0, 150.0, 60.0, 60.0,
                                      60.0, salims=np.array({salims!r}), gsflag={gsflag})
        text = bytes(np.asarray(q.errorhandling.errstring).item()).decode().rstrip()
        print(*r, q.errorhandling.errstat, text.replace(' ', '_'))
    """)
    assert out == ["0.0", "-1.0", "-2", "Unusable_step_in_the_fracture-plane_scan,_called_by_mcrckspc3d."]


def test_spc3d_large_angles_with_a_usable_step_are_searched():
    # the same magnitude with a range the bracketing scan can step through
    out = run_child("""
        import numpy as np
        import _qwelta as q
        lo = 360.0 * 2.0**30  # a whole number of turns: the planes of [0, 180] again
        r = q.mccollection.mcrckspc3d(10.0, 0.0, 5.0, 0.0, 0.0, 100.0, 100.0, 50.0, 150.0, 50.0, 150.0, 60.0, 60.0,
                                      60.0, salims=np.array([lo, lo + 180.0]), gsflag=1)
        ref = q.mccollection.mcrckspc3d(10.0, 0.0, 5.0, 0.0, 0.0, 100.0, 100.0, 50.0, 150.0, 50.0, 150.0, 60.0, 60.0,
                                        60.0, salims=np.array([0.0, 180.0]), gsflag=1)
        print(r[0], ref[0], q.errorhandling.errstat)
    """)
    rmc, ref, level = float(out[0]), float(out[1]), int(out[2])
    assert level == 0
    # the parabola that ends the golden-section search loses digits to angles of 7e9 radians
    assert rmc == pytest.approx(ref, rel=1e-4)
