/*
 * Builds 3 x 3 column-major matrices through 1-based mat views: a base change from three row
 * vectors, an axis-angle rotation, and Euler angles read back from a rotation matrix. The routines
 * share no state, and GetEulerRotation returns zero angles when its input is not finite.
 */
#include "numerics/rotation.hpp"

#include <cmath>

#include "core/array_view.hpp"
#include "core/finite_input.hpp"

namespace qw {

void GetTransformationMatrix(Real* tbase, const Real* nx, const Real* ny, const Real* nz) {
  auto T = mat(tbase, 3, 3);
  for (Int j = 1; j <= 3; ++j) {
    T(1, j) = nx[j - 1];
    T(2, j) = ny[j - 1];
    T(3, j) = nz[j - 1];
  }
}

void GetRotationMatrix(Real* trot, const Real* n, const Real* alpha_r) {
  auto R = mat(trot, 3, 3);
  const Real n1 = n[0], n2 = n[1], n3 = n[2];
  const Real c = std::cos(*alpha_r), s = std::sin(*alpha_r), omc = 1.0 - c;
  // The diagonal is c + n_i^2 (1 - c), and each off-diagonal pair adds or subtracts the same sine
  // term. For n = (0,0,1) at pi/2, R(2,1) = 1 and R(1,2) = -1, so x turns onto y.
  R(1, 1) = c + n1 * n1 * omc;
  R(2, 2) = c + n2 * n2 * omc;
  R(3, 3) = c + n3 * n3 * omc;
  R(2, 1) = n1 * n2 * omc + n3 * s;
  R(1, 2) = n1 * n2 * omc - n3 * s;
  R(3, 1) = n1 * n3 * omc - n2 * s;
  R(1, 3) = n1 * n3 * omc + n2 * s;
  R(3, 2) = n2 * n3 * omc + n1 * s;
  R(2, 3) = n2 * n3 * omc - n1 * s;
}

void GetEulerRotation(Real* eul, const Real* r) {
  auto R = mat(r, 3, 3);
  auto angles = vec(eul, 3);
  if (!finite_inputs({{r, 9, "r"}}, "GetEulerRotation")) {
    angles(1) = angles(2) = angles(3) = 0.0;
    return;
  }
  // At exactly plus or minus 1, cos(asin(R(3,1))) is zero and the general branch would divide by
  // it, so these cases read the first row instead.
  if (R(3, 1) == 1.0) {
    // Gimbal lock at -90 degrees about y: only the sum of the x and z turns shows.
    angles(1) = kRad2Deg * std::atan2(-R(1, 2), -R(1, 3));
    angles(2) = -90.0;
    angles(3) = 0.0;
  } else if (R(3, 1) == -1.0) {
    angles(1) = kRad2Deg * std::atan2(R(1, 2), R(1, 3));
    angles(2) = 90.0;
    angles(3) = 0.0;
  } else {
    const Real a = std::asin(R(3, 1)), c = std::cos(a);
    angles(1) = kRad2Deg * std::atan2(R(3, 2) / c, R(3, 3) / c);
    // For Rz Ry Rx, R(3,1) = -sin(eul2), which is why the sign is negated.
    angles(2) = -(kRad2Deg * a);
    angles(3) = kRad2Deg * std::atan2(R(2, 1) / c, R(1, 1) / c);
  }
}

}  // namespace qw
