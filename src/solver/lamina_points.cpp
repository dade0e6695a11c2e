#include "solver/lamina_points.hpp"

#include <algorithm>
#include <array>
#include <type_traits>

#include "core/array_view.hpp"
#include "core/small_matrix.hpp"
#include "core/error_record.hpp"
#include "core/records/job.hpp"
#include "failure/degradation_factors.hpp"
#include "mechanics/lamina_constants.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/lamina_stress_update.hpp"
#include "mechanics/orthotropic_stiffness.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/arithmetic_products.hpp"
#include "solver/elastic_constant_checks.hpp"
#include "solver/job_control_state.hpp"
#include "solver/missing_material.hpp"
#include "solver/ply_record.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {

namespace {

// State variables of the lamina point, counted from the start of the vector.
constexpr Int kDamageFirst = 8;     // 8-12: damage values of the degradation
constexpr Int kDiscount = 18;       // discount value of a buckled ply
constexpr Int kPlyIndex = 21;
constexpr Int kSectionIndex = 22;

// A reduced Nye vector: 6, 4 or 3 components, ndi direct ones first.
bool is_reduced_layout(Int ndi, Int nshr, Int ntens) {
  return (ntens == 6 || ntens == 4 || ntens == 3) && stress_components_valid(ndi, nshr, ntens);
}

// Whether solver step kstep is an image-correlation step; a step past the
// named ones has no kind of its own.
bool is_image_correlation_step(Int kstep) {
  const auto& steps = jobdata::stepid;
  return steps.allocated() && kstep >= 1 && kstep <= steps.extent(0) && steps(kstep) == kStepImageCorrelation;
}

// Calls f with the component count n (3, 4 or 6) as a constant, so that the
// loops over the components of a point unroll.
template <class F>
void with_component_count(Int n, F f) {
  if (n == 6) return f(std::integral_constant<Int, 6>{});
  if (n == 4) return f(std::integral_constant<Int, 4>{});
  return f(std::integral_constant<Int, 3>{});
}

// The answer of a refused point: zero stress, tangent and energy.
void refuse_lamina_point(Real* stress, Real* ddsdde, Real* sse, Int ntens) {
  zero_stress_and_tangent(stress, ddsdde, ntens);
  *sse = 0.0;
}

void fail_lamina_point(std::string_view what, Real* stress, Real* ddsdde, Real* sse, Int ntens,
                       std::array<Int, 2> intv = {0, 0}) {
  record_error(kError, what, " in umat_lamina.", intv);
  refuse_lamina_point(stress, ddsdde, sse, ntens);
}

}  // namespace

