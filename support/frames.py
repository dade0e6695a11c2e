"""Stress and strain vectors in Nye order (11, 22, 33, 12, 13, 23) seen from a turned frame."""
import numpy as np

PAIRS = [(0, 0), (1, 1), (2, 2), (0, 1), (0, 2), (1, 2)]


def rotation(axis, angle):
    """The right-handed rotation by `angle` (radians) about `axis` (Rodrigues)."""
    axis = np.asarray(axis, float) / np.linalg.norm(axis)
    k = np.array([[0, -axis[2], axis[1]], [axis[2], 0, -axis[0]], [-axis[1], axis[0], 0]])
    return np.eye(3) + np.sin(angle) * k + (1 - np.cos(angle)) * k @ k


def tensor(v, engineering):
    """The 3 x 3 tensor of a vector; an engineering strain has its shears halved."""
    t = np.zeros((3, 3))
    for k, (i, j) in enumerate(PAIRS):
        t[i, j] = t[j, i] = v[k] / 2 if engineering and i != j else v[k]
    return t


def vector(t, engineering):
    """The vector of a symmetric 3 x 3 tensor; an engineering strain has its shears doubled."""
    return np.array([t[i, j] * (2 if engineering and i != j else 1) for i, j in PAIRS])


def turned_strain(v, r):
    """An engineering strain vector in the frame turned by r."""
    return vector(r @ tensor(v, True) @ r.T, True)


def turned_stress(v, r):
    """A stress vector in the frame turned by r."""
    return vector(r @ tensor(v, False) @ r.T, False)


def tensor_norm(strain):
    """sqrt(e:e) of an engineering strain vector: the same in every frame."""
    t = tensor(strain, True)
    return np.sqrt(np.sum(t * t))
