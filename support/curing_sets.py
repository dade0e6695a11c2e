"""The cure data sets of a curing ply: gel point, heat of reaction, expansion and shrinkage, the cure law and
the master curve's shift groups."""
import math

import numpy as np

HUGE = 1.7976931348623157e308
K_RATE = 0.5                        # rate = K (alpha_max - alpha): A1 = K, E1 = 0, k1 = 1
H = 400.0
GEL = 0.3
TG0, TGINF, LAM = 50.0, 200.0, 0.5  # Celsius
GLASSY_CTE, RUBBERY_CTE = (1e-5, 2e-5, 3e-5), (4e-5, 5e-5, 6e-5)
GLASSY_SHR, RUBBERY_SHR = (-0.01, -0.02, -0.03), (-0.04, -0.05, -0.06)
SHIFT = (17.4, 51.6, 1000.0, 10.0)  # C1, C2, A, dT of the master curve


def cure_sets(alpha_max_at_373=0.5, shift=SHIFT):
    """Eight curing data sets of one ply; alpha_max(373.15 K) = 0.5 with c1 = 0.05."""
    s = np.zeros((8, 8))
    s[0, 0] = GEL
    s[0, 1] = H
    s[:6, 2] = GLASSY_CTE + RUBBERY_CTE
    s[:6, 3] = GLASSY_SHR + RUBBERY_SHR
    c1 = 0.05
    s[:2, 4] = c1, math.log(1 / alpha_max_at_373 - 1) + 100.0 * c1
    s[:3, 5] = TG0, TGINF, LAM
    s[:, 6] = [K_RATE, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 1000.0]
    s[:, 7] = HUGE
    s[:len(shift), 7] = shift
    return s
