#include "delamination/ellipse_strain_energy.hpp"

#include "core/array_view.hpp"
#include "delamination/disc_polynomials.hpp"

namespace qw {

namespace {

using disc::Poly;

constexpr int kAmplitudes = 8;
constexpr int kStrains = 6;   // (eps_x, eps_y, gamma_xy, kappa_x, kappa_y, kappa_xy)

// The symmetric stiffness acting on the six generalised strains, from the
// upper triangle of abd; B(i, j) = B(j, i) = abd(min, 3 + max).
struct Stiffness {
  Real s[kStrains][kStrains];

  explicit Stiffness(const Real* abd) {
    const auto m = mat(abd, 6, 6);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        const int lo = i < j ? i : j, hi = i < j ? j : i;
        s[i - 1][j - 1] = m(lo, hi);
        s[i + 2][j + 2] = m(lo + 3, hi + 3);
        s[i - 1][j + 2] = s[j + 2][i - 1] = m(lo, hi + 3);
      }
  }

  // sigma := S * e, polynomial by polynomial.
  void apply(const Poly (&e)[kStrains], Poly (&sigma)[kStrains]) const {
    for (int i = 0; i < kStrains; ++i) {
      sigma[i] = Poly{};
      for (int j = 0; j < kStrains; ++j)
        if (s[i][j] != 0.0) disc::add_scaled(sigma[i], s[i][j], e[j]);
    }
  }
};

// The Ritz field at one state: generalised strains and their first
// derivatives with respect to the amplitudes, with the slopes of the four
// deflection shapes for the second derivatives.
struct Field {
  Poly e[kStrains];
  Poly de[kAmplitudes][kStrains];
  Poly psix[4], psiy[4];   // d/dx and d/dy of phi^2 s_k, s = (1, xi^2, eta^2, xi eta)

  Field(const Real* vec, const Real* eps, Real a, Real b) {
    Poly phi;
    phi.at(0, 0) = 1.0;
    phi.at(2, 0) = -1.0;
    phi.at(0, 2) = -1.0;
    const Poly phi2 = disc::product(phi, phi);
    Poly xi, eta;
    xi.at(1, 0) = 1.0;
    eta.at(0, 1) = 1.0;
    const Poly inplane[2] = {disc::product(phi, xi), disc::product(phi, eta)};
    const int spow[4][2] = {{0, 0}, {2, 0}, {0, 2}, {1, 1}};

    // In-plane amplitudes: p1, p2 shape u; q1, q2 shape v.
    for (int k = 0; k < 2; ++k) {
      const Poly dx = disc::scaled(disc::d_xi(inplane[k]), 1.0 / a);
      const Poly dy = disc::scaled(disc::d_eta(inplane[k]), 1.0 / b);
      de[k][0] = dx;       // u_x
      de[k][2] = dy;       // u_y
      de[2 + k][1] = dy;   // v_y
      de[2 + k][2] = dx;   // v_x
    }
    // Deflection shapes, their slopes and curvatures.
    Poly wx, wy, psixx[4], psiyy[4], psixy[4];
    for (int k = 0; k < 4; ++k) {
      Poly s;
      s.at(spow[k][0], spow[k][1]) = 1.0;
      const Poly psi = disc::product(phi2, s);
      const Poly psixi = disc::d_xi(psi), psieta = disc::d_eta(psi);
      psix[k] = disc::scaled(psixi, 1.0 / a);
      psiy[k] = disc::scaled(psieta, 1.0 / b);
      psixx[k] = disc::scaled(disc::d_xi(psixi), 1.0 / (a * a));
      psiyy[k] = disc::scaled(disc::d_eta(psieta), 1.0 / (b * b));
      psixy[k] = disc::scaled(disc::d_eta(psixi), 1.0 / (a * b));
      disc::add_scaled(wx, vec[4 + k], psix[k]);
      disc::add_scaled(wy, vec[4 + k], psiy[k]);
    }
    for (int k = 0; k < 4; ++k) {
      Poly(&d)[kStrains] = de[4 + k];
      d[0] = disc::product(wx, psix[k]);
      d[1] = disc::product(wy, psiy[k]);
      d[2] = disc::product(wx, psiy[k]);
      disc::add_scaled(d[2], 1.0, disc::product(wy, psix[k]));
      d[3] = disc::scaled(psixx[k], -1.0);
      d[4] = disc::scaled(psiyy[k], -1.0);
      d[5] = disc::scaled(psixy[k], -2.0);
    }
    // Generalised strains: the applied strain, the linear in-plane part,
    // the von Karman terms and the curvatures.
    for (int c = 0; c < kStrains; ++c) {
      if (c < 3) e[c].at(0, 0) = eps[c];
      for (int k = 0; k < 4; ++k) disc::add_scaled(e[c], vec[k], de[k][c]);
      // The curvatures are linear in r; the membrane strains quadratic,
      // whose value is half the r-derivative contracted with r.
      const Real weight = c < 3 ? 0.5 : 1.0;
      for (int k = 0; k < 4; ++k) disc::add_scaled(e[c], weight * vec[4 + k], de[4 + k][c]);
    }
  }
};

Real strain_energy(const Field& field, const Stiffness& stiffness, Real area) {
  Poly sigma[kStrains];
  stiffness.apply(field.e, sigma);
  Real sum = 0.0;
  for (int c = 0; c < kStrains; ++c) sum += disc::integrate_product(field.e[c], sigma[c]);
  return 0.5 * area * sum;
}

}  // namespace