void umat_lamina(Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* spd, Real* scd, Real* /*rpl*/,
                 Real* /*ddsddt*/, Real* /*drplde*/, Real* /*drpldt*/, const Real* stran, const Real* dstran,
                 const Real* /*time*/, const Real* /*dtime*/, const Real* /*temp*/, const Real* /*dtemp*/,
                 const Real* /*predef*/, const Real* /*dpred*/, const char* /*materl*/, const Int* ndi,
                 const Int* nshr, const Int* ntens, const Int* nstatv, const Real* props, const Int* nprops,
                 const Real* /*coords*/, const Real* /*drot*/, Real* /*pnewdt*/, const Real* /*celent*/,
                 const Real* /*dfgrd0*/, const Real* /*dfgrd1*/, const Int* /*noel*/, const Int* /*npt*/,
                 const Int* /*kslay*/, const Int* /*kspt*/, const Int* jstep, const Int* /*kinc*/,
                 TextLen /*materl_len*/) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  const Int n = *ntens, nd = *ndi, ns = *nshr, nsv = *nstatv;
  *spd = 0.0;
  *scd = 0.0;
  if (!is_reduced_layout(nd, ns, n)) return fail_lamina_point("Unsupported stress components", stress, ddsdde, sse, n);
  if (!check_point_inputs(stress, ddsdde, n, stran, dstran, statev, nsv, "umat_lamina",
                          {.props = props, .nprops = *nprops})) return;
  const auto sv = vec(statev, nsv);

  // Elastic constants: from the properties, or from the record of the ply.
  Vec<9> constants;
  if (*nprops == 1) {
    if (nsv < kSectionIndex)
      return fail_lamina_point("Too few state variables for the ply and section", stress, ddsdde, sse, n);
    // The record names the ply and section the state asked for.
    if (!ply_constants_from_record(constants, sv(kPlyIndex), sv(kSectionIndex))) {
      const Int ply = ply_record_number(sv(kPlyIndex)), section = ply_record_number(sv(kSectionIndex));
      return fail_lamina_point(no_ply_material(ply, section), stress, ddsdde, sse, n, {ply, section});
    }
    if (!check_material_constants(constants.data(), 9, "umat_lamina"))
      return refuse_lamina_point(stress, ddsdde, sse, n);
  } else {
    if (const auto fault = elastic_constants_fault(props, *nprops); !fault.empty())
      return fail_lamina_point(fault, stress, ddsdde, sse, n);
    GetNyeProperties(constants.data(), props, nprops);
  }
  if (!check_young_moduli(constants.data(), "umat_lamina")) return refuse_lamina_point(stress, ddsdde, sse, n);

  // The stiffness is built in ddsdde itself, which returns it (the terms of
  // GetNyeStiffnessMatrix, 3D for 4 and 6 components, inline).
  Real* const c = ddsdde;
  with_component_count(n, [&](auto count) { put_nye_stiffness(c, constants.data(), count, false); });

  if (is_image_correlation_step(jstep[0])) {
    if (nsv < kDiscount)
      return fail_lamina_point("Too few state variables for the degradation", stress, ddsdde, sse, n);
    const Vec<10> dds{{sv(kDamageFirst), 0.0, sv(kDamageFirst + 1), 0.0, sv(kDamageFirst + 2), 0.0,
                       sv(kDamageFirst + 3), sv(kDamageFirst + 4), 0.0, 0.0}};
    const Int degrid = 5;
    const Logical plyistape = kTrue;
    Vec<9> factors;
    KolvarDegradation(factors.data(), dds.data(), &sv(kDiscount), &degrid, &plyistape, nullptr);
    std::array<Real, 36> degradation{}, degraded{};  // n x n, column-major
    GetNyeDegradationMatrix(degradation.data(), factors.data(), ntens, nullptr);
    HadamardProduct(degradation.data(), c, degraded.data(), ntens, ntens);
    std::copy_n(degraded.begin(), static_cast<Long>(n) * n, c);
  }

  // Secant stress and energy from the total strain, engineering shear.
  Vec<6> strain;  // the total strain
  with_component_count(n, [&](auto count) {
    secant_stress(stress, c, stran, dstran, count, strain.data());
    *sse = secant_energy(stress, stran, dstran, count);
  });

  // The stresses for the damage field routine: direct ones from entry 1,
  // shear ones from entry 4.
  if (nsv > 5) {
    const auto sig = vec(stress, n);
    for (Int i = 1; i <= nd; ++i) sv(i) = sig(i);
    for (Int i = 1; i <= ns; ++i) sv(3 + i) = sig(nd + i);
  }
}

