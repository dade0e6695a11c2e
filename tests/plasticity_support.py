"""The von Mises radial return written out with tensors: an independent reference for the plasticity points."""
import numpy as np

from support.frames import tensor, vector


def radial_return(dstran, e, nu, yield_stress, stress0=np.zeros(6)):
    """One increment of an isotropic elastic, perfectly plastic von Mises material from stress0: the trial
    stress of the isotropic stiffness (G = E / 2(1 + nu)), its mean kept and its deviator scaled back onto
    the yield stress. Returns the stress and the plastic strain (engineering shear)."""
    g, k = e / (2 * (1 + nu)), e / (3 * (1 - 2 * nu))
    eps = tensor(dstran, engineering=True)
    volume = np.trace(eps) / 3 * np.eye(3)
    trial = tensor(stress0, engineering=False) + 3 * k * volume + 2 * g * (eps - volume)
    mean = np.trace(trial) / 3
    dev = trial - mean * np.eye(3)
    ratio = min(1.0, yield_stress / np.sqrt(1.5 * np.sum(dev * dev)))
    plastic = (1 - ratio) * dev / (2 * g)
    return vector(mean * np.eye(3) + ratio * dev, engineering=False), vector(plastic, engineering=True)
