"""A resin point failed by the criterion of Ha on its stress stays degraded in every later increment."""
import numpy as np
import pytest

import _qwelta as q
from support.elastic import orthotropic_stiffness
from support.umat_arguments import umat_args

E, NU, XT, DEGR = 3000.0, 0.35, 80.0, 0.5


def drive(strain_end, cut):
    """Laws 1-3 with gamma = num = 0 (linear until failure), the stress tag of Ha, from zero to `strain_end`
    in `cut` increments as a host drives them: stress and state handed back. The stress of every increment."""
    one = [E, NU, 0.0, XT, 1.0, 0.0, 1.5, 1.0, -0.1]
    props = np.array([*one, 293.15, *one, 353.15, DEGR])
    stress, statev, stran, out = np.zeros(6), np.zeros(22), np.zeros(6), []
    for k in range(1, cut + 1):
        dstran = strain_end / cut
        args = umat_args(stress, statev, stran, dstran, props, name="RESIN".ljust(9) + "_GPHA", kinc=k)
        statev = q.toplevel.umat_resin(*args)[0]
        stress, stran = args[0].copy(), stran + dstran
        out.append((stress.copy(), statev[17]))      # the next call writes its stress into `stress`
    return out


@pytest.mark.parametrize("law", [1, 2, 3], indirect=True)
def test_a_failed_point_keeps_the_degraded_stiffness(law):
    strain = 0.04 * np.array([1.0, -NU, -NU, 0.0, 0.0, 0.0])
    history = drive(strain, 10)
    failed = [k for k, (_, flag) in enumerate(history) if flag >= 1.0]
    assert failed and failed == list(range(failed[0], 10))            # once failed, failed for good
    degraded = orthotropic_stiffness(*[DEGR * E] * 3, *[NU] * 3, *[DEGR * E / (2 * (1 + NU))] * 3)
    for k in failed:
        expected = degraded @ (strain * (k + 1) / 10)
        np.testing.assert_allclose(history[k][0], expected, rtol=0, atol=1e-10 * np.abs(expected).max())
    # so the cut of the path does not matter once the point has failed
    np.testing.assert_allclose(drive(strain, 1)[-1][0], history[-1][0], rtol=0, atol=1e-10 * np.abs(expected).max())
    assert q.errorhandling.errstat == 0
