#include "delamination/sublaminate_buckling.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array_pack.hpp"
#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "delamination/buckling_tables.hpp"
#include "delamination/input_checks.hpp"
#include "mechanics/laminate_geometry.hpp"
#include "mechanics/laminate_stiffness.hpp"
#include "mechanics/ply_transformation.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

using TableRoutine = void (*)(Real*, const Int*);

// The table routines of a shape code; false for an unknown code.
bool tables_of(Int dshape, TableRoutine* kg, TableRoutine* kk) {
  switch (dshape) {
    case 1: *kg = GetKGEllipse; *kk = GetKKEllipse; return true;
    case 2: *kg = GetKGRectangle; *kk = GetKKRectangle; return true;
    case 3: *kg = GetKGRectTang; *kk = GetKKRectTang; return true;
    default: return false;
  }
}

Mat<3> upper_left_block(const Real* m6) {
  const auto M = mat(m6, 6, 6);
  Mat<3> block;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) block(i, j) = M(i, j);
  return block;
}

// The ABD matrix of x and its inverse.
void abd_and_inverse(Mat<6>& abd, Mat<6>& abdinv, const LaminateAbd& x) {
  const Int six = 6;
  GetABDMatrix(abd.data(), x.a.data(), x.b.data(), x.d.data());
  InvertMatrix(abd.data(), abdinv.data(), six);
}

// Whether the membrane force n (Nx, Ny, Nxy; compression positive) is a
// compression in some direction and a tension in another.
bool compression_and_tension(const Vec<3>& n) {
  // The principal forces have opposite signs when the determinant is negative.
  return n(1) * n(2) < n(3) * n(3);
}

// The largest eigenvalue lambda of KG c = lambda KK c and its mode (unit
// length, largest entry positive) by the full symmetric eigenproblem of
// U^-T KG U^-1 with KK = U^T U; `smallest` (when given) the smallest
// eigenvalue. False when KK is not positive definite or U
// cannot be inverted: the caller then falls back to the shifted power
// iteration. A failed inversion has recorded its error by then (unless the
// caller's watch does not record), and the analysis reports a failure even
// when the fallback succeeds; with finite entries the inversion does not
// fail, the diagonal of a Cholesky factor being positive.
bool largest_eigenpair(Real* lambda, Real* mode, const Mat<6>& kk, const Mat<6>& kg, Real* smallest = nullptr) {
  const Int six = 6;
  Mat<6> factor;
  CholeskyFactorization(kk.data(), factor.data(), &six);
  if (!(factor(1, 1) > 0.0)) return false;  // kCholeskyFailed, or not a number
  // V = U^-1 of the factor's upper triangle U.
  Mat<6> u{}, V{};
  GetTriangularMatrix(u.data(), factor.data(), &six, &kTrue);
  if (!InvertMatrix(u.data(), V.data(), six)) return false;
  // C = V^T KG V.
  const Mat<6> c = transpose(V) * (kg * V);
  Mat<6> vectors{};
  Vec<6> values = Vec<6>::filled(-1.0);
  MatrixEigenVectors(c.data(), vectors.data(), &six, values.data());
  *lambda = values(6);
  if (smallest) *smallest = values(1);
  // The mode V y of the largest eigenvalue's vector y.
  const Vec<6> x = V * vectors.col(6);
  Real largest = 0.0;
  for (int i = 1; i <= 6; ++i)
    if (std::abs(x(i)) > std::abs(largest)) largest = x(i);
  const Real scale = (largest < 0.0 ? -1.0 : 1.0) / std::sqrt(dot(x, x));
  (scale * x).to(mode);
  return true;
}

}  // namespace

