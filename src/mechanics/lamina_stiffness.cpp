/*
 * Builds the on-axis stiffness or compliance of an orthotropic ply in Nye order, and from these
 * derives the lamination invariants, a plane condensation of a 6 x 6 stiffness and the
 * transverse-shear stiffness of a turned ply. The general routine takes one of two paths: it
 * expands short lists of constants through GetNyeProperties and the orthotropic record, or it
 * unpacks a full or triangular matrix. It can then symmetrize and invert the result, and the
 * invariants routine calls it for a 3 x 3 plane-stress stiffness. Each routine that checks its
 * inputs zeroes its output before refusing.
 */
#include "mechanics/lamina_stiffness.hpp"

#include <algorithm>
#include <array>

#include "core/array_build.hpp"
#include "core/array_pack.hpp"
#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/lamina_constants.hpp"
#include "mechanics/orthotropic_stiffness.hpp"
#include "numerics/arithmetic_forms.hpp"
#include "numerics/linalg.hpp"
#include "numerics/rotation.hpp"

namespace qw {

namespace {

// Three components always mean plane stress; otherwise only a psflag that is present and equal to
// 0 selects it, so a null psflag gives the 3D terms.
bool wants_plane_stress(Int ntens, const Int* psflag) {
  return ntens == 3 || (psflag && *psflag == 0);
}

void clear(Real* a, Int n) {
  if (n > 0) std::fill_n(a, static_cast<std::ptrdiff_t>(n) * n, 0.0);
}

}  // namespace

void GetNyeStiffnessMatrix(Real* c, const Real* props, const Int* ntens, const Int* psflag) {
  const Int n = *ntens;
  if (!is_nye_dimension(n)) {
    clear(c, n);
    record_error(kError, "Unsupported dimension in GetNyeStiffnessMatrix");
    return;
  }
  put_nye_stiffness(c, props, n, wants_plane_stress(n, psflag));
}

void GetNyeComplianceMatrix(Real* s, const Real* props, const Int* ntens, const Int* psflag) {
  const Int n = *ntens;
  // Zeroed first so the entries never set here, the off-diagonal shear terms and the 3D terms in
  // plane stress, stay 0.
  clear(s, n);
  if (!is_nye_dimension(n)) {
    record_error(kError, "Unsupported dimension in GetNyeComplianceMatrix");
    return;
  }
  // An infinite constant would give a compliance of 0, an infinitely stiff ply.
  if (!finite_inputs({{props, 9, "props"}}, "GetNyeComplianceMatrix")) return;
  auto S = mat(s, n, n);
  const Orthotropic o = orthotropic(props);
  S(1, 1) = 1.0 / o.e1;
  S(2, 2) = 1.0 / o.e2;
  // Symmetric by construction: E1 = 100 and nu12 = 0.3 put -0.003 in both places.
  S(1, 2) = S(2, 1) = -o.nu12 / o.e1;
  if (wants_plane_stress(n, psflag)) {
    const Int a = nye_shear_position(n);
    S(a, a) = 1.0 / o.g12;
    return;
  }
  // Reached only for n of 4 or 6, since n = 3 always means plane stress; n = 4 keeps only the 12
  // shear term.
  S(3, 3) = 1.0 / o.e3;
  S(1, 3) = S(3, 1) = -o.nu13 / o.e1;
  S(2, 3) = S(3, 2) = -o.nu23 / o.e2;
  S(4, 4) = 1.0 / o.g12;
  if (n == 6) {
    S(5, 5) = 1.0 / o.g13;
    S(6, 6) = 1.0 / o.g23;
  }
}

void GetGeneralizedNyeOnAxisSC(Real* sc, const Real* props, const Int* ntens, const Int* nprops,
                               const Int* scflag, const Int* psflag, const Logical* /*ldflag*/,
                               const Logical* unsymm) {
  static constexpr const char* kUnsupported =
      "Unsupported number of properties or dimensions in GetGeneralizedNyeOnAxisSC.";
  const Int n = *ntens, np = *nprops;
  clear(sc, n);
  // Only 3, 4 and 6 components fit the terms below inside an n x n result.
  if (!is_nye_dimension(n)) {
    record_error(kError, kUnsupported);
    return;
  }
  // The constants choose their own order (Poisson ratios are at most 1).
  if (!finite_inputs({{props, std::max<Int>(np, 0), "props"}}, "GetGeneralizedNyeOnAxisSC")) return;
  auto SC = mat(sc, n, n);
  const bool plane = wants_plane_stress(n, psflag);
  const Int a = nye_shear_position(n);

  // For 12 values, the first 9 are read as the standard constants, and entries 10 to 12 replace
  // nu21, nu31 and nu32 of the orthotropic record.
  if (np == 2 || np == 5 || np == 9 || np == 12) {
    Vec<9> nye;
    const Int count = np == 12 ? 9 : np;
    GetNyeProperties(nye.data(), props, &count);
    Orthotropic o = orthotropic(nye.data());
    if (np == 12) {  // minor Poisson ratios given, not derived
      const auto p = vec(props, 12);
      o.nu21 = p(10);
      o.nu31 = p(11);
      o.nu32 = p(12);
    }
    if (plane) {
      // Reduced stiffness with q = 1 - nu12 nu21; for example E1 = 100, nu12 = 0.3 and nu21 = 0.03
      // give q = 0.991 and SC(1,1) about 100.9.
      const Real q = 1.0 - o.nu12 * o.nu21;
      SC(1, 1) = o.e1 / q;
      SC(1, 2) = o.nu12 * o.e2 / q;
      SC(2, 1) = o.e1 * o.nu21 / q;
      SC(2, 2) = o.e2 / q;
      SC(a, a) = o.g12;
    } else {
      put_3d_stiffness(SC, o, n);
    }
  } else if (np == 21 || np == 36) {
    Mat<6> C;
    if (np == 21) {
      Mat<6> lower;
      const Int six = 6;
      GetUnpackedTriangle(lower.data(), props, &six, &np, "F", nullptr, 1);
      Symmetrize(lower.data(), C.data(), &six);
    } else {
      C = Mat<6>::from(props);
    }
    if (plane) {  // in-plane entries copied as they stand, no condensation
      for (Int i = 1; i <= 2; ++i) {
        for (Int j = 1; j <= 2; ++j) SC(i, j) = C(i, j);
        SC(i, a) = C(i, 4);
        SC(a, i) = C(4, i);
      }
      SC(a, a) = C(4, 4);
    } else {
      for (Int j = 1; j <= n; ++j)
        for (Int i = 1; i <= n; ++i) SC(i, j) = C(i, j);
    }
  }

  // Only the 12-value and 36-value forms, which can arrive unsymmetric, are symmetrized, and only
  // when unsymm is absent or false; working from the copy lets MatrixSymmetrize read the old
  // entries while it writes sc.
  if ((np == 12 || np == 36) && !(unsymm && *unsymm)) {
    std::array<Real, 36> raw{};
    std::copy_n(sc, n * n, raw.data());
    MatrixSymmetrize(raw.data(), sc, &n);
  }

  // A not-a-number entry counts as set.
  if (std::all_of(sc, sc + n * n, [](Real x) { return x == 0.0; }))
    record_error(kError, kUnsupported);

  // scflag 0 returns the compliance; the stiffness is copied out first because InvertMatrix writes
  // into sc.
  if (*scflag == 0) {
    std::array<Real, 36> stiffness{};
    std::copy_n(sc, n * n, stiffness.data());
    InvertMatrix(stiffness.data(), sc, n);
  }
}

void GetInvariantsFromReducedStiffness(Real* u, const Real* props, const Int* nprops) {
  auto U = vec(u, 5);
  for (Int i = 1; i <= 5; ++i) U(i) = 0.0;
  // Refused in this routine's name: the stiffness routine's own refusal
  // would not stand whole beside the name of the routine called.
  if (!finite_inputs({{props, std::max<Int>(*nprops, 0), "props"}}, "GetInvariantsFromReducedStiffness")) return;
  Mat<3> Q;
  const Int three = 3, stiffness = 1;
  // ntens 3 forces plane stress and scflag 1 a stiffness, so Q is the reduced stiffness with Q66
  // at (3,3); the null unsymm leaves the 12- and 36-value forms symmetrized.
  GetGeneralizedNyeOnAxisSC(Q.data(), props, &three, nprops, &stiffness, nullptr, nullptr, nullptr);
  const Real q11 = Q(1, 1), q12 = Q(1, 2), q22 = Q(2, 2), q66 = Q(3, 3);
  // For example Q11 = 100, Q22 = 10, Q12 = 3 and Q66 = 5 give U1 = 44.5, U2 = 45, U3 = 10.5, U4 =
  // 13.5 and U5 = 15.5, so U5 = (U1 - U4)/2.
  U(1) = (3.0 * q11 + 3.0 * q22 + 2.0 * q12 + 4.0 * q66) * 0.125;
  U(2) = (q11 - q22) * 0.5;
  U(3) = (q11 + q22 - 2.0 * q12 - 4.0 * q66) * 0.125;
  U(4) = (q11 + q22 + 6.0 * q12 - 4.0 * q66) * 0.125;
  U(5) = (q11 + q22 - 2.0 * q12 + 4.0 * q66) * 0.125;
}

void GetReducedNyeStiffnessMatrix(Real* qs, const Real* c, const Int* plflag) {
  // In-plane Nye positions and the eliminated normal position of each plane.
  struct Plane { Int a[3]; Int p; };
  static constexpr Plane k12{{1, 2, 4}, 3}, k23{{2, 3, 6}, 1}, k13{{1, 3, 5}, 2};
  const Int flag = opt(plflag, 1);
  // Any plflag other than 2 or 3, an absent one included, selects the 1-2 plane.
  const Plane& pl = flag == 2 ? k23 : flag == 3 ? k13 : k12;

  auto Q = mat(qs, 3, 3);
  // An infinite eliminated stiffness would drop its coupling terms without a trace.
  if (!finite_inputs({{c, 36, "c"}}, "GetReducedNyeStiffnessMatrix")) {
    std::fill_n(qs, 9, 0.0);
    return;
  }
  const auto C = mat(c, 6, 6);
  for (Int j = 1; j <= 3; ++j) {
    for (Int i = 1; i <= 3; ++i) {
      const Int ai = pl.a[i - 1], aj = pl.a[j - 1];
      // Condensation with zero stress at position p; for example C11 = 100, C13 = 5 and C33 = 10
      // give Q11 = 100 - 25/10 = 97.5.
      Q(i, j) = C(ai, aj) - C(aj, pl.p) * C(ai, pl.p) / C(pl.p, pl.p);
    }
  }
}

void GetOffAxisShearRigidMatrix(Real* hoff, const Real* g13, const Real* g23, const Real* dangle) {
  static constexpr Vec<3> kThicknessAxis{{0.0, 0.0, 1.0}};
  Mat<3> R;
  const Real theta = *dangle * kDeg2Rad;
  GetRotationMatrix(R.data(), kThicknessAxis.data(), &theta);
  const Vec<2> h{{*g23, *g13}};  // diagonal of the on-axis stiffness, order (23, 13)

  Mat<2> H;
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 2; ++i) H(i, j) = R(1, i) * h(1) * R(1, j) + R(2, i) * h(2) * R(2, j);
  H.to(hoff);
}

}  // namespace qw
