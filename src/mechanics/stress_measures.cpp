/*
 * Computes scalar and tensor measures of a reduced stress vector. Most entry points first pass the
 * length through supported_length and then share the helpers reduced, trace_of and mises_of, which
 * read the normal components and the shear positions for lengths 3, 4 and 6. GetDeviatoricStress
 * and GetStassiStress read six components without that check. GetPrincipals expands any accepted
 * length to a full six-component vector, takes the eigenvalues and reorders them to descending
 * order, which GetTrescaStress and GetRankineStress expect.
 */
#include "mechanics/stress_measures.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/merge_sort.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

constexpr Real kThird = 0.3333333333333333;

// Only lengths 3, 4 and 6 keep every read inside the vector.
bool supported_length(Int n, std::string_view routine) {
  if (n == 3 || n == 4 || n == 6) return true;
  record_error(kError, std::string("Unsupported dimension in ").append(routine));
  return false;
}

// Whether the n components of the stress vector `name` are finite numbers:
// a principal stress of a NaN or infinite component would come back as a
// plausible number. Otherwise records "Stress <name>(k) not a finite number
// in <routine>" for the first that is not.
bool finite_stress(const Real* v, Int n, std::string_view name, std::string_view routine) {
  for (Int k = 1; k <= n; ++k) {
    if (std::isfinite(v[k - 1])) continue;
    std::string what("Stress ");
    what.append(name).append("(").append(std::to_string(k)).append(") not a finite number in ").append(routine);
    // The failing position and its value go into the error record with the message.
    record_error(kError, what, {}, {k, 0}, {v[k - 1], 0.0});
    return false;
  }
  return true;
}

// The three normal components (s33 = 0 for n 3) and the shear positions.
struct Reduced {
  Real s11, s22, s33;
  Int first_shear;
};

// For n 3 the third entry is the 12 shear, so s33 is 0 and the shears start at 3; for n 4 and 6
// they start at 4.
Reduced reduced(const Real* v, Int n) {
  if (n == 3) return {v[0], v[1], 0.0, 3};
  return {v[0], v[1], v[2], 4};
}

Real trace_of(const Real* stress, Int n) {
  const Reduced r = reduced(stress, n);
  return n == 3 ? r.s11 + r.s22 : r.s11 + r.s22 + r.s33;
}

Real mises_of(const Real* stress, Int n) {
  const Reduced r = reduced(stress, n);
  Real shear = 0.0;
  for (Int i = r.first_shear; i <= n; ++i) shear += stress[i - 1] * stress[i - 1];
  const Real d12 = r.s11 - r.s22, d23 = r.s22 - r.s33, d31 = r.s33 - r.s11;
  // Uniaxial check: s11 = 100 with everything else 0 gives d12 = 100, d31 = -100, 0.5 * 20000 =
  // 10000, and the square root is 100.
  return std::sqrt(0.5 * (d12 * d12 + d23 * d23 + d31 * d31) + 3.0 * shear);
}

void diagonal(Real* a, Real value) {
  auto A = mat(a, 3, 3);
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i) A(i, j) = i == j ? value : 0.0;
}

}  // namespace

void GetTensorComponents(Real* t11, Real* t22, Real* t33, Real* t12, Real* t13, Real* t23,
                         const Real* tvoigt, const Int* nvoigt, const Real* shearfactor) {
  *t11 = *t22 = *t33 = *t12 = *t13 = *t23 = 0.0;
  const Int n = *nvoigt;
  if (!supported_length(n, "GetTensorComponents")) return;
  // Only the shear components are multiplied by sf; the normal components are copied as they
  // stand.
  const Real sf = opt(shearfactor, 1.0);
  const auto v = vec(tvoigt, n);
  *t11 = v(1);
  *t22 = v(2);
  // The shear positions differ by length: 3 for n 3, 4 for n 4, and 6, 5 and 4 for the 12, 13 and
  // 23 shears when n is 6.
  switch (n) {
    case 3: *t12 = sf * v(3); break;
    case 4: *t33 = v(3); *t12 = sf * v(4); break;
    default:
      *t33 = v(3);
      *t23 = sf * v(4);
      *t13 = sf * v(5);
      *t12 = sf * v(6);
  }
}

Real GetTrace(const Real* stress, const Int* nstress) {
  if (!supported_length(*nstress, "GetTrace")) return 0.0;
  return trace_of(stress, *nstress);
}

Real GetHydrostaticPressure(const Real* stress, const Int* nstress) {
  if (!supported_length(*nstress, "GetHydrostaticPressure")) return 0.0;
  return trace_of(stress, *nstress) * kThird;
}

void GetMeanStress(Real* cm, const Real* stress, const Int* nstress) {
  if (!supported_length(*nstress, "GetMeanStress")) {
    diagonal(cm, 0.0);
    return;
  }
  diagonal(cm, trace_of(stress, *nstress) * kThird);
}

