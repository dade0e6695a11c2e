"""Strain and stress tensors of Nye vectors (11, 22, 33, 12, 13, 23)."""
import numpy as np

PAIRS = [(0, 0), (1, 1), (2, 2), (0, 1), (0, 2), (1, 2)]


def tensor(v):
    """The 3 x 3 tensor of an engineering strain vector (shears halved)."""
    t = np.zeros((3, 3))
    for k, (i, j) in enumerate(PAIRS):
        t[i, j] = t[j, i] = v[k] / 2 if i != j else v[k]
    return t


def deviator(strain):
    """The strain tensor's trace and its deviatoric tensor."""
    t = tensor(strain)
    tr = np.trace(t)
    return tr, t - tr / 3 * np.eye(3)


def nye(stress_tensor):
    return np.array([stress_tensor[i, j] for i, j in PAIRS])
