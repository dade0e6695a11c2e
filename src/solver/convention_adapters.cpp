/*
 * Implements the adapters declared in convention_adapters.hpp. The two adapters that take the
 * implicit material-routine list follow the same steps for one point: validate it, widen the
 * caller's ntens components to a 6-entry 3D state, call the routine once, then fold the 3D stress
 * and tangent back into the caller's arrays. The USERMAT one also reorders between Nye and cyclic
 * order around the call. The USERMAT-list adapter hands each stage to the usermat helpers in a
 * fixed order. The Peridigm adapter loops over a block of points and skips refused ones.
 */
#include "solver/convention_adapters.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "core/strings.hpp"
#include "elements/element_conversion.hpp"
#include "io/identifier_tags.hpp"
#include "solver/adapter_common.hpp"
#include "solver/point_input_checks.hpp"
#include "solver/usermat_call.hpp"

namespace qw {

using namespace adapter;

// ddsddt and drplde from the caller are ignored. The routine writes into local zeroed 6-entry
// arrays instead, which are dropped on return.
void muesli_to_abq_umat(MuesliRoutine dfunc, Real* stress, Real* statev, Real* ddsdde, Real* sse, Real* spd,
                        Real* scd, Real* rpl, Real* /*ddsddt*/, Real* /*drplde*/, Real* drpldt, const Real* stran,
                        const Real* dstran, const Real* time, const Real* dtime, const Real* temp,
                        const Real* dtemp, const Real* predef, const Real* dpred, const char* materl,
                        const Int* ndi, const Int* nshr, const Int* ntens, const Int* nstatv,
                        const Real* props, const Int* nprops, const Real* coords, const Real* drot, Real* pnewdt,
                        const Real* celent, const Real* dfgrd0, const Real* dfgrd1, const Int* noel,
                        const Int* npt, const Int* kslay, const Int* kspt, const Int* jstep, const Int* kinc,
                        const Int* matid, TextLen materl_len) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  // Both checks must pass before anything is expanded. If either fails, the routine is never
  // called and the caller's arrays keep whatever the check left in them.
  if (!accept_stress_components(*ndi, *nshr, *ntens, stress, ddsdde, "muesli_to_abq_umat")) return;
  if (!check_point_inputs(stress, ddsdde, *ntens, stran, dstran, statev, *nstatv, "muesli_to_abq_umat")) return;
  // Value-initialised to zero, so any entry that ExpandTo3D does not write starts at 0. The same
  // holds for the ddsddt and drplde arrays the routine receives.
  Vec<6> stress3d{}, stran3d{}, dstran3d{}, ddsddt3d{}, drplde3d{};
  Mat<6> ddsdde3d{};
  ExpandTo3D(stress3d, stran3d, dstran3d, stress, stran, dstran, ntens);
  // The caller's counts are swapped for the fixed 3D counts, since every array passed is 6 long.
  // statev, the energies, pnewdt and the other scalars pass straight through, so the routine
  // updates the caller's values directly.
  dfunc(matid, stress3d.data(), statev, ddsdde3d.data(), sse, spd, scd, rpl, ddsddt3d.data(), drplde3d.data(),
        drpldt, stran3d.data(), dstran3d.data(), time, dtime, temp, dtemp, predef, dpred, materl, &kNdi3D,
        &kNshr3D, &kNtens3D, nstatv, props, nprops, coords, drot, pnewdt, celent, dfgrd0, dfgrd1, noel, npt,
        kslay, kspt, jstep, kinc, materl_len);
  // Writes the caller's stress and ddsdde from the 3D results, reduced back to ntens components.
  // statev and the energies were already updated in place.
  GetElemOutputFrom3D(stress, ddsdde, stress3d.data(), ddsdde3d.data(), ntens, &kAxial);
}