Real GetStrainEnergy8(const Real* vec, const Real* eps, const Real* a, const Real* b, const Real* abd) {
  const Field field(vec, eps, *a, *b);
  return strain_energy(field, Stiffness(abd), (*a) * (*b));
}

void GetF8(Real* f, const Real* vec, const Real* eps, const Real* g0, const Real* epsbucklin, const Real* a,
           const Real* b, const Real* abd, const Logical* w) {
  const Field field(vec, eps, *a, *b);
  Poly sigma[kStrains];
  Stiffness(abd).apply(field.e, sigma);
  const Real area = (*a) * (*b);
  for (int k = 0; k < kAmplitudes; ++k) {
    Real sum = 0.0;
    for (int c = 0; c < kStrains; ++c) sum += disc::integrate_product(field.de[k][c], sigma[c]);
    f[k] = area * sum;
  }
  if (!truth(w, false)) f[4] -= kPi * area * (*g0) * (*epsbucklin) * (*epsbucklin) / 10.0;
}

void GetdF8(Real* df, const Real* vec, const Real* eps, const Real* /*g0*/, const Real* a, const Real* b,
            const Real* abd, const Logical* /*w*/) {
  const Field field(vec, eps, *a, *b);
  const Stiffness stiffness(abd);
  Poly sigma[kStrains];
  stiffness.apply(field.e, sigma);
  const Real area = (*a) * (*b);
  auto h = mat(df, kAmplitudes, kAmplitudes);
  for (int l = 0; l < kAmplitudes; ++l) {
    Poly sde[kStrains];
    stiffness.apply(field.de[l], sde);
    for (int k = 0; k <= l; ++k) {
      Real sum = 0.0;
      for (int c = 0; c < kStrains; ++c) sum += disc::integrate_product(field.de[k][c], sde[c]);
      // The membrane strains are quadratic in r: their second
      // derivatives meet the stress resultants.
      if (k >= 4) {
        const Poly& xk = field.psix[k - 4];
        const Poly& yk = field.psiy[k - 4];
        const Poly& xl = field.psix[l - 4];
        const Poly& yl = field.psiy[l - 4];
        sum += disc::integrate_product(disc::product(xk, xl), sigma[0]);
        sum += disc::integrate_product(disc::product(yk, yl), sigma[1]);
        Poly shear = disc::product(xk, yl);
        disc::add_scaled(shear, 1.0, disc::product(yk, xl));
        sum += disc::integrate_product(shear, sigma[2]);
      }
      h(k + 1, l + 1) = area * sum;
      h(l + 1, k + 1) = area * sum;
    }
  }
}

}  // namespace qw
