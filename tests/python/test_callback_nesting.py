"""A callable that calls its routine again, without end, raises RecursionError.

Each level of such a recursion puts a routine call, the library and a
trampoline on the C stack; the recursion must end in Python's RecursionError
before that stack is used up, in the main thread and in threads of 4 MB. The
old behaviour ends the process, so every case runs in a child process.
"""
import subprocess
import sys
import textwrap

import pytest

CHILD = textwrap.dedent(
    """
    import sys, threading
    import numpy as np
    import _qwelta as q

    routine, stack_mb = sys.argv[1], int(sys.argv[2])
    z, d = np.zeros(6), np.full(6, 1e-3)
    UMAT = [np.zeros(6), np.arange(1.0, 4.0), np.array(0.25), np.array(0.5), np.array(0.75), 0.0, np.zeros(6),
            np.zeros(6), 0.0, np.zeros(6), np.zeros(6), np.array([0.5, 2.5]), 0.1, 20.0, 1.0, [0.0], [0.0], "MAT",
            3, 3, np.array([7e4, 0.3]), [1.0, 2.0, 3.0], np.eye(3), np.array(0.5), 2.0, np.eye(3), 2 * np.eye(3),
            11, 2, 3, 4, [5, 6, 7, 8], 9]
    USERMAT = [1, 21, 2, 3, 4, 5, 6, 3, 3, 1.25, 0.1, 300.0, 1.0, np.zeros(6), np.zeros(2), np.array(0.0),
               np.array(3.0), np.array(4.0), np.zeros(6), np.zeros(6), np.zeros(6), np.array([7e4, 0.3]), [0.0] * 3,
               0.0, np.eye(3), 3 * np.eye(3), np.array([-1.0, -1.0])] + [0.0] * 8
    UPERMAT = [np.zeros((2, 6)), np.zeros((2, 1)), np.zeros((2, 6)), np.array([7e4, 0.3]), 0.0, 0.0, 0.1, 1, 3, 3]
    levels = [0]

    def again(*args):
        levels[0] += 1
        if routine == "bdsafe":
            q.math.bdsafe(again, 0.0, 2.0, [], 1e-12, 50, 0)
        elif routine == "nrsafe":
            q.math.nrsafe(again, 0.0, 2.0, [], 1e-12, 50, 0)
        elif routine == "fpsafe":
            q.math.fpsafe(again, 1.0, [0.0], 1e-10, 5, 0)
        elif routine == "getnumericaltangent":
            q.elasticity.getnumericaltangent(again, [1.0], z, z, d, 3, 0)
        elif routine == "muesli_to_abq_umat":
            q.wrapper.muesli_to_abq_umat(again, *UMAT, 1)
        elif routine == "ansys_usermat_to_abq_umat":
            q.wrapper.ansys_usermat_to_abq_umat(again, *UMAT)
        elif routine == "abq_umat_to_ansys_usermat":
            q.wrapper.abq_umat_to_ansys_usermat(again, *USERMAT)
        else:
            q.wrapper.abq_umat_to_peridigm_upermat(again, *UPERMAT)
        return 0.0, 0.0

    def run():
        try:
            again()
        except RecursionError:
            print("RecursionError after", levels[0], "levels")

    if stack_mb:
        threading.stack_size(stack_mb << 20)
        t = threading.Thread(target=run)
        t.start()
        t.join()
    else:
        run()
    """
)


@pytest.mark.parametrize("stack_mb", [0, 4])  # 0: the main thread
@pytest.mark.parametrize(
    "routine",
    [
        "bdsafe", "nrsafe", "fpsafe", "getnumericaltangent", "muesli_to_abq_umat", "ansys_usermat_to_abq_umat",
        "abq_umat_to_ansys_usermat", "abq_umat_to_peridigm_upermat",
    ],
)
def test_runaway_nesting_raises_recursion_error(routine, stack_mb):
    child = subprocess.run([sys.executable, "-c", CHILD, routine, str(stack_mb)], capture_output=True, text=True,
                           timeout=300)
    assert child.returncode == 0, child.stderr[-2000:]
    assert child.stdout.startswith("RecursionError after ")
    assert int(child.stdout.split()[2]) > 50  # nesting itself still works