// Ignores rpl, ddsddt, drplde, drpldt, predef, dpred, drot and celent: they are neither read nor
// written.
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
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (!accept_stress_components(*ndi, *nshr, *ntens, stress, ddsdde, "ansys_usermat_to_abq_umat")) return;
  if (!check_point_inputs(stress, ddsdde, *ntens, stran, dstran, statev, *nstatv, "ansys_usermat_to_abq_umat"))
    return;
  *pnewdt = 1.0;
  *spd = 0.0;
  *scd = 0.0;

  // The trimmed length from clen_trim is what the tag lookup receives as the name's length.
  const Int trimmed = clen_trim(materl, materl_len);
  const Int notfound = -1;
  // Looks up the material number from the "m" tag of the name, with -1 as the not-found value.
  // std::max lifts any result below 1 to 1. For example, a miss (-1) gives matid 1, while a lookup
  // returning 3 gives 3.
  const Int matid = std::max<Int>(1, getxidfromstring(materl, &trimmed, "m", &notfound, materl_len, 1));

  Vec<6> stress3d{}, stran3d{}, dstran3d{};
  // Expansion works on the caller's Nye layout, so it has to happen before the reordering below.
  ExpandTo3D(stress3d, stran3d, dstran3d, stress, stran, dstran, ntens);
  Vec<6> stress_cyc{}, stran_cyc{}, dstran_cyc{};
  // Reorders Nye 11, 22, 33, 12, 13, 23 into cyclic 11, 22, 33, 12, 23, 31. Only the last two
  // shear slots move.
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
  // The routine receives jstep[0] as its load step and time[0] as its time. The caller's statev
  // and sse pass straight through, so state and elastic energy are updated in the caller's arrays.
  dfunc(&matid, noel, npt, kslay, kspt, &jstep[0], kinc, &keycut, &kNdi3D, &kNshr3D, &kNtens3D, nstatv, nprops,
        &time[0], dtime, temp, dtemp, stress_cyc.data(), statev, dsdepl_cyc.data(), sse, &sedpl, &epseq,
        stran_cyc.data(), dstran_cyc.data(), epspl.data(), props, coords, &var0, dfgrd0, dfgrd1, tsstif.data(),
        &epszz, &var[0], &var[1], &var[2], &var[3], &var[4], &var[5], &var[6], &var[7]);

  Mat<6> ddsdde3d{};
  // Converts back to Nye order before the reduction. The tangent is converted as a matrix
  // (kMatrix) and the stress as a vector.
  CyclicToNye(stress3d.data(), stress_cyc.data(), kVector);
  CyclicToNye(ddsdde3d.data(), dsdepl_cyc.data(), kMatrix);
  GetElemOutputFrom3D(stress, ddsdde, stress3d.data(), ddsdde3d.data(), ntens, &kAxial);
}

// The stages share the argument bundle a and must run in this order. door checks the point and can
// stop the call. expand builds the 3D start state. call runs the routine with ustatev and sedel.
// The last three stages all read the same result r: one writes the reduced outputs, one the
// transverse outputs, and one the keycut request.
void abq_umat_to_ansys_usermat(UmatRoutine dfunc, QW_USERMAT_PARAMETERS) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  const usermat::Args a{QW_USERMAT_NAMES};
  if (!usermat::door(a)) return;
  const usermat::State3D start = usermat::expand(a);
  const usermat::Result r = usermat::call(dfunc, a, start, ustatev, sedel);
  usermat::reduce(a, r);
  usermat::transverse_outputs(a, r, "abq_umat_to_ansys_usermat");
  usermat::cut_back_request(a, r);
}

