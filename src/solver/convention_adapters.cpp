#include "solver/convention_adapters.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/array_view.hpp"
#include "core/small_matrix.hpp"
#include "core/strings.hpp"
#include "elements/element_conversion.hpp"
#include "io/identifier_tags.hpp"
#include "mechanics/phase_compliance.hpp"
#include "mechanics/tensor_notation.hpp"
#include "numerics/linalg.hpp"
#include "solver/point_input_checks.hpp"

namespace qw {

namespace {

constexpr Int kVector = 1;
constexpr Int kMatrix = 6;
constexpr Int kCyclicToVoigt = 1;
constexpr Int kVoigtToCyclic = 2;
constexpr Int kNdi3D = 3, kNshr3D = 3, kNtens3D = 6;
constexpr Logical kAxial = 1;
constexpr Int kNoFlag = 0;

// The name a material routine sees under an adapter that has none to give.
constexpr TextLen kNameLen = 80;
struct WrapperName {
  char text[kNameLen];
  WrapperName() {
    std::memset(text, ' ', kNameLen);
    std::memcpy(text, "ABQ_WRAPPER", 11);
  }
};

constexpr Mat<3> kUnit3 = Mat<3>::identity();

// Nye <-> cyclic order through Voigt order, on a 6-vector (sdim 1) or the
// rows and columns of a 6 x 6 matrix (sdim 6).
void NyeToCyclic(Real* cyclic, const Real* nye, Int sdim) {
  Mat<6> voigt{};
  FlipVoigtNyeNotation(voigt.data(), nye, &sdim);
  FlipVoigtCyclicNotation(cyclic, voigt.data(), &sdim, &kVoigtToCyclic);
}
void CyclicToNye(Real* nye, const Real* cyclic, Int sdim) {
  Mat<6> voigt{};
  FlipVoigtCyclicNotation(voigt.data(), cyclic, &sdim, &kCyclicToVoigt);
  FlipVoigtNyeNotation(nye, voigt.data(), &sdim);
}

// The element's stress, strain and increment of n components as 3D vectors
// (axisymmetric switch on, no transverse data).
void ExpandTo3D(Vec<6>& stress3d, Vec<6>& strain3d, Vec<6>& dstrain3d, const Real* stress, const Real* strain,
                const Real* dstrain, const Int* n) {
  const Vec<6> transverse{};
  Get3DInputFromElem(stress3d.data(), strain3d.data(), dstrain3d.data(), stress, strain, dstrain, n,
                     transverse.data(), &kNoFlag, &kNoFlag, &kAxial);
}

}  // namespace

void muesli_to_abq_umat(MuesliRoutine dfunc, Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* spd,
                        Real* scd, Real* rpl, Real* /*ddsddt*/, Real* /*drplde*/, Real* drpldt, const Real* stran,
                        const Real* dstran, const Real* time, const Real* dtime, const Real* temp,
                        const Real* dtemp, const Real* predef, const Real* dpred, const char* materl,
                        const Int* ndi, const Int* nshr, const Int* ntens, const Int* nstatv,
                        const Real* props, const Int* nprops, const Real* coords, const Real* drot, Real* pnewdt,
                        const Real* celent, const Real* dfgrd0, const Real* dfgrd1, const Int* noel,
                        const Int* npt, const Int* kslay, const Int* kspt, const Int* jstep, const Int* kinc,
                        const Int* matid, TextLen materl_len) {
  if (!accept_stress_components(*ndi, *nshr, *ntens, stress, ddsdde, "muesli_to_abq_umat")) return;
  if (!check_point_inputs(stress, ddsdde, *ntens, stran, dstran, statev, *nstatv, "muesli_to_abq_umat")) return;
  Vec<6> stress3d{}, stran3d{}, dstran3d{}, ddsddt3d{}, drplde3d{};
  Mat<6> ddsdde3d{};
  ExpandTo3D(stress3d, stran3d, dstran3d, stress, stran, dstran, ntens);
  dfunc(matid, stress3d.data(), statev, ddsdde3d.data(), sse, spd, scd, rpl, ddsddt3d.data(), drplde3d.data(),
        drpldt, stran3d.data(), dstran3d.data(), time, dtime, temp, dtemp, predef, dpred, materl, &kNdi3D,
        &kNshr3D, &kNtens3D, nstatv, props, nprops, coords, drot, pnewdt, celent, dfgrd0, dfgrd1, noel, npt,
        kslay, kspt, jstep, kinc, materl_len);
  GetElemOutputFrom3D(stress, ddsdde, stress3d.data(), ddsdde3d.data(), ntens, &kAxial);
}

void ansys_usermat_to_abq_umat(UsermatRoutine dfunc, Real* stress, Real* statev, Real* ddsdde, Real* sse,
                               Real* spd, Real* scd, Real* /*rpl*/, Real* /*ddsddt*/, Real* /*drplde*/,
                               Real* /*drpldt*/, const Real* stran, const Real* dstran, const Real* time,
                               const Real* dtime, const Real* temp, const Real* dtemp, const Real* /*predef*/,
                               const Real* /*dpred*/, const char* materl, const Int* ndi,
                               const Int* nshr, const Int* ntens, const Int* nstatv, const Real* props,
                               const Int* nprops, const Real* coords, const Real* /*drot*/, Real* pnewdt,
                               const Real* /*celent*/, const Real* dfgrd0, const Real* dfgrd1, const Int* noel,
                               const Int* npt, const Int* kslay, const Int* kspt, const Int* jstep,
                               const Int* kinc, TextLen materl_len) {
  if (!accept_stress_components(*ndi, *nshr, *ntens, stress, ddsdde, "ansys_usermat_to_abq_umat")) return;
  if (!check_point_inputs(stress, ddsdde, *ntens, stran, dstran, statev, *nstatv, "ansys_usermat_to_abq_umat"))
    return;
  *pnewdt = 1.0;
  *spd = 0.0;
  *scd = 0.0;

  const Int trimmed = clen_trim(materl, materl_len);
  const Int notfound = -1;
  const Int matid = std::max<Int>(1, getxidfromstring(materl, &trimmed, "m", &notfound, materl_len, 1));

  Vec<6> stress3d{}, stran3d{}, dstran3d{};
  ExpandTo3D(stress3d, stran3d, dstran3d, stress, stran, dstran, ntens);
  Vec<6> stress_cyc{}, stran_cyc{}, dstran_cyc{};
  NyeToCyclic(stress_cyc.data(), stress3d.data(), kVector);
  NyeToCyclic(stran_cyc.data(), stran3d.data(), kVector);
  NyeToCyclic(dstran_cyc.data(), dstran3d.data(), kVector);

  // USERMAT arguments without a counterpart here: local, results unread.
  Int keycut = 0;
  Real sedpl = 0, epseq = 0, var0 = 0, epszz = 0;
  Real var[8] = {};
  Vec<6> epspl{};
  std::array<Real, 2> tsstif{};
  Mat<6> dsdepl_cyc{};
  dfunc(&matid, noel, npt, kslay, kspt, &jstep[0], kinc, &keycut, &kNdi3D, &kNshr3D, &kNtens3D, nstatv, nprops,
        &time[0], dtime, temp, dtemp, stress_cyc.data(), statev, dsdepl_cyc.data(), sse, &sedpl, &epseq,
        stran_cyc.data(), dstran_cyc.data(), epspl.data(), props, coords, &var0, dfgrd0, dfgrd1, tsstif.data(),
        &epszz, &var[0], &var[1], &var[2], &var[3], &var[4], &var[5], &var[6], &var[7]);

  Mat<6> ddsdde3d{};
  CyclicToNye(stress3d.data(), stress_cyc.data(), kVector);
  CyclicToNye(ddsdde3d.data(), dsdepl_cyc.data(), kMatrix);
  GetElemOutputFrom3D(stress, ddsdde, stress3d.data(), ddsdde3d.data(), ntens, &kAxial);
}

void abq_umat_to_ansys_usermat(UmatRoutine dfunc, const Int* /*matid*/, const Int* elemid, const Int* kdomintpt,
                               const Int* klayer, const Int* ksectpt, const Int* ldstep, const Int* isubst,
                               Int* keycut, const Int* ndirect, const Int* nshear, const Int* ncomp,
                               const Int* nstatev, const Int* nprop, const Real* time, const Real* dtime,
                               const Real* temp, const Real* dtemp, Real* stress, Real* ustatev, Real* dsdepl,
                               Real* sedel, Real* sedpl, Real* epseq, const Real* strain, const Real* dstrain,
                               Real* /*epspl*/, const Real* prop, const Real* coords, Real* /*var0*/,
                               const Real* defgrad_t, const Real* defgrad, Real* tsstif, Real* epszz,
                               Real* /*var1*/, Real* /*var2*/, Real* /*var3*/, Real* /*var4*/, Real* /*var5*/,
                               Real* /*var6*/, Real* /*var7*/, Real* /*var8*/) {
  *keycut = 0;
  if (!accept_stress_components(*ndirect, *nshear, *ncomp, stress, dsdepl, "abq_umat_to_ansys_usermat")) return;
  if (!check_point_inputs(stress, dsdepl, *ncomp, strain, dstrain, ustatev, *nstatev, "abq_umat_to_ansys_usermat"))
    return;
  *sedpl = 0.0;
  *epseq = 0.0;
  const bool cyclic = *ncomp == 6;

  // With 4 or 3 components both orders coincide.
  Vec<6> stress_nye{}, strain_nye{}, dstrain_nye{};
  const Real* s_in = stress;
  const Real* e_in = strain;
  const Real* de_in = dstrain;
  if (cyclic) {
    CyclicToNye(stress_nye.data(), stress, kVector);
    CyclicToNye(strain_nye.data(), strain, kVector);
    CyclicToNye(dstrain_nye.data(), dstrain, kVector);
    s_in = stress_nye.data();
    e_in = strain_nye.data();
    de_in = dstrain_nye.data();
  }
  Vec<6> stress3d{}, stran3d{}, dstran3d{};
  ExpandTo3D(stress3d, stran3d, dstran3d, s_in, e_in, de_in, ncomp);

  // Material-routine arguments that a USERMAT does not have.
  const WrapperName name;
  const std::array<Real, 2> abq_time = {time[0], kHuge};
  const std::array<Int, 4> jstep = {*ldstep, kIntFill, 1, 0};
  Real spd = 0, scd = 0, rpl = 0, drpldt = 0, pnewdt = 1, celent = 1;
  const Real predef = 0, dpred = 0;
  Vec<6> ddsddt{}, drplde{};
  Mat<6> ddsdde3d{};
  dfunc(stress3d.data(), ustatev, ddsdde3d.data(), sedel, &spd, &scd, &rpl, ddsddt.data(), drplde.data(), &drpldt,
        stran3d.data(), dstran3d.data(), abq_time.data(), dtime, temp, dtemp, &predef, &dpred, name.text,
        &kNdi3D, &kNshr3D, &kNtens3D, nstatev, prop, nprop, coords, kUnit3.data(), &pnewdt, &celent, defgrad_t,
        defgrad, elemid, kdomintpt, klayer, ksectpt, jstep.data(), isubst, kNameLen);

  if (cyclic) {
    Vec<6> stress_out{};
    Mat<6> tangent_out{};
    GetElemOutputFrom3D(stress_out.data(), tangent_out.data(), stress3d.data(), ddsdde3d.data(), ncomp, &kAxial);
    NyeToCyclic(stress, stress_out.data(), kVector);
    NyeToCyclic(dsdepl, tangent_out.data(), kMatrix);
  } else {
    GetElemOutputFrom3D(stress, dsdepl, stress3d.data(), ddsdde3d.data(), ncomp, &kAxial);
  }

  // Transverse shear stiffness and thickness strain from the engineering
  // constants of the compliance (Voigt order).
  const Int six = 6;
  Mat<6> compliance_nye{}, compliance{};
  Vec<9> eng;
  InvertMatrix(ddsdde3d.data(), compliance_nye.data(), six);
  FlipVoigtNyeNotation(compliance.data(), compliance_nye.data(), &kMatrix);
  micro::engineering_constants(eng.data(), compliance);  // a singular tangent carries its infinities through
  const Real e1 = eng(1), e2 = eng(2), e3 = eng(3), g23 = eng(4), g13 = eng(5);
  const Real nu23 = eng(7), nu13 = eng(8);
  tsstif[0] = g13;
  if (*ncomp <= 4 && (*ndirect == 2 || *ndirect == 3)) tsstif[1] = g23;
  if (*ndirect == 2 && *ncomp == 3) {
    const Real nu31 = e3 / e1 * nu13, nu32 = e3 / e2 * nu23;
    *epszz = GetPlaneStressEpsZZ(&e3, &nu31, &nu32, &stress[0], &stress[1]);
  }
}

void abq_umat_to_peridigm_upermat(UmatRoutine dfunc, Real* stressnew, Real* statenew, const Real* stressold,
                                  const Real* stateold, const Real* straininc, const Real* props,
                                  const Real* steptime, const Real* totaltime, const Real* dt,
                                  const Int* /*matid*/, const Int* npoint, const Int* ndir, const Int* nshr,
                                  const Int* nstatev, const Int* nprops) {
  if (!check_stress_components(*ndir, *nshr, "abq_umat_to_peridigm_upermat")) {
    zero_values(stressnew, *npoint, *ndir + *nshr);
    zero_values(statenew, *npoint, *nstatev);
    return;
  }
  const std::ptrdiff_t np = std::max<Int>(*npoint, 0);
  const Int ncomp = *ndir + *nshr;
  const std::ptrdiff_t n = std::max<Int>(ncomp, 0);
  const std::ptrdiff_t ns = std::max<Int>(*nstatev, 0);
  // A refused point answers zero stress and its old state; the others are
  // updated as if alone.
  const RefusedPoints refused = check_block_inputs(*npoint, ncomp, stressold, straininc, stateold, *nstatev,
                                                   nullptr, nullptr, "abq_umat_to_peridigm_upermat");
  if (refused.all()) {
    zero_values(stressnew, *npoint, ncomp);
    std::copy_n(stateold, np * ns, statenew);
    return;
  }
  auto snew = mat(stressnew, np, n);
  auto sold = mat(stressold, np, n);
  auto de = mat(straininc, np, n);
  auto qnew = mat(statenew, np, ns);
  auto qold = mat(stateold, np, ns);
  for (std::ptrdiff_t j = 1; j <= n; ++j)
    for (std::ptrdiff_t i = 1; i <= np; ++i) snew(i, j) = sold(i, j);
  for (std::ptrdiff_t j = 1; j <= ns; ++j)
    for (std::ptrdiff_t i = 1; i <= np; ++i) qnew(i, j) = qold(i, j);

  // Material-routine arguments that a Peridigm material does not have.
  const WrapperName name;
  const std::array<Real, 2> abq_time = {*steptime, *totaltime};
  const std::array<Int, 4> jstep = {1, kIntFill, 0, 0};
  const Int one = 1;
  const Real predef = 0, dpred = 0, temp = 0, dtemp = 0, celent = 1;
  const std::array<Real, 3> coords{};
  // The point's components (at most 6, checked above) and its state.
  const Vec<6> zero{};
  std::vector<Real> statev(static_cast<std::size_t>(ns));
  const auto sv = vec(statev.data(), ns);
  Mat<6> tangent_red{};

  for (std::ptrdiff_t i = 1; i <= np; ++i) {
    if (refused(static_cast<Int>(i))) continue;
    Vec<6> s, ds;
    for (std::ptrdiff_t j = 1; j <= n; ++j) {
      s(j) = snew(i, j);
      ds(j) = de(i, j);
    }
    for (std::ptrdiff_t j = 1; j <= ns; ++j) sv(j) = qnew(i, j);
    Vec<6> stress3d{}, stran3d{}, dstran3d{}, ddsddt{}, drplde{};
    ExpandTo3D(stress3d, stran3d, dstran3d, s.data(), zero.data(), ds.data(), &ncomp);
    Real sse = 0, spd = 0, scd = 0, rpl = 0, drpldt = 0, pnewdt = 1;
    Mat<6> ddsdde3d{};
    dfunc(stress3d.data(), statev.data(), ddsdde3d.data(), &sse, &spd, &scd, &rpl, ddsddt.data(), drplde.data(),
          &drpldt, stran3d.data(), dstran3d.data(), abq_time.data(), dt, &temp, &dtemp, &predef, &dpred,
          name.text, &kNdi3D, &kNshr3D, &kNtens3D, nstatev, props, nprops, coords.data(), kUnit3.data(), &pnewdt,
          &celent, kUnit3.data(), kUnit3.data(), &one, &one, &one, &one, jstep.data(), &one, kNameLen);
    Vec<6> sred;
    GetElemOutputFrom3D(sred.data(), tangent_red.data(), stress3d.data(), ddsdde3d.data(), &ncomp, &kAxial);
    for (std::ptrdiff_t j = 1; j <= n; ++j) snew(i, j) += sred(j);
    for (std::ptrdiff_t j = 1; j <= ns; ++j) qnew(i, j) = sv(j);
  }
  keep_refused_points(refused, *npoint, ncomp, *nstatev, stateold, stressnew, statenew);
}

}  // namespace qw
