#include "delamination/sublaminate_stiffness.hpp"

#include <cmath>

namespace qw {

void PlyMoments::add(const Mat<3>& qbar, Real t) {
  const Real near = height_, far = height_ + t;
  // far^p - near^p with the factor t = far - near taken out, so that nothing cancels.
  const Real d2 = t * (far + near), d3 = t * (far * far + far * near + near * near);
  m1_ += t * qbar;
  m2_ += d2 * qbar;
  m3_ += d3 * qbar;
  height_ = far;
}

LaminateAbd PlyMoments::stiffness() const {
  const Real h = height_;
  LaminateAbd x;
  x.a = m1_;
  x.b = 0.5 * (m2_ - h * m1_);
  if (!upward_) x.b *= -1.0;
  x.d = (1.0 / 3.0) * (m3_ - (1.5 * h) * m2_ + (0.75 * h * h) * m1_);
  return x;
}

LaminateAbd rotated(const LaminateAbd& x, Real degrees) {
  const Real angle = -degrees * kDeg2Rad, c = std::cos(angle), s = std::sin(angle);
  Mat<3> r;  // the engineering strains in axes turned by angle
  r(1, 1) = c * c;
  r(1, 2) = s * s;
  r(1, 3) = c * s;
  r(2, 1) = s * s;
  r(2, 2) = c * c;
  r(2, 3) = -c * s;
  r(3, 1) = -2.0 * c * s;
  r(3, 2) = 2.0 * c * s;
  r(3, 3) = c * c - s * s;
  const Mat<3> rt = transpose(r);
  return {rt * x.a * r, rt * x.b * r, rt * x.d * r};
}

}  // namespace qw