// matid is accepted but not read.
void abq_umat_to_peridigm_upermat(UmatRoutine dfunc, Real* stressnew, Real* statenew, const Real* stressold,
                                  const Real* stateold, const Real* straininc, const Real* props,
                                  const Real* steptime, const Real* totaltime, const Real* dt,
                                  const Int* /*matid*/, const Int* npoint, const Int* ndir, const Int* nshr,
                                  const Int* nstatev, const Int* nprops) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  // If the ndir/nshr pair is rejected, the whole block answers with zero stress and zero state.
  // Refused points further down instead keep their old state.
  if (!check_stress_components(*ndir, *nshr, "abq_umat_to_peridigm_upermat")) {
    zero_values(stressnew, *npoint, *ndir + *nshr);
    zero_values(statenew, *npoint, *nstatev);
    return;
  }
  // Negative counts are clamped to 0 for the view sizes and loop bounds. With np or ns at 0, the
  // copies and loops below do nothing.
  const std::ptrdiff_t np = std::max<Int>(*npoint, 0);
  const Int ncomp = *ndir + *nshr;
  const std::ptrdiff_t n = std::max<Int>(ncomp, 0);
  const std::ptrdiff_t ns = std::max<Int>(*nstatev, 0);
  // A refused point answers zero stress and its old state; the others are
  // updated as if alone.
  const RefusedPoints refused = check_block_inputs(*npoint, ncomp, stressold, straininc, stateold, *nstatev,
                                                   nullptr, nullptr, "abq_umat_to_peridigm_upermat");
  // If every point is refused, the routine is never called: stress is zeroed and the old state is
  // copied over.
  if (refused.all()) {
    zero_values(stressnew, *npoint, ncomp);
    std::copy_n(stateold, np * ns, statenew);
    return;
  }
  // 1-based 2D views over the caller's arrays, with one row per point.
  auto snew = mat(stressnew, np, n);
  auto sold = mat(stressold, np, n);
  auto de = mat(straininc, np, n);
  auto qnew = mat(statenew, np, ns);
  auto qold = mat(stateold, np, ns);
  // Every point first takes its old stress and state. The loop below adds to snew, so this copy is
  // the base that the returned stress is added to.
  for (std::ptrdiff_t j = 1; j <= n; ++j)
    for (std::ptrdiff_t i = 1; i <= np; ++i) snew(i, j) = sold(i, j);
  for (std::ptrdiff_t j = 1; j <= ns; ++j)
    for (std::ptrdiff_t i = 1; i <= np; ++i) qnew(i, j) = qold(i, j);

  // Material-routine arguments that a Peridigm material does not have.
  const WrapperName name;
  // Built once for the whole block: the time pair is step time then total time, and jstep starts
  // with step 1.
  const std::array<Real, 2> abq_time = {*steptime, *totaltime};
  const std::array<Int, 4> jstep = {1, kIntFill, 0, 0};
  const Int one = 1;
  // Every point gets celent 1, zero temperature and field values, and zero coordinates. kUnit3 is
  // passed as drot and as both deformation gradients.
  const Real predef = 0, dpred = 0, temp = 0, dtemp = 0, celent = 1;
  const std::array<Real, 3> coords{};
  // The point's components (at most 6, checked above) and its state.
  const Vec<6> zero{};
  // The routine updates statev in place. Each point's state is copied into it before the call and
  // back out after. sv is a 1-based view on the same storage.
  std::vector<Real> statev(static_cast<std::size_t>(ns));
  const auto sv = vec(statev.data(), ns);
  Mat<6> tangent_red{};

  for (std::ptrdiff_t i = 1; i <= np; ++i) {
    // Refused points are skipped; keep_refused_points sets what they answer after the loop.
    if (refused(static_cast<Int>(i))) continue;
    Vec<6> s, ds;
    for (std::ptrdiff_t j = 1; j <= n; ++j) {
      s(j) = snew(i, j);
      ds(j) = de(i, j);
    }
    for (std::ptrdiff_t j = 1; j <= ns; ++j) sv(j) = qnew(i, j);
    Vec<6> stress3d{}, stran3d{}, dstran3d{}, ddsddt{}, drplde{};
    // The total strain passed is zero: the point's current stress is the start state and straininc
    // is the increment.
    ExpandTo3D(stress3d, stran3d, dstran3d, s.data(), zero.data(), ds.data(), &ncomp);
    // Reset for each point. What the routine writes into these values is not passed back to the
    // caller.
    Real sse = 0, spd = 0, scd = 0, rpl = 0, drpldt = 0, pnewdt = 1;
    Mat<6> ddsdde3d{};
    // Element, point, layer, section and increment numbers are all 1. The name is WrapperName's
    // text, with kNameLen as its length.
    dfunc(stress3d.data(), statev.data(), ddsdde3d.data(), &sse, &spd, &scd, &rpl, ddsddt.data(), drplde.data(),
          &drpldt, stran3d.data(), dstran3d.data(), abq_time.data(), dt, &temp, &dtemp, &predef, &dpred,
          name.text, &kNdi3D, &kNshr3D, &kNtens3D, nstatev, props, nprops, coords.data(), kUnit3.data(), &pnewdt,
          &celent, kUnit3.data(), kUnit3.data(), &one, &one, &one, &one, jstep.data(), &one, kNameLen);
    Vec<6> sred;
    // Reduces to ncomp components for this point. ncomp is at most 6 after the check at the top,
    // so sred can hold it.
    GetElemOutputFrom3D(sred.data(), tangent_red.data(), stress3d.data(), ddsdde3d.data(), &ncomp, &kAxial);
    // The reduced stress is added to the copied old stress, and the updated state replaces the old
    // one for this point.
    for (std::ptrdiff_t j = 1; j <= n; ++j) snew(i, j) += sred(j);
    for (std::ptrdiff_t j = 1; j <= ns; ++j) qnew(i, j) = sv(j);
  }
  // Runs last, so refused points get their answer on top of what the copy loops left.
  keep_refused_points(refused, *npoint, ncomp, *nstatev, stateold, stressnew, statenew);
}

}  // namespace qw
