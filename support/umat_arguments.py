"""Calling an implicit user material the way the solver does."""
import numpy as np

EYE3 = np.eye(3)


def umat_args(stress, statev, stran, dstran, props, *, time=(0.5, 0.5), dtime=0.1, temp=300.0, dtemp=0.0,
              name="", noel=1, kinc=2, jstep=(1, 0, 0, 0), ndi=3):
    """The positional arguments of the Python face of a UMAT routine."""
    ntens = len(stress)
    return (np.asarray(stress, float), np.asarray(statev, float), 0.0, 0.0, 0.0, 0.0, np.zeros(ntens),
            np.zeros(ntens), 0.0, np.asarray(stran, float), np.asarray(dstran, float), np.asarray(time, float),
            dtime, temp, dtemp, np.zeros(1), np.zeros(1), name, ndi, ntens - ndi, np.asarray(props, float),
            np.zeros(3), EYE3, 1.0, 1.0, EYE3, EYE3, noel, 1, 1, 1, np.asarray(jstep, np.int32), kinc)