void vumat_lamina(const Int* nblock, const Int* ndir, const Int* nshr, const Int* nstatev, const Int* /*nfieldv*/,
                  const Int* nprops, const Int* /*lanneal*/, const Real* /*steptime*/, const Real* /*totaltime*/,
                  const Real* /*dt*/, const char* /*cmname*/, const Real* /*coordmp*/,
                  const Real* /*charlength*/, const Real* props, const Real* density, Real* straininc,
                  const Real* /*relspininc*/, const Real* /*tempold*/, const Real* /*stretchold*/,
                  const Real* /*defgradold*/, const Real* /*fieldold*/, const Real* stressold,
                  const Real* stateold, const Real* enerinternold, const Real* /*enerinelasold*/,
                  const Real* /*tempnew*/, const Real* /*stretchnew*/, const Real* /*defgradnew*/,
                  const Real* /*fieldnew*/, Real* stressnew, Real* statenew, Real* enerinternnew,
                  Real* enerinelasnew, TextLen /*cmname_len*/) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  const Int nb = *nblock, n = *ndir + *nshr, nsv = std::max(*nstatev, 0);
  if (nb <= 0) return;
  const auto sold = mat(stressold, nb, n);
  const auto snew = mat(stressnew, nb, n);
  const auto deps = mat(straininc, nb, n);
  std::fill_n(stressnew, static_cast<Long>(nb) * std::max(n, 0), 0.0);
  std::fill_n(enerinelasnew, nb, 0.0);
  std::fill_n(statenew, static_cast<Long>(nb) * nsv, 0.0);
  if (!(n == 6 || n == 4 || n == 3) || !stress_components_valid(*ndir, *nshr, n)) {
    record_error(kError, "Unsupported stress components", " in vumat_lamina.");
    std::fill_n(enerinternnew, nb, 0.0);
    return;
  }
  // Refused points keep their state; the others start a new one.
  RefusedPoints refused(nb);
  if (const auto fault = elastic_constants_fault(props, *nprops); !fault.empty()) {
    record_error(kError, fault, " in vumat_lamina.");
    refused.refuse_all();
  } else {
    refused = check_block_inputs(nb, n, stressold, straininc, nullptr, 0, enerinternold, density, "vumat_lamina",
                                 {.props = props, .nprops = *nprops});
  }
  if (refused.all())
    return keep_refused_points(refused, nb, n, nsv, stateold, stressnew, statenew, enerinternnew, enerinelasnew);

  Vec<9> constants;
  GetNyeProperties(constants.data(), props, nprops);
  std::array<Real, 36> c{};  // n x n, column-major, in the explicit convention's order
  if (n == 6) {
    const Int six = 6, matrix = 6, to_cyclic = 2;
    Mat<6> nye, voigt;
    GetNyeStiffnessMatrix(nye.data(), constants.data(), &six, nullptr);
    FlipVoigtNyeNotation(voigt.data(), nye.data(), &matrix);
    FlipVoigtCyclicNotation(c.data(), voigt.data(), &matrix, &to_cyclic);
  } else {
    const Int plane_stress = 0;
    GetNyeStiffnessMatrix(c.data(), constants.data(), &n, &plane_stress);
  }
  const Real e1 = constants(1), e2 = constants(2), nu13 = constants(5), nu23 = constants(6);
  const bool plane_stress_point = *ndir == 3 && *nshr == 1;
  const auto zero = Vec<6>::zero();

  for (Int k = 1; k <= nb; ++k) {
    if (refused(k)) continue;
    Vec<6> increment, dsigma, s_old, s_new;
    for (Int i = 1; i <= n; ++i) {
      increment(i) = deps(k, i);
      s_old(i) = sold(k, i);
    }
    // Incremental, tensorial shear strains (doubled inside).
    GetStressVector(dsigma.data(), c.data(), zero.data(), increment.data(), ndir, &n, &kFalse, &kTrue);
    if (plane_stress_point) {
      deps(k, 3) = -(nu13 / e1) * dsigma(1) - (nu23 / e2) * dsigma(2);
      increment(3) = deps(k, 3);
    }
    for (Int i = 1; i <= n; ++i) {
      s_new(i) = s_old(i) + dsigma(i);
      snew(k, i) = s_new(i);
    }
    Real energy = 0.0;
    GetSpecificStrainEnergy(&energy, s_new.data(), s_old.data(), zero.data(), increment.data(), ndir, &n, &kFalse,
                            &kTrue);
    enerinternnew[k - 1] = enerinternold[k - 1] + energy / density[k - 1];
  }
  keep_refused_points(refused, nb, n, nsv, stateold, stressnew, statenew, enerinternnew, enerinelasnew);
}

void hypela_lamina(Real* d, Real* g, const Real* /*e*/, const Real* /*de*/, Real* s, const Real* /*t*/,
                   const Real* /*dt*/, const Int* ngens, const Int* /*n*/, const Int* /*nn*/, const Int* /*kcus*/,
                   const Int* /*matus*/, const Int* ndi, const Int* nshear, const Real* /*disp*/,
                   const Real* /*dispt*/, const Real* /*coord*/, const Real* /*ffn*/, const Real* /*frotn*/,
                   const Real* /*strechn*/, const Real* /*eigvn*/, const Real* /*ffn1*/, const Real* /*frotn1*/,
                   const Real* /*strechn1*/, const Real* /*eigvn1*/, const Int* /*ncrd*/, const Int* /*itel*/,
                   const Int* /*ndeg*/, const Int* /*ndm*/, const Int* /*nnode*/, const Int* /*jtype*/,
                   const Int* /*lclass*/, const Int* /*ifr*/, const Int* /*ifu*/, const Int* /*nstats*/,
                   const Int* /*isunit*/, const Int* /*idata*/, const Real* /*rdata*/, const char* /*cdata*/,
                   const Int* /*len_idata*/, const Int* /*len_rdata*/, const Int* /*len_cdata*/, Int* error_code,
                   TextLen /*cdata_len*/) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  *error_code = 0;
  const Int m = *ngens;
  if (m <= 0) return;
  check_stress_components(*ndi, *nshear, m, "hypela_lamina");
  std::fill_n(d, static_cast<Long>(m) * m, 0.0);
  std::fill_n(g, m, 0.0);
  std::fill_n(s, m, 0.0);
}

}  // namespace qw