void GetSubKG(Real* subkg, const Real* nglob, const Real* abd, const Real* abdinv, const Real* a, const Real* b,
              const Real* dangle, const Int* dshape) {
  std::fill_n(subkg, 36, 0.0);
  const Real angle_r = *dangle * kDeg2Rad;
  if (*dshape == 0) return;
  TableRoutine kg_table = nullptr, kk_table = nullptr;
  if (!tables_of(*dshape, &kg_table, &kk_table)) {
    record_error(kError, "Error: Default case in subroutine GetSubKG", ". DShape has to be an integer between 0 and 3.");
    return;
  }
  Mat<6> kxx, kyy, kxy;
  const Int xx = 1, yy = 2, xy = 3;
  kg_table(kxx.data(), &xx);
  kg_table(kyy.data(), &yy);
  kg_table(kxy.data(), &xy);

  // The force in delamination axes, then the share the sublaminate carries.
  const Int three = 3, rotation = 0, stress_form = 0;
  Mat<3> t;
  GetNyeTransformationMatrix(t.data(), &angle_r, &three, &rotation, &stress_form);
  const Vec<3> n = t * Vec<3>::from(nglob);
  const Mat<3> membrane = upper_left_block(abd), compliance = upper_left_block(abdinv);
  Vec<3> ns = membrane * (compliance * n);

  // Normalised coordinates xi = x/a, eta = y/b.
  ns(1) = (*b * ns(1)) / *a;
  ns(2) = (*a * ns(2)) / *b;
  Mat<6> kg;
  kg += ns(1) * kxx;
  kg += ns(2) * kyy;
  kg += ns(3) * kxy;
  kg.to(subkg);
}

void GetSubKK(Real* subkk, const Real* dred, const Real* a, const Real* b, const Int* dshape) {
  std::fill_n(subkk, 36, 0.0);
  if (*dshape == 0) return;
  TableRoutine kg_table = nullptr, kk_table = nullptr;
  if (!tables_of(*dshape, &kg_table, &kk_table)) {
    record_error(kError, "Error: Default case in subroutine GetSubKK", ". DShape has to be an integer between 0 and 3.");
    return;
  }
  const auto D = Mat<3>::from(dred);
  const Real aa = *a, bb = *b;
  const Vec<5> weights{{
      D(1, 1) * bb / ((aa * aa) * aa),
      D(2, 2) * aa / (bb * (bb * bb)),
      (2.0 * D(3, 3) + D(1, 2)) / (aa * bb),
      D(1, 3) / (aa * aa),
      D(2, 3) / (bb * bb),
  }};
  Mat<6> kk;
  for (Int k = 1; k <= 5; ++k) {
    Mat<6> term;
    kk_table(term.data(), &k);
    kk += weights(k) * term;
  }
  kk.to(subkk);
}

void GetSubLamBucklingStrain(Real* eps, Real* nx, Real* eigvec, const Real* dsize, const Real* nglob,
                             const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                             const Int* dshape, const Int* nplies) {
  const Int n = std::max<Int>(*nplies, 0);
  static constexpr const char* kRoutine = "GetSubLamBucklingStrain";
  // A size, force or constant that is not a number would leave an eigenvalue
  // that is not a number either: the values of a sublaminate that does not buckle.
  if (!plies_fit(plyorientation, plythickness, 1, n) || !ply_constants_fit(plyelastic, 1, n, kRoutine) ||
      !ply_stiffnesses_fit(plyelastic, 1, n) || !finite_input(kRoutine, "dsize", dsize, 3) || !finite_input(kRoutine, "nglob", nglob, 3)) {
    *eps = *nx = 0.0;
    std::fill_n(eigvec, 6, 0.0);
    return;
  }
  Real h = 0.0;
  for (Int k = 0; k < n; ++k) h += plythickness[k];
  // The laminate as it lies, and the same plies seen in the delamination's axes.
  LaminateAbd global, local;
  abd_matrices(global.a.data(), global.b.data(), global.d.data(), plyelastic, plyorientation, plythickness, &n);
  std::vector<Real> angles(plyorientation, plyorientation + n);
  for (Real& theta : angles) theta -= dsize[2];
  abd_matrices(local.a.data(), local.b.data(), local.d.data(), plyelastic, angles.data(), plythickness, &n);
  sublaminate_buckling_strain(eps, nx, eigvec, dsize, nglob, global, local, h, dshape);
}

