#include "solver/mises_plane_stress.hpp"

#include <cmath>

namespace qw {

namespace {

// The common eigenvectors of the isotropic plane-stress stiffness and of the
// Mises projection P = [[2, -1, 0], [-1, 2, 0], [0, 0, 6]] / 3 (sigma^T P sigma
// = 2/3 Mises^2): (1, 1, 0)/sqrt2, (1, -1, 0)/sqrt2 and (0, 0, 1), with the
// eigenvalues of P 1/3, 1 and 2.
const Real kRootHalf = std::sqrt(0.5);
constexpr Vec<3> kProjection{{1.0 / 3.0, 1.0, 2.0}};

// V, those eigenvectors as columns, is symmetric and its own inverse: one
// product V v takes a vector to the eigen coordinates and back again.
const Mat<3> kEigenvectors{{kRootHalf, kRootHalf, 0.0, kRootHalf, -kRootHalf, 0.0, 0.0, 0.0, 1.0}};

Vec<3> to_or_from_eigen(const Vec<3>& v) { return kEigenvectors * v; }

// The stress of the return for a plastic multiplier, its Mises stress and the
// derivative of that in the multiplier.
struct Projected {
  Vec<3> stress;  // eigen coordinates
  Real mises = 0.0, slope = 0.0;
};

Projected project(const Vec<3>& trial, const Vec<3>& stiffness, Real dgamma) {
  Projected r;
  Real sps = 0.0, dsps = 0.0;
  for (int i = 1; i <= 3; ++i) {
    const Real qp = stiffness(i) * kProjection(i);
    const Real s = trial(i) / (1.0 + dgamma * qp);
    r.stress(i) = s;
    sps += kProjection(i) * s * s;
    dsps -= 2.0 * kProjection(i) * s * s * qp / (1.0 + dgamma * qp);
  }
  r.mises = std::sqrt(1.5 * sps);
  r.slope = r.mises > 0.0 ? 0.75 * dsps / r.mises : 0.0;
  return r;
}

}  // namespace

PlaneStressReturn mises_plane_stress_return(const Vec<3>& trial, const Mat<3>& Q, Real eqplas, Real syiel0,
                                            Real hard0, const std::function<void(Real, Real&, Real&)>& hardening,
                                            Int limit, Real tolerance) {
  // The stiffness in the eigen coordinates: Q11 + Q12, Q11 - Q12 and Q33.
  const Vec<3> stiffness{{0.5 * (Q(1, 1) + Q(2, 2)) + 0.5 * (Q(1, 2) + Q(2, 1)),
                          0.5 * (Q(1, 1) + Q(2, 2)) - 0.5 * (Q(1, 2) + Q(2, 1)), Q(3, 3)}};
  const Vec<3> t = to_or_from_eigen(trial);

  // Newton on F(dgamma) = Mises(sigma(dgamma)) - yield(eqplas + deqpl), with
  // the equivalent plastic strain increment deqpl = 2/3 dgamma Mises.
  PlaneStressReturn out;
  Real dgamma = 0.0, syield = syiel0, hard = hard0;
  Projected p = project(t, stiffness, dgamma);
  for (Int iteration = 1; iteration <= limit; ++iteration) {
    const Real rhs = p.mises - syield;
    const Real slope = p.slope - hard * (2.0 / 3.0) * (p.mises + dgamma * p.slope);
    dgamma -= rhs / slope;
    p = project(t, stiffness, dgamma);
    hardening(eqplas + 2.0 / 3.0 * dgamma * p.mises, syield, hard);
    if (std::abs(rhs) < tolerance * syiel0) {
      out.converged = true;
      break;
    }
  }
  out.deqpl = 2.0 / 3.0 * dgamma * p.mises;
  out.syield = syield;

  // Stress, plastic strain increment dgamma P sigma, and the tangent
  // Xi - (Xi n)(Xi n)^T / (n^T Xi n + beta) with Xi = (Q^-1 + dgamma P)^-1,
  // n = P sigma and beta = 2/3 H sigma^T P sigma / (1 - 2/3 H dgamma).
  Vec<3> n, xi, xin;
  for (int i = 1; i <= 3; ++i) {
    n(i) = kProjection(i) * p.stress(i);
    xi(i) = stiffness(i) / (1.0 + dgamma * stiffness(i) * kProjection(i));
    xin(i) = xi(i) * n(i);
  }
  const Real sps = dot(p.stress, n), nxin = dot(n, xin);
  out.stress = to_or_from_eigen(p.stress);
  out.plastic_strain = to_or_from_eigen(dgamma * n);

  const Real beta = 2.0 / 3.0 * hard * sps / (1.0 - 2.0 / 3.0 * hard * dgamma);
  const Real denominator = nxin + beta;
  // The tangent in the eigen coordinates, diag(xi) - xin xin^T / denominator,
  // taken back by V D V.
  Mat<3> D = outer(xin, xin);
  D *= -1.0 / denominator;
  for (int i = 1; i <= 3; ++i) D(i, i) += xi(i);
  out.tangent = kEigenvectors * D * kEigenvectors;
  return out;
}

}  // namespace qw
