"""Rotation, base-change and Euler-angle matrices; tensor rotations and base changes."""
import numpy as np
import pytest

import _qwelta

m = _qwelta.math


def rx(t):
    c, s = np.cos(t), np.sin(t)
    return np.array([[1, 0, 0], [0, c, -s], [0, s, c]])


def ry(t):
    c, s = np.cos(t), np.sin(t)
    return np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])


def rz(t):
    c, s = np.cos(t), np.sin(t)
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])


AXES = [((1, 0, 0), rx), ((0, 1, 0), ry), ((0, 0, 1), rz)]


@pytest.mark.parametrize("axis, classical", AXES)
@pytest.mark.parametrize("t", [0.0, 0.3, np.pi / 2, -2.0])
def test_rotation_matrix_matches_the_classical_axis_rotations(axis, classical, t):
    np.testing.assert_allclose(m.getrotationmatrix(axis, t), classical(t), atol=1e-15)


def test_rotation_turns_by_the_right_hand_rule():
    np.testing.assert_allclose(m.getrotationmatrix((0, 0, 1), np.pi / 2) @ (1, 0, 0), (0, 1, 0), atol=1e-15)


def test_rotation_about_an_oblique_axis_is_orthogonal_and_keeps_the_axis():
    n = np.array([1.0, 2.0, 2.0]) / 3.0
    r = m.getrotationmatrix(n, 0.7)
    np.testing.assert_allclose(r.T @ r, np.eye(3), atol=1e-15)
    np.testing.assert_allclose(r @ n, n, atol=1e-15)
    np.testing.assert_allclose(m.getrotationmatrix(n, 0.3) @ m.getrotationmatrix(n, 0.4), r, atol=1e-15)


def test_rotation_axis_is_used_unnormalised():
    r = m.getrotationmatrix((0, 0, 2), np.pi / 2)
    assert r[2, 2] == pytest.approx(4.0)
    assert r[1, 0] == pytest.approx(2.0)


def test_transformation_matrix_holds_the_base_vectors_as_rows():
    nx, ny, nz = (0, 1, 0), (0, 0, 1), (1, 0, 0)
    t = m.gettransformationmatrix(nx, ny, nz)
    np.testing.assert_array_equal(t, [nx, ny, nz])
    np.testing.assert_array_equal(t @ (1, 2, 3), (2, 3, 1))


@pytest.mark.parametrize("angles", [(0, 0, 0), (10, 20, 30), (-45, 60, 170), (120, -89, -5)])
def test_euler_angles_recover_the_z_y_x_decomposition(angles):
    a, b, c = np.radians(angles)
    r = rz(c) @ ry(b) @ rx(a)
    np.testing.assert_allclose(m.geteulerrotation(r), angles, atol=1e-10)


def test_euler_angles_of_the_identity_are_zero():
    np.testing.assert_array_equal(m.geteulerrotation(np.eye(3)), (0, 0, 0))


@pytest.mark.parametrize("second, tilt", [(90.0, np.array([[0, 0, 1], [0, 1, 0], [-1, 0, 0.0]])),
                                          (-90.0, np.array([[0, 0, -1], [0, 1, 0], [1, 0, 0.0]]))])
def test_euler_angles_in_gimbal_lock_put_the_whole_turn_about_x(second, tilt):
    r = tilt @ rx(np.radians(35.0))
    assert abs(r[2, 0]) == 1.0
    eul = m.geteulerrotation(r)
    assert eul[1] == second and eul[2] == 0.0
    assert eul[0] == pytest.approx(35.0)


def test_tensor_rotation_2nd_defaults_to_the_first_axis():
    out = m.tensorrotation2nd(np.diag([1.0, 2.0, 3.0]), np.pi / 2)
    np.testing.assert_allclose(out, np.diag([1.0, 3.0, 2.0]), atol=1e-15)


@pytest.mark.parametrize("axis, classical", AXES)
def test_tensor_rotation_2nd_gives_components_in_the_turned_frame(axis, classical):
    a = np.array([[1.0, 0.2, -0.4], [0.5, 2.0, 0.7], [0.1, -0.3, 3.0]])
    r = classical(0.6)
    np.testing.assert_allclose(m.tensorrotation2nd(a, 0.6, axis), r.T @ a @ r, atol=1e-14)


def test_tensor_rotation_4th_rotates_each_index():
    rng = np.random.default_rng(7)
    a, b = rng.standard_normal((3, 3)), rng.standard_normal((3, 3))
    n = np.array([2.0, -1.0, 2.0]) / 3.0
    c = np.einsum("ij,kl->ijkl", a, b)
    ra, rb = m.tensorrotation2nd(a, 1.1, n), m.tensorrotation2nd(b, 1.1, n)
    np.testing.assert_allclose(m.tensorrotation4th(c, 1.1, n), np.einsum("ij,kl->ijkl", ra, rb), atol=1e-13)


def test_tensor_rotation_4th_keeps_the_isotropic_identity():
    ident = np.einsum("ik,jl->ijkl", np.eye(3), np.eye(3))
    np.testing.assert_allclose(m.tensorrotation4th(ident, 0.9, (0, 0, 1)), ident, atol=1e-15)


def test_tensor_transformation_2nd_is_t_a_t_transposed():
    a = np.array([[4.0, 1.0, 0.0], [1.0, 3.0, -2.0], [0.0, -2.0, 5.0]])
    t = rz(0.4) @ rx(-1.2)
    np.testing.assert_allclose(m.tensortransformation2nd(a, t), t @ a @ t.T, atol=1e-14)


def test_tensor_multiplication_contracts_the_last_two_indices():
    rng = np.random.default_rng(3)
    c, e = rng.standard_normal((3, 3, 3, 3)), rng.standard_normal((3, 3))
    np.testing.assert_allclose(m.tensormultiplication(c, e), np.einsum("ijkl,kl->ij", c, e), atol=1e-14)