bool sublaminate_buckling_strain(Real* eps, Real* nx, Real* eigvec, const Real* dsize, const Real* nglob,
                                 const LaminateAbd& global, const LaminateAbd& local, Real h, const Int* dshape,
                                 bool record) {
  const ErrorWatch setup(record);
  const Real a = dsize[0], b = dsize[1], phi = dsize[2];
  const Vec<3> force = -Vec<3>::from(nglob);  // compression positive

  // The laminate's x compliance turns the force into a strain.
  Mat<6> abd, abdinv;
  abd_and_inverse(abd, abdinv, global);
  const Real a11 = abdinv(1, 1);

  Mat<6> abd_s, abdinv_s;
  abd_and_inverse(abd_s, abdinv_s, local);
  Mat<3> dred;
  GetReducedBendingStiffness(dred.data(), local.a.data(), local.b.data(), local.d.data());

  Mat<6> kk, kg, kkinv, m;
  GetSubKK(kk.data(), dred.data(), &a, &b, dshape);
  GetSubKG(kg.data(), force.data(), abd_s.data(), abdinv_s.data(), &a, &b, &phi, dshape);
  const Int six = 6;
  InvertMatrix(kk.data(), kkinv.data(), six);
  MatrixProduct(kkinv.data(), kg.data(), m.data(), &six, &six, &six);

  // The dominant eigenvalue of KK^-1 KG is the inverse critical load factor.
  const Int maxiter = 2000;
  const Vec<6> start = Vec<6>::filled(1.0);
  const Real tolerance = 1e-10;
  const bool matrices_failed = setup.met();
  Real lambda = 0.0;
  bool converged = true;
  {
    // A failed iteration has a fallback below; it is not an error of its own.
    const ErrorWatch iteration(false);
    PowerIteration(&lambda, eigvec, m.data(), &six, &maxiter, start.data(), &tolerance);
    converged = !iteration.met();
  }
  const ErrorWatch watch(record);
  bool resolved = false;
  if (!converged) {
    // Two eigenvalues of nearly equal magnitude compete for dominance (two
    // modes of nearly the same critical load, or a compressive and a tensile
    // one): the lowest positive critical load belongs to the largest
    // eigenvalue of the full eigenproblem. Without it (KK not positive
    // definite) the iteration's failure and its last iterate stand.
    Real lowest = 0.0;
    resolved = largest_eigenpair(&lambda, eigvec, kk, kg, &lowest);
    if (resolved) {
      // Positive beyond the rounding of the largest magnitude, or nothing buckles.
      if (!(lambda > 1e-12 * std::max(std::abs(lowest), std::abs(lambda)))) lambda = 0.0;
    } else {
      PowerIteration(&lambda, eigvec, m.data(), &six, &maxiter, start.data(), &tolerance);
    }
  }
  if (!resolved && lambda < 0.0 && compression_and_tension(force)) {
    // The dominant mode buckles under the reversed load. The lowest positive
    // critical load belongs to the largest eigenvalue: from the full
    // eigenproblem, or, when KK is not positive definite, by the iteration
    // shifted by the dominant eigenvalue (every shifted one is then
    // non-negative and the largest dominates).
    const Real dominant = lambda;
    if (!largest_eigenpair(&lambda, eigvec, kk, kg)) {
      for (int i = 1; i <= 6; ++i) m(i, i) -= dominant;
      PowerIteration(&lambda, eigvec, m.data(), &six, &maxiter, start.data(), &tolerance);
      lambda += dominant;
    }
    // Positive beyond the rounding of the dominant one, or nothing buckles.
    if (!(lambda > 1e-12 * -dominant)) lambda = 0.0;
  }
  if (!(lambda > 0.0)) {
    // No positive critical load (a force of tension alone; under compression a
    // dominant mode that the plies' coupling puts under tension): the values
    // of a sublaminate that does not buckle.
    *eps = 0.0;
    *nx = 0.0;
    std::fill_n(eigvec, 6, 0.0);
    return !matrices_failed && !watch.met();
  }
  *nx = (1.0 / lambda) / h;
  *eps = a11 / lambda;
  return !matrices_failed && !watch.met();
}

}  // namespace qw
