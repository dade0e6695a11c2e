"""The sensor points (umat_sensor, vumat_sensor): a material that carries no load, its stiffness a fixed vanishing
one in any unit; the explicit one also in a plane-stress block."""
import numpy as np

from support.umat_arguments import umat_args

from ..references.elastic import isotropic, linear_level, stiffness
from ..rows import Excepted, Point, Thickness
from .calls import epszz, tl, vumat_point
from .exceptions import unit_free_claim
from .sets import scaled


def sensor_call(props, stress, statev, stran, dstran, time, dtime, temp, dtemp, kinc):
    args = list(umat_args(stress, statev, stran, dstran, props, time=time, dtime=dtime, temp=temp, dtemp=dtemp,
                          name="SENSOR", kinc=kinc))
    del args[-2]
    out = tl.umat_sensor(*args, 2, np.arange(1.0, 21.0), np.arange(101.0, 113.0))
    return out[0], out[1], out[2]


# a sensor's material: isotropic with a vanishing modulus 1e-20 and a Poisson ratio 0.49, whatever its properties
SENSOR = linear_level(lambda props, temp: isotropic(1e-20, 0.49))
NU_OVER_E = 0.49 / 1e-20


def sensor_in_plane(props, strain, temp):
    """A sensor's plane-stress block: its 3D tangent on the in-plane strains with the thickness strain increment of
    the host, 0 (so that sigma33 is not 0: the block is plane stress in its shape only, the sensor carrying no load
    either way)."""
    e = np.asarray(strain, float).copy()
    e[2] = 0.0
    return stiffness(isotropic(1e-20, 0.49)) @ e


sensor_in_plane.in_plane = True


def sensor_thickness(props, strain, temp):
    """What a sensor's plane-stress block answers as its thickness strain, written as the 33 component that vanishes
    there: e33 = -nu / E (sigma11 + sigma22), the isotropic compliance's for those of sensor_in_plane."""
    s = sensor_in_plane(props, strain, temp)
    out = s.copy()
    out[2] = strain[2] + NU_OVER_E * (s[0] + s[1])
    return out


SENSOR_UNITS = Excepted("its stiffness is a fixed vanishing 1e-20 in any unit: a sensor element is meant to carry no "
                        "load", claim=unit_free_claim, claim_tol=1e-13, claimed="the same stress in every unit")


def rows():
    return [
        Point("umat_sensor", ("umat_sensor",), sensor_call, scaled([2.5, 1.5]), lambda: np.zeros(6), "elastic",
              2e-3, 2e-3, exceptions={"units": SENSOR_UNITS}, level=SENSOR),
        Point("vumat_sensor", ("vumat_sensor",),
              vumat_point(tl.vumat_sensor, np.ones(1), extra=(2, np.arange(1.0, 21.0), np.arange(101.0, 113.0)),
                          stress_at=1, state_at=2),
              scaled([2.5, 1.5]), lambda: np.zeros(6), "elastic", 2e-3, 2e-3,
              exceptions={"units": SENSOR_UNITS}, level=SENSOR),
        Point("vumat_sensor, plane stress", ("vumat_sensor",),
              vumat_point(tl.vumat_sensor, np.ones(1), extra=(2, np.arange(1.0, 21.0), np.arange(101.0, 113.0)),
                          stress_at=1, state_at=2, thickness_kept=True),
              scaled([2.5, 1.5]), lambda: np.zeros(7), "elastic", 2e-3, 2e-3, ntens=3,
              exceptions={"units": SENSOR_UNITS}, level=sensor_in_plane,
              thickness=Thickness(epszz, level=sensor_thickness, increment=True)),
    ]
