#include "solver/usermat_call.hpp"

#include <array>
#include <cmath>
#include <string>

#include "core/error_record.hpp"
#include "elements/element_conversion.hpp"
#include "mechanics/phase_compliance.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/linalg.hpp"
#include "solver/adapter_common.hpp"
#include "solver/point_input_checks.hpp"

namespace qw::usermat {

using namespace adapter;

namespace {
constexpr const char* kAdapter = "abq_umat_to_ansys_usermat";

// The total time the routine sees as its time(2). In the first load step the
// USERMAT's time, the increment's start, is the total time as well, so that
// the analysis's first increment reads total time 0 there, as routines that
// start their counts at the analysis's start expect. A later step's total
// time is not in the USERMAT list: the largest double stands for a total
// time past the analysis's start.
Real total_time(const Args& a) { return *a.ldstep <= 1 ? a.time[0] : kHuge; }
}  // namespace

bool door(const Args& a) {
  *a.keycut = 0;
  if (!accept_stress_components(*a.ndirect, *a.nshear, *a.ncomp, a.stress, a.dsdepl, kAdapter)) return false;
  if (!check_point_inputs(a.stress, a.dsdepl, *a.ncomp, a.strain, a.dstrain, a.ustatev, *a.nstatev, kAdapter))
    return false;
  *a.sedpl = 0.0;
  *a.epseq = 0.0;
  return true;
}

State3D expand(const Args& a) {
  // With 4 or 3 components both orders coincide.
  Vec<6> stress_nye{}, strain_nye{}, dstrain_nye{};
  const Real* s_in = a.stress;
  const Real* e_in = a.strain;
  const Real* de_in = a.dstrain;
  if (*a.ncomp == 6) {
    CyclicToNye(stress_nye.data(), a.stress, kVector);
    CyclicToNye(strain_nye.data(), a.strain, kVector);
    CyclicToNye(dstrain_nye.data(), a.dstrain, kVector);
    s_in = stress_nye.data();
    e_in = strain_nye.data();
    de_in = dstrain_nye.data();
  }
  State3D s;
  ExpandTo3D(s.stress, s.strain, s.dstrain, s_in, e_in, de_in, a.ncomp);
  return s;
}

Result call(UmatRoutine law, const Args& a, const State3D& start, Real* statev, Real* sedel) {
  // Material-routine arguments that a USERMAT does not have.
  const WrapperName name;
  const std::array<Real, 2> abq_time = {a.time[0], total_time(a)};
  const std::array<Int, 4> jstep = {*a.ldstep, kIntFill, 1, 0};
  Real spd = 0, scd = 0, rpl = 0, drpldt = 0, celent = 1;
  const Real predef = 0, dpred = 0;
  Vec<6> ddsddt{}, drplde{};
  Result r;
  r.stress = start.stress;
  law(r.stress.data(), statev, r.tangent.data(), sedel, &spd, &scd, &rpl, ddsddt.data(), drplde.data(), &drpldt,
      start.strain.data(), start.dstrain.data(), abq_time.data(), a.dtime, a.temp, a.dtemp, &predef, &dpred,
      name.text, &kNdi3D, &kNshr3D, &kNtens3D, a.nstatev, a.prop, a.nprop, a.coords, kUnit3.data(), &r.pnewdt,
      &celent, a.defgrad_t, a.defgrad, a.elemid, a.kdomintpt, a.klayer, a.ksectpt, jstep.data(), a.isubst,
      kNameLen);
  return r;
}

void reduce(const Args& a, const Result& r) {
  if (*a.ncomp == 6) {
    Vec<6> stress_out{};
    Mat<6> tangent_out{};
    GetElemOutputFrom3D(stress_out.data(), tangent_out.data(), r.stress.data(), r.tangent.data(), a.ncomp, &kAxial);
    NyeToCyclic(a.stress, stress_out.data(), kVector);
    NyeToCyclic(a.dsdepl, tangent_out.data(), kMatrix);
  } else {
    GetElemOutputFrom3D(a.stress, a.dsdepl, r.stress.data(), r.tangent.data(), a.ncomp, &kAxial);
  }
}

void transverse_outputs(const Args& a, const Result& r, std::string_view routine, const Real* thickness_strain) {
  const bool plane_stress = *a.ndirect == 2 && *a.ncomp == 3;
  const bool both = *a.ncomp <= 4 && (*a.ndirect == 2 || *a.ndirect == 3);
  if (plane_stress) *a.epszz = thickness_strain ? *thickness_strain : 0.0;

  // Engineering constants (Voigt order) of the tangent's compliance. A point
  // that refused answers a zero tangent, which has none: the host keeps the
  // shear stiffness it gave.
  Mat<6> compliance_nye{}, compliance{};
  bool inverted = false;
  {
    const ErrorWatch quiet(false);
    inverted = InvertMatrix(r.tangent.data(), compliance_nye.data(), 6);
  }
  Vec<9> eng{};
  if (inverted) {
    FlipVoigtNyeNotation(compliance.data(), compliance_nye.data(), &kMatrix);
    micro::engineering_constants(eng.data(), compliance);
  }
  const Real e1 = eng(1), e2 = eng(2), e3 = eng(3), g23 = eng(4), g13 = eng(5);
  const Real nu23 = eng(7), nu13 = eng(8);
  if (!inverted || !std::isfinite(g13) || (both && !std::isfinite(g23))) {
    record_error(kNote, "Tangent not invertible: tsstif kept", " in " + std::string(routine) + ".");
    return;
  }
  a.tsstif[0] = g13;
  if (both) a.tsstif[1] = g23;
  if (plane_stress && !thickness_strain) {
    const Real nu31 = e3 / e1 * nu13, nu32 = e3 / e2 * nu23;
    *a.epszz = GetPlaneStressEpsZZ(&e3, &nu31, &nu32, &a.stress[0], &a.stress[1]);
  }
}

void cut_back_request(const Args& a, const Result& r) {
  if (!(r.pnewdt >= 1.0)) *a.keycut = 1;
}

}  // namespace qw::usermat