// Assumes six components, with no length check.
void GetDeviatoricStress(Real* cd, const Real* svoigt) {
  const Real p = trace_of(svoigt, 6) * kThird;
  CauchyNotation(cd, svoigt);
  auto D = mat(cd, 3, 3);
  for (Int i = 1; i <= 3; ++i) D(i, i) -= p;
}

Real GetMisesStress(const Real* stress, const Int* nstress) {
  if (!supported_length(*nstress, "GetMisesStress")) return 0.0;
  return mises_of(stress, *nstress);
}

void GetMisesFlow(Real* flow, const Real* stress, const Int* nstress) {
  const Int n = *nstress;
  // The output is zeroed before the length check, so a rejected length leaves zeros; the n > 0
  // guard keeps fill_n from a negative count.
  if (n > 0) std::fill_n(flow, n, 0.0);
  if (!supported_length(n, "GetMisesFlow")) return;
  const Real scale = 1.0 / mises_of(stress, n);
  const Real p = trace_of(stress, n) * kThird;
  // Only the normal entries are reduced by the pressure p; the shear entries are divided by the
  // Mises stress as they stand.
  const Int ndirect = n == 3 ? 2 : 3;
  for (Int i = 0; i < ndirect; ++i) flow[i] = (stress[i] - p) * scale;
  for (Int i = ndirect; i < n; ++i) flow[i] = stress[i] * scale;
}

void GetStassiStress(const Real* stress, const Real* xt, const Real* xc, Real* eq_stress) {
  const Real kappa = *xc / *xt;
  const Real i1 = stress[0] + stress[1] + stress[2];
  const Real vm = mises_of(stress, 6);
  // When kappa is 1 this gives r = 2 vm, so the result is +vm for i1 >= 0 and -vm otherwise; the
  // sign follows the trace.
  const Real r = std::sqrt(i1 * i1 * (kappa - 1.0) * (kappa - 1.0) + 4.0 * kappa * vm * vm);
  *eq_stress = i1 >= 0.0 ? (i1 * (kappa - 1.0) + r) / (2.0 * kappa)
                         : (i1 * (kappa - 1.0) - r) / (2.0 * kappa);
}

void GetPrincipals(Real* ps, const Real* svoigt, const Int* nvoigt) {
  const Int n = *nvoigt;
  std::fill_n(ps, 3, 0.0);
  // ps is zeroed first, so a rejected length or a non-finite component yields three zeros.
  if (!supported_length(n, "GetPrincipals") || !finite_stress(svoigt, n, "svoigt", "GetPrincipals")) return;
  // The full Voigt vector of the state.
  Vec<6> v;
  switch (n) {
    // In the six-component layout the 12 shear sits at the sixth position, so a plane state puts
    // its shear there and leaves the 23 and 13 entries at zero.
    case 3: v = {{svoigt[0], svoigt[1], 0.0, 0.0, 0.0, svoigt[2]}}; break;
    case 4: v = {{svoigt[0], svoigt[1], svoigt[2], 0.0, 0.0, svoigt[3]}}; break;
    default: v = Vec<6>::from(svoigt);
  }
  Mat<3> s;
  Vec<3> ascending;
  std::array<Int, 3> order{};
  const Int three = 3, descending = -1;
  CauchyNotation(s.data(), v.data());
  MatrixEigenvalues(s.data(), ascending.data(), &three);
  // The eigenvalues come back ascending; a flag of -1 asks for a descending order, which is then
  // read through the 1-based call operator of ascending.
  GetContinuousOrder(ascending.data(), &three, order.data(), &descending);
  for (int k = 0; k < 3; ++k) ps[k] = ascending(order[k]);
}

Real GetTrescaStress(const Real* principals) {
  // A NaN difference would lose every comparison of the largest one.
  if (!finite_inputs({{principals, 3, "principals"}}, "GetTrescaStress")) return 0.0;
  const Real s1 = principals[0], s2 = principals[1], s3 = principals[2];
  // For principals (3, 1, -2) the differences are 2, 3 and 5, so the result is 5.
  return std::max({std::abs(s1 - s2), std::abs(s2 - s3), std::abs(s3 - s1)});
}

Real GetRankineStress(const Real* principals) {
  // The branches compare the principal stresses, which a NaN passes in silence.
  if (!finite_inputs({{principals, 3, "principals"}}, "GetRankineStress")) return 0.0;
  const Real s1 = principals[0], s3 = principals[2];
  // For (2, 0, -5) the compressive principal dominates and the result is 5; for (-1, -2, -3) it is
  // 3.
  if (s1 >= 0.0 && s1 >= std::abs(s3)) return s1;
  if (s3 < 0.0) return std::abs(s3);
  return s1;
}

}  // namespace qw
